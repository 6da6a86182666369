// The first opening of a library file that this process does not know to be
// sound happens in a short-lived child process: a file crafted to crash or
// hang SQLite's schema parser (this SQLite has had no security fixes since
// 3.15.2) then ends the child, not the program, and reads as damaged.
#pragma once

#include <QByteArray>
#include <QString>

namespace nexalia::db {

enum class FileCheck { Sound, WrongKey, Damaged, InUse };

// Opens the file with the key in a child process and checks its schema;
// a crash, or no answer within ten seconds, is Damaged. A file known sound
// (checked before, or written or left by this process and unchanged since)
// is Sound at once.
FileCheck check_before_first_open(const QString &path, const QByteArray &key);
// Records that the file, as it is now, is sound (this process wrote it).
void know_sound(const QString &path);

namespace testing {
// For a fuzzer, which must see a crash: the check runs in this process.
void check_in_this_process(bool yes);
} // namespace testing

} // namespace nexalia::db

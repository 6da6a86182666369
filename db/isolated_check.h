// The first opening of a library file that this process does not know to be
// sound happens in a short-lived child process: a file crafted to crash or
// hang SQLite's schema parser (this SQLite has had no security fixes since
// 3.15.2) then ends the child, not the program, and reads as damaged.
#pragma once

#include <QString>

struct sqlite3;

namespace nexalia::db {

enum class FileCheck { Sound, Damaged, InUse };

// Checks the schema of the file on `conn` (a connection that has not read
// the schema yet, with its key derived: see connect_without_schema) in a
// child process, which works on its copy of the connection; a crash, or no
// answer within ten seconds, is Damaged. A file known sound (checked before,
// or written or left by this process and unchanged since) is Sound at once.
FileCheck check_before_first_open(const QString &path, sqlite3 *conn);
// Records that the file, as it is now, is sound (this process wrote it).
void know_sound(const QString &path);

namespace testing {
// For a fuzzer, which must see a crash: the check runs in this process.
void check_in_this_process(bool yes);
} // namespace testing

} // namespace nexalia::db

// Creating and opening library files: a new library gets the root record
// "我" and the default groups; opening takes the file for exclusive use,
// brings an older schema up to date inside the file and puts the records in
// tree order. Both leave the library open under the alias "人际库", current.
#pragma once

#include "db/record_db.h"

namespace nexalia::library {

// Unreadable: a read or write of the file failed while it was brought up to
// date; the file is as it was.
enum class LibraryError { None, Missing, WrongPassword, Damaged, InUse, ReadOnly, DiskFull, Unreadable };

// Closes the open library, creates a new one at path (replacing a file of
// that name), opens it as "人际库" and writes the root record and the default
// groups (`custom_groups`: names separated by "、", empty for 亲人、朋友、同事).
// The new library has no password. False, with no library open, on failure.
bool create_library(db::Engine &engine, const QString &path, const QString &custom_groups = QString());

// Closes the open library and opens the file at path as "人际库" for exclusive
// use. An older library is upgraded (the field 职务 becomes 职位; without
// 客户类别 the library gets the current fields, values kept by field name,
// inside the file and with its password); the records are put in tree order,
// unless only that does not fit on the disk: the library then opens as it
// lies and `unsorted` (when given) is set. An empty library gets the root
// record and the default groups. On any error no library is open and the
// file is as it was: a file that is refused (read-only, empty, damaged) is
// never written.
LibraryError open_library_file(db::Engine &engine, const QString &path, const QString &password,
                               const QString &custom_groups = QString(), bool *unsorted = nullptr);

// Why a write into the library at path failed, as the message says it: a
// read-only file or folder, a full disk, or a write error.
QString write_failure_cause(const QString &path);

// Creates the tree clipboard "临时库" at path (replacing a file of that name),
// encrypted with key, readable by the user alone, and opens it.
bool create_clipboard_library(db::Engine &engine, const QString &path, const QString &key);
// A new random key for the clipboard, held only in memory: 32 random bytes
// that SQLCipher takes as the key itself, so opening the clipboard derives none.
QString new_clipboard_key();

// The free space an opening may need: upgrading or re-sorting a library
// writes it again beside itself, about twice its size.
qint64 space_needed_to_open(const QString &path);

// What to tell the user about a failed opening of the library at path.
QString open_failure_text(LibraryError error, const QString &path);
// What to tell the user about a library that opened out of tree order.
QString unsorted_notice_text(const QString &path);

} // namespace nexalia::library

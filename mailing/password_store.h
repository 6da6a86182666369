// The outbox password, kept exactly as typed, in the desktop's secret store
// (service "Nexalia", key "mail/" + the settings file's path). Where the
// store cannot be used (no session bus, no unlocked keyring) the password
// goes into a file beside "SET.DLL" that only the user can read, written
// atomically; a later save through the store deletes that file. So the file,
// while it is there, holds the password saved last, even when the store
// works again and still holds an older one.
#pragma once

#include <QString>

namespace nexalia::mailing {

// The file that stands in for the secret store.
QString mail_password_file(const QString &run_directory);

enum class PasswordKept { InStore, InFile, Failed };

// Stores the password; Failed when neither the store nor the file took it,
// or when the store took it but the file of an older save cannot be deleted
// (that older password then still holds).
PasswordKept store_mail_password(const QString &run_directory, const QString &password);

// The stored password: the file's when there is one, else the store's entry,
// else the empty text.
QString load_mail_password(const QString &run_directory);

// Tests make every use of the secret store fail, as on a desktop without one.
void make_secret_store_fail(bool fail);

} // namespace nexalia::mailing

// The outbox password, kept exactly as typed, in the desktop's secret store
// (service "Nexalia", key "mail/" + the settings file's path). Where the
// store cannot be used (no session bus, no unlocked keyring) the password
// goes into a file beside "SET.DLL" that only the user can read, written
// atomically; a later save through the store deletes that file.
#pragma once

#include <QString>

namespace nexalia::mailing {

// The file that stands in for the secret store.
QString mail_password_file(const QString &run_directory);

enum class PasswordKept { InStore, InFile, Failed };

// Stores the password; Failed when neither the store nor the file took it.
PasswordKept store_mail_password(const QString &run_directory, const QString &password);

// The stored password: the store's entry, else the file's, else the empty text.
QString load_mail_password(const QString &run_directory);

} // namespace nexalia::mailing

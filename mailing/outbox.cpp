/*
 * Reads and saves the outbox settings. The four dialog keys go to the settings file, and the
 * password goes to its own store. Saving writes the keys first and the password last, and on any
 * failure writes back the old key values so the saved settings stay as before. sender_part_of_job
 * turns the stored texts into the sender fields of a run.
 */
#include "mailing/outbox.h"

#include "mailing/password_store.h"
#include "state/settings.h"

namespace nexalia::mailing {

OutboxSettings read_outbox_settings(const QString &run_directory) {
    OutboxSettings s;
    s.name = settings::read(run_directory, settings::kMailSenderName);
    s.mail = settings::read(run_directory, settings::kMailSenderAddress);
    s.password = load_mail_password(run_directory);
    s.port = settings::read(run_directory, settings::kMailPort);
    s.server = settings::read(run_directory, settings::kMailServer);
    return s;
}

namespace {

// The keys of "SET.DLL" that the dialog writes, in the order it writes them.
const settings::Entry *const kDialogKeys[] = {&settings::kMailSenderName, &settings::kMailSenderAddress,
                                              &settings::kMailPort, &settings::kMailServer};

QStringList dialog_values(const QString &run_directory) {
    QStringList values;
    for (const settings::Entry *entry : kDialogKeys)
        values << settings::read(run_directory, *entry);
    return values;
}

// Writes the values; on a failure puts back the old values of the keys
// already written, so that "SET.DLL" holds the old settings.
bool write_dialog_values(const QString &run_directory, const QStringList &values, const QStringList &old) {
    for (int i = 0; i < values.size(); ++i) {
        // Stops at the first failed key and writes the old values back over keys 0 to i-1;
        // failures of those writes are not checked.
        if (!settings::write(run_directory, *kDialogKeys[i], values[i])) {
            for (int k = 0; k < i; ++k)
                settings::write(run_directory, *kDialogKeys[k], old[k]);
            return false;
        }
    }
    return true;
}

} // namespace

bool save_outbox_settings(const QString &run_directory, const OutboxSettings &typed) {
    const OutboxSettings s = normalised_outbox_settings(typed);
    // The old values are read before any write, so they can be put back if the key writes or the
    // password store fail.
    const QStringList old = dialog_values(run_directory);
    if (!write_dialog_values(run_directory, {s.name, s.mail, s.port, s.server}, old))
        return false;
    // Any result of the store other than Failed counts as saved.
    if (store_mail_password(run_directory, s.password) != PasswordKept::Failed)
        return true;
    // old is passed as both the new and the restore values, so a failure partway through this
    // restore writes old values again.
    write_dialog_values(run_directory, old, old);
    return false;
}

MailSendJob sender_part_of_job(const QString &run_directory) {
    const OutboxSettings s = read_outbox_settings(run_directory);
    MailSendJob job;
    job.sender_name = s.name;
    job.sender_address = s.mail;
    job.sender_password = s.password;
    job.smtp_server = s.server;
    // An empty port text gives 25 here, and the SMTP login name is the address's mailbox name.
    job.smtp_port = smtp_port_of(s.port);
    job.smtp_user = smtp_user_of(s.mail);
    job.ca_file = settings::read(run_directory, settings::kMailCaFile);
    return job;
}

} // namespace nexalia::mailing

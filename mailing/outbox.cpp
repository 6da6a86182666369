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

bool save_outbox_settings(const QString &run_directory, const OutboxSettings &typed) {
    const OutboxSettings s = normalised_outbox_settings(typed);
    if (store_mail_password(run_directory, s.password) == PasswordKept::Failed)
        return false;
    bool ok = settings::write(run_directory, settings::kMailSenderName, s.name);
    ok = settings::write(run_directory, settings::kMailSenderAddress, s.mail) && ok;
    ok = settings::write(run_directory, settings::kMailPort, s.port) && ok;
    ok = settings::write(run_directory, settings::kMailServer, s.server) && ok;
    return ok;
}

MailSendJob sender_part_of_job(const QString &run_directory) {
    const OutboxSettings s = read_outbox_settings(run_directory);
    MailSendJob job;
    job.sender_name = s.name;
    job.sender_address = s.mail;
    job.sender_password = s.password;
    job.smtp_server = s.server;
    job.smtp_port = smtp_port_of(s.port);
    job.smtp_user = smtp_user_of(s.mail);
    job.ca_file = settings::read(run_directory, settings::kMailCaFile);
    return job;
}

} // namespace nexalia::mailing

// The outbox settings in the section "mail" of "SET.DLL" and the password
// store, read afresh whenever they are used.
#pragma once

#include "mailing/mail_sender.h"
#include "mailing/mail_texts.h"

namespace nexalia::mailing {

// The stored values as the dialog shows them (no default filled in).
OutboxSettings read_outbox_settings(const QString &run_directory);

// Normalises and saves the typed values: "SET.DLL" first, then the password.
// False when either fails; the old settings and password then still hold
// ("SET.DLL" gets its old values back when the password cannot be kept).
bool save_outbox_settings(const QString &run_directory, const OutboxSettings &typed);

// The sender, password, server, port, login and trusted certificates of a
// run, from the settings as they are now.
MailSendJob sender_part_of_job(const QString &run_directory);

} // namespace nexalia::mailing

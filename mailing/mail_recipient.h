// One addressee of a mailing run: the display name put in front of the
// address and in place of the placeholder, and the address.
#pragma once

#include <QString>

namespace nexalia::mailing {

struct MailRecipient {
    QString name;
    QString address;
    bool operator==(const MailRecipient &) const = default;
};

} // namespace nexalia::mailing

// The small indicator pictures (22×17) beside a person's name: whether a
// contact plan is due, and whether the person is a customer.
#pragma once

#include <QPixmap>

namespace nexalia::people {

enum class Indicator { Contact, ContactDue, Customer, NotCustomer };

const QPixmap &indicator_image(Indicator which);

} // namespace nexalia::people

// The five 14×14 icons of the reminder and relationship-level lists: a grey,
// a male and a female figure (by 性别 0, 1, 2), a gold and a blue star.
#pragma once

#include <QIcon>

namespace nexalia::relations {

// Index 0..4 as above; anything else gives no icon.
QIcon list_icon(int index);

} // namespace nexalia::relations

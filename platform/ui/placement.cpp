/*
 * Sets a control's geometry, taking each kKeep coordinate or size from its current geometry.
 */
#include "platform/ui/placement.h"

#include <QWidget>

namespace nexalia::ui {

void place(QWidget *control, int x, int y, int width, int height) {
    // For example, place(c, 10, kKeep) moves c to x 10 and keeps its y, width and height.
    const QRect d = control->geometry();
    control->setGeometry(x == kKeep ? d.x() : x, y == kKeep ? d.y() : y, width == kKeep ? d.width() : width,
                         height == kKeep ? d.height() : height);
}

void set_left(std::initializer_list<QWidget *> controls, int x) {
    for (QWidget *c : controls)
        place(c, x, kKeep);
}

void set_width(std::initializer_list<QWidget *> controls, int width) {
    for (QWidget *c : controls)
        place(c, kKeep, kKeep, width);
}

} // namespace nexalia::ui

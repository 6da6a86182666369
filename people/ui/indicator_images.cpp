/*
 * Draws the small indicator pixmaps shown beside a person: an envelope for the contact states,
 * whose colours change when a plan is due, and a coin marked ¥ for the customer states, grey when
 * the person is not one. The four pixmaps are drawn once, on the first call to indicator_image,
 * and then returned by reference.
 */
#include "people/ui/indicator_images.h"

#include <QPainter>

namespace nexalia::people {

namespace {

// An envelope for the contact pictures, a coin with "¥" for the customer ones.
QPixmap draw(Indicator which) {
    QPixmap pixmap(22, 17);
    // The background is transparent, so only the drawn shape covers the widget behind it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case Indicator::Contact:
    case Indicator::ContactDue: {
        const QColor ink = which == Indicator::ContactDue ? QColor(200, 30, 30) : QColor(60, 110, 60);
        p.setPen(QPen(ink, 1.2));
        p.setBrush(which == Indicator::ContactDue ? QColor(255, 225, 200) : QColor(235, 245, 235));
        p.drawRect(QRectF(2.5, 3.5, 17, 11));
        // The polyline from the top corners to the middle draws the envelope's flap.
        p.drawPolyline(QPolygonF({QPointF(2.5, 3.5), QPointF(11, 10), QPointF(19.5, 3.5)}));
        break;
    }
    case Indicator::Customer:
    case Indicator::NotCustomer: {
        const bool customer = which == Indicator::Customer;
        p.setPen(QPen(customer ? QColor(170, 120, 0) : QColor(170, 170, 170), 1.2));
        p.setBrush(customer ? QColor(255, 215, 80) : QColor(235, 235, 235));
        p.drawEllipse(QRectF(3.5, 1.5, 14, 14));
        QFont font = p.font();
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(3.5, 1.5, 14, 14), Qt::AlignCenter, QStringLiteral("¥"));
        break;
    }
    }
    return pixmap;
}

} // namespace

const QPixmap &indicator_image(Indicator which) {
    // The array order must match the order of the Indicator enum, because the pixmap is picked by
    // the enum's integer value.
    static const QPixmap images[] = {draw(Indicator::Contact), draw(Indicator::ContactDue), draw(Indicator::Customer),
                                     draw(Indicator::NotCustomer)};
    return images[int(which)];
}

} // namespace nexalia::people

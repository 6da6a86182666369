/*
 * Draws the person figures at run time with QPainter and builds the list icons once, from three
 * coloured figures and two star pictures.
 */
#include "relations/ui/list_icons.h"

#include "people/ui/star_widget.h"

#include <QPainter>

namespace nexalia::relations {

namespace {

QPixmap figure(const QColor &colour) {
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The head is 5 wide and starts at x 4.5, so its centre at x 7 sits over the middle of the
    // body, which runs from x 3 to 11.
    p.drawEllipse(QRectF(4.5, 0.5, 5, 5));             // head
    p.drawRoundedRect(QRectF(3, 6.5, 8, 7), 2.5, 2.5); // body
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

QIcon list_icon(int index) {
    // Static, so the pictures are drawn on the first call and reused after it.
    static const QIcon icons[5] = {
        QIcon(figure(QColor(150, 150, 150))), QIcon(figure(QColor(40, 100, 200))), QIcon(figure(QColor(220, 80, 140))),
        QIcon(people::star_picture(people::StarPicture::Gold)), QIcon(people::star_picture(people::StarPicture::Blue))};
    return index >= 0 && index < 5 ? icons[index] : QIcon();
}

} // namespace nexalia::relations

/*
 * Draws three star pictures once and uses three label boxes to show a star level from -3 to 3,
 * turning mouse events on those boxes into signals. show_star_level maps a level to pictures
 * through set_pictures, and read_star_level gets the level back by comparing each box's pixmap
 * with the shared pictures from star_picture, so the pictures in the boxes are the only state
 * kept. The constructor installs the object as event filter on each box, and eventFilter turns a
 * left double click, a right button release and a mouse move into the three signals.
 */
#include "people/ui/star_widget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QtMath>

namespace nexalia::people {

namespace {

constexpr int kSize = 14;

// Ten points alternate between radius 6.5 (the tips) and 2.7 (the inner corners), starting
// straight up at -π/2 and stepping π/5, so the star has five tips; the centre sits half a pixel
// below the middle.
QPixmap draw_star(const QColor &fill, const QColor &outline) {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    const QPointF centre(kSize / 2.0, kSize / 2.0 + 0.5);
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 6.5 : 2.7;
        const double a = -M_PI / 2 + i * M_PI / 5;
        star << centre + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.setPen(QPen(outline, 1));
    // The empty picture passes an invalid colour, which gives no brush, so only its outline is
    // drawn.
    p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    p.drawPolygon(star);
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

// The three statics are drawn on the first call and shared after that, so read_star_level compares
// against the very pictures that were set; an unknown value gets the empty picture.
const QPixmap &star_picture(StarPicture which) {
    static const QPixmap empty = draw_star(QColor(), QColor(128, 128, 128));
    static const QPixmap gold = draw_star(QColor(255, 196, 0), QColor(176, 120, 0));
    static const QPixmap blue = draw_star(QColor(40, 110, 230), QColor(20, 60, 150));
    switch (which) {
    case StarPicture::Gold: return gold;
    case StarPicture::Blue: return blue;
    case StarPicture::Empty: break;
    }
    return empty;
}

StarWidget::StarWidget(QLabel *first, QLabel *second, QLabel *third, QObject *parent)
    : QObject(parent), boxes_{first, second, third} {
    for (QLabel *box : boxes_) {
        box->setFixedSize(kSize, kSize);
        box->setMouseTracking(true);
        // Mouse tracking lets a box receive move events without a button held, so hovered fires on
        // any move.
        box->installEventFilter(this);
        box->setPixmap(star_picture(StarPicture::Empty));
    }
}

void StarWidget::set_pictures(StarPicture first, StarPicture second, StarPicture third) {
    const StarPicture pictures[3] = {first, second, third};
    for (int i = 0; i < 3; ++i)
        boxes_[i]->setPixmap(star_picture(pictures[i]));
}

// For example, level -2 gives n = 2 and blue, so the boxes show blue, blue, empty; level 0 shows
// three empty stars.
void StarWidget::show_star_level(int level) {
    if (level < -3 || level > 3)
        return;
    const StarPicture full = level > 0 ? StarPicture::Gold : StarPicture::Blue;
    const int n = level < 0 ? -level : level;
    set_pictures(n >= 1 ? full : StarPicture::Empty, n >= 2 ? full : StarPicture::Empty,
                 n >= 3 ? full : StarPicture::Empty);
}

int StarWidget::read_star_level() const {
    // The picture of each box, compared pixel for pixel with the three pictures.
    int shown[3];
    for (int i = 0; i < 3; ++i) {
        const QImage image = boxes_[i]->pixmap().toImage();
        // A box whose picture equals none of the three keeps -1, which matches no level.
        shown[i] = -1;
        for (StarPicture p : {StarPicture::Empty, StarPicture::Gold, StarPicture::Blue})
            if (image == star_picture(p).toImage())
                shown[i] = int(p);
    }
    // The first level whose pattern matches is returned: gold, gold, empty matches only 2, while a
    // gap (empty, gold, ...) or mixed colours match nothing and fall through to 0.
    for (int level = -3; level <= 3; ++level) {
        const int n = level < 0 ? -level : level;
        const int full = int(level > 0 ? StarPicture::Gold : StarPicture::Blue);
        bool match = true;
        for (int i = 0; i < 3; ++i)
            match = match && shown[i] == (i < n ? full : int(StarPicture::Empty));
        if (match)
            return level;
    }
    return 0;
}

// Returning true consumes the left double click and the right release so the label does not handle
// them as well; a move is passed on after hovered is emitted.
bool StarWidget::eventFilter(QObject *, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            emit raise_requested();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            emit lower_requested();
            return true;
        }
        break;
    case QEvent::MouseMove: emit hovered(); break;
    default: break;
    }
    return false;
}

} // namespace nexalia::people

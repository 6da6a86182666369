/*
 * Draws the eight tree pictures once and gives tree items an icon built from a normal and a
 * selected picture number. The two numbers are also stored on the item under two data roles, so
 * that item_image can later read which picture an item shows. Icons are cached per number pair,
 * and items with the same pair share one QIcon.
 */
#include "people/ui/tree_images.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTreeWidgetItem>

namespace nexalia::people {

namespace {

// The numbers live in column 0 under these two roles above Qt::UserRole.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;

// A head and shoulders in the given colour.
void draw_person(QPainter &p, const QColor &colour) {
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(10, 4, 10, 10));
    QPainterPath body;
    body.moveTo(5, 27);
    body.cubicTo(5, 17, 25, 17, 25, 27);
    body.closeSubpath();
    p.drawPath(body);
}

// A folder, its front leaf tilted back when open.
void draw_group(QPainter &p, bool open) {
    const QColor back(0xd9, 0xa4, 0x2b), front(0xf5, 0xc8, 0x4c);
    p.setPen(QPen(back.darker(140), 1));
    p.setBrush(back);
    QPainterPath tab;
    tab.moveTo(3, 8);
    tab.lineTo(11, 8);
    tab.lineTo(13, 11);
    tab.lineTo(27, 11);
    tab.lineTo(27, 25);
    tab.lineTo(3, 25);
    tab.closeSubpath();
    p.drawPath(tab);
    p.setBrush(front);
    if (open) {
        const QPointF leaf[] = {{7, 14}, {29, 14}, {25, 25}, {3, 25}};
        p.drawPolygon(leaf, 4);
    } else {
        p.drawRect(QRectF(3, 13, 24, 12));
    }
}

// image / 2 picks the figure and an odd number adds the selection frame; for example 5 gives 5 / 2
// = 2, a closed group, framed because 5 is odd.
QPixmap draw(int image) {
    QPixmap pixmap(kTreeImageSize, kTreeImageSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (image % 2 == 1) { // the selected picture: a light frame behind the same figure
        p.setPen(QPen(QColor(0x33, 0x66, 0xcc), 1));
        p.setBrush(QColor(0xcc, 0xdd, 0xff));
        p.drawRoundedRect(QRectF(0.5, 0.5, kTreeImageSize - 1, kTreeImageSize - 1), 4, 4);
    }
    switch (image / 2) {
    case 0: draw_person(p, QColor(0x3a, 0x7b, 0xd5)); break;
    case 1: draw_person(p, QColor(0xe0, 0x5a, 0x8c)); break;
    case 2: draw_group(p, false); break;
    default: draw_group(p, true); break;
    }
    return pixmap;
}

const QIcon &icon_of(int image, int selected_image) {
    static QHash<int, QIcon> icons;
    // For example, the pair (4, 5) gives key 4 * 16 + 5 = 69; a new pair adds one icon that stays
    // for the program's run.
    const int key = image * 16 + selected_image;
    auto it = icons.find(key);
    if (it == icons.end()) {
        QIcon icon;
        icon.addPixmap(tree_image(image), QIcon::Normal);
        icon.addPixmap(tree_image(selected_image), QIcon::Selected);
        it = icons.insert(key, icon);
    }
    return *it;
}

} // namespace

const QPixmap &tree_image(int image) {
    // The list is built on the first call only, since a static local is initialised once.
    static const QList<QPixmap> list = [] {
        QList<QPixmap> l;
        for (int i = 0; i < kTreeImageCount; ++i)
            l << draw(i);
        return l;
    }();
    // Out-of-range numbers are clamped, so -1 gives picture 0 and 9 gives picture 7.
    return list[qBound(0, image, kTreeImageCount - 1)];
}

void set_item_images(QTreeWidgetItem *item, int image, int selected_image) {
    if (!item)
        return;
    item->setData(0, kImageRole, image);
    item->setData(0, kSelectedImageRole, selected_image);
    item->setIcon(0, icon_of(image, selected_image));
}

int item_image(const QTreeWidgetItem *item) {
    if (!item)
        return -1;
    const QVariant v = item->data(0, kImageRole);
    // Gives -1 when set_item_images never stored a number on the item.
    return v.isValid() ? v.toInt() : -1;
}

} // namespace nexalia::people

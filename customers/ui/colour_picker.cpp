/*
 * Builds a grid of 24 checkable swatch buttons, eight to a row, with a full-width button under
 * them that opens the system colour dialog. Both routes end in choose, which marks the colour
 * through set_colour and then emits colour_chosen. set_colour on its own only stores the colour
 * and updates the marks: it compares each swatch's tooltip, which holds the swatch's colour name,
 * with the colour. A colour that has no swatch therefore leaves every swatch unchecked.
 */
#include "customers/ui/colour_picker.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QToolButton>

namespace nexalia::customers {

namespace {
const char *const kSwatches[] = {
    "#ff0000", "#ff8000", "#ffff00", "#80ff00", "#00ff00", "#00ff80", "#00ffff", "#0080ff",
    "#0000ff", "#8000ff", "#ff00ff", "#ff0080", "#800000", "#808000", "#008000", "#008080",
    "#000080", "#800080", "#c0c0c0", "#808080", "#000000", "#ffc0c0", "#c0ffc0", "#c0c0ff",
};
constexpr int kColumns = 8;
} // namespace

ColourPicker::ColourPicker(QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(true);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(1);
    int i = 0;
    for (const char *name : kSwatches) {
        const QColor c(QString::fromLatin1(name));
        auto *b = new QToolButton(this);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFixedSize(18, 18);
        b->setToolTip(c.name());
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #808080; }"
                                        "QToolButton:checked { border: 2px solid black; }")
                             .arg(c.name()));
        connect(b, &QToolButton::clicked, this, [this, c] { choose(c); });
        // Swatch i goes to row i / 8 and column i % 8, so swatch 9 sits at row 1, column 1.
        grid->addWidget(b, i / kColumns, i % kColumns);
        swatches_ << b;
        ++i;
    }
    auto *other = new QPushButton(QStringLiteral("其他颜色…"), this);
    // The row is rounded up past the last swatch row: 24 swatches give (24 + 7) / 8 = 3, the
    // fourth row. The button spans all eight columns.
    grid->addWidget(other, (i + kColumns - 1) / kColumns, 0, 1, kColumns);
    connect(other, &QPushButton::clicked, this, [this] {
        // The dialog opens on the current colour. It returns an invalid colour when cancelled, so
        // cancelling changes nothing and emits nothing.
        const QColor c = QColorDialog::getColor(colour_, window());
        if (c.isValid())
            choose(c);
    });
}

void ColourPicker::set_colour(const QColor &colour) {
    colour_ = colour;
    for (QToolButton *b : swatches_)
        b->setChecked(QColor(b->toolTip()) == colour);
}

void ColourPicker::choose(const QColor &colour) {
    set_colour(colour);
    emit colour_chosen(colour);
}

} // namespace nexalia::customers

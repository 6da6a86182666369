// 客户评估颜色选择器: a small grid of colour swatches and "其他颜色…" (the
// system colour dialog). It opens with the current colour marked and reports
// a colour only when the user chooses one.
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QToolButton;

namespace nexalia::customers {

class ColourPicker : public QWidget {
    Q_OBJECT

public:
    explicit ColourPicker(QWidget *parent = nullptr);

    // Marks colour's swatch (none when it has no swatch); emits nothing.
    void set_colour(const QColor &colour);
    QColor colour() const { return colour_; }
    // The swatch buttons, in grid order.
    const QList<QToolButton *> &swatches() const { return swatches_; }

signals:
    void colour_chosen(const QColor &colour);

private:
    void choose(const QColor &colour);

    QColor colour_;
    QList<QToolButton *> swatches_;
};

} // namespace nexalia::customers

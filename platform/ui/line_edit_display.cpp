#include "platform/ui/line_edit_display.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace nexalia::ui {

namespace {

// Qt's line edit starts its text this many pixels inside its contents (a
// fixed margin of its own, the same in every style).
constexpr int kLineEditTextInset = 2;

class CoverFilter : public QObject {
public:
    CoverFilter(QLabel *cover, const QLineEdit *box) : QObject(cover), box_(box) { cover->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            // The brush the style fills the box with: its palette's base in the
            // colour group of its state (disabled, inactive or active).
            QStyleOption box_state;
            box_state.initFrom(box_);
            auto *cover = static_cast<QWidget *>(watched);
            QPainter(cover).fillRect(cover->rect(), box_state.palette.base());
        }
        return false; // the label draws its text over that
    }

private:
    const QLineEdit *box_;
};

} // namespace

void set_text_from_start(QLineEdit *box, const QString &text) {
    box->setText(text);
    box->setCursorPosition(0);
}

int text_end_x(const QLineEdit *box) {
    // The box's contents as its style lays them out (inside its frame, if any).
    QStyleOptionFrame frame;
    frame.initFrom(box);
    frame.rect = box->contentsRect();
    frame.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box);
    const int text_left = contents.left() + box->textMargins().left() + kLineEditTextInset;
    const QString text = box->text();
    const QFontMetrics metrics = box->fontMetrics();
    // The last character's ink may stop short of its advance (or pass it).
    const int bearing = text.isEmpty() ? 0 : metrics.rightBearing(text.back());
    return box->x() + text_left + metrics.horizontalAdvance(text) - bearing;
}

void cover_box_text(QLabel *cover, const QLineEdit *box) { new CoverFilter(cover, box); }

} // namespace nexalia::ui

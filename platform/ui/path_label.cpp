#include "platform/ui/path_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace nexalia::ui {

namespace {

const QString kShortenerName = QStringLiteral("nexalia_path_shortener");

bool is_separator(QChar c) { return c == u'/' || c == u'\\'; }

// The width a label gives its text.
int text_width(const QLabel *label) {
    return label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
}

// Keeps a label's path shortened to the label's width while the label shows it.
class PathShortener : public QObject {
public:
    explicit PathShortener(QLabel *label) : QObject(label), label_(label) {
        setObjectName(kShortenerName);
        label->installEventFilter(this);
    }
    void show(const QString &text) {
        whole_ = text;
        label_->setToolTip(text);
        refresh();
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (watched != label_ || (type != QEvent::Resize && type != QEvent::FontChange && type != QEvent::ToolTip))
            return false;
        if (label_->text() != shown_) {
            // The label was given another text: the path and its tool tip are gone.
            if (!whole_.isEmpty()) {
                whole_.clear();
                label_->setToolTip(QString());
            }
        } else if (type != QEvent::ToolTip) {
            refresh();
        }
        return false;
    }

private:
    void refresh() {
        shown_ = shortened_path(whole_, label_->fontMetrics(), text_width(label_));
        label_->setText(shown_);
    }

    QLabel *label_;
    QString whole_, shown_;
};

} // namespace

void show_path(QLabel *label, const QString &text) {
    auto *shortener =
        static_cast<PathShortener *>(label->findChild<QObject *>(kShortenerName, Qt::FindDirectChildrenOnly));
    if (!shortener)
        shortener = new PathShortener(label);
    shortener->show(text);
}

QString shortened_path(const QString &text, const QFontMetrics &metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The last name with the separator before it (and after it, for a folder).
    qsizetype end = text.size();
    while (end > 0 && is_separator(text[end - 1]))
        --end;
    qsizetype cut = end;
    while (cut > 0 && !is_separator(text[cut - 1]))
        --cut;
    if (cut > 1) {
        const QString name = text.mid(cut - 1);
        const QString start =
            metrics.elidedText(text.left(cut - 1), Qt::ElideRight, width - metrics.horizontalAdvance(name));
        if (!start.isEmpty() && metrics.horizontalAdvance(start + name) <= width)
            return start + name;
    }
    const QString middle = metrics.elidedText(text, Qt::ElideMiddle, width);
    return middle.isEmpty() ? QStringLiteral("…") : middle;
}

} // namespace nexalia::ui

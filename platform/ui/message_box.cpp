#include "platform/ui/message_box.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>

namespace nexalia::ui {

namespace {
MessageBoxHandler &handler() {
    static MessageBoxHandler h;
    return h;
}

// A question with only 是 and 否 has no way out but its two buttons: its
// title bar offers no close box, and a close (from the window manager, Alt+F4)
// or Esc does nothing, where Qt would take either for 否.
class ChoiceBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    void must_choose() {
        must_choose_ = true;
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
    }

protected:
    void closeEvent(QCloseEvent *event) override {
        if (must_choose_)
            event->ignore();
        else
            QMessageBox::closeEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override {
        if (must_choose_ && event->matches(QKeySequence::Cancel))
            event->accept();
        else
            QMessageBox::keyPressEvent(event);
    }

private:
    bool must_choose_ = false;
};
} // namespace

void set_message_box_handler(MessageBoxHandler h) { handler() = std::move(h); }

namespace {
Answer show_box(QWidget *parent, MessageKind kind, const QString &text, const QString &title, bool on_top) {
    if (handler()) {
        const int answer = handler()(kind, text, title);
        return answer == kYes ? kYes : answer == kCancel ? kCancel : kNo;
    }
    ChoiceBox box(parent);
    if (on_top)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowTitle(title);
    // Qt::AutoText would render a text that looks like HTML ("<b>张</b>", "<img src=…>").
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (kind) {
    case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case MessageKind::Plain: break;
    case MessageKind::QuestionYesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.must_choose();
        return box.exec() == QMessageBox::Yes ? kYes : kNo;
    case MessageKind::QuestionYesNoCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        switch (box.exec()) {
        case QMessageBox::Yes: return kYes;
        case QMessageBox::No: return kNo;
        default: return kCancel; // also the window's close box and Esc
        }
    case MessageKind::QuestionOkCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        return box.exec() == QMessageBox::Ok ? kYes : kCancel;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return kYes;
}
} // namespace

Answer ask(QWidget *parent, MessageKind kind, const QString &text, const QString &title) {
    return show_box(parent, kind, text, title, false);
}

void show_message_on_top(const QString &text, const QString &title) {
    show_box(nullptr, MessageKind::Information, text, title, true);
}

} // namespace nexalia::ui

#include "platform/ui/message_box.h"

#include <QMessageBox>

namespace nexalia::ui {

namespace {
MessageBoxHandler &handler() {
    static MessageBoxHandler h;
    return h;
}
} // namespace

void set_message_box_handler(MessageBoxHandler h) { handler() = std::move(h); }

Answer ask(QWidget *parent, MessageKind kind, const QString &text, const QString &title) {
    if (handler()) {
        const int answer = handler()(kind, text, title);
        return answer == kYes ? kYes : answer == kCancel ? kCancel : kNo;
    }
    QMessageBox box(parent);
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

} // namespace nexalia::ui

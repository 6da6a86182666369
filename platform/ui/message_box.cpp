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

bool message_box(QWidget *parent, MessageKind kind, const QString &text, const QString &title) {
    if (handler())
        return handler()(kind, text, title);
    QMessageBox box(parent);
    box.setWindowTitle(title);
    // Qt::AutoText would render a text that looks like HTML ("<b>张</b>", "<img src=…>").
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (kind) {
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageKind::Plain:
        break;
    case MessageKind::QuestionYesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    case MessageKind::QuestionOkCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        return box.exec() == QMessageBox::Ok;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return true;
}

} // namespace nexalia::ui

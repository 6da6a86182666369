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
    switch (kind) {
    case MessageKind::Information:
        QMessageBox::information(parent, title, text);
        return true;
    case MessageKind::QuestionYesNo:
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    case MessageKind::QuestionOkCancel:
        return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Ok) == QMessageBox::Ok;
    }
    return false;
}

} // namespace nexalia::ui

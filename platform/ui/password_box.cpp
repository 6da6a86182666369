/*
 * Asks for a password through the handler when one is set, otherwise through Qt's masked text
 * input dialog.
 */
#include "platform/ui/password_box.h"

#include <QInputDialog>
#include <QLineEdit>

namespace nexalia::ui {

namespace {
PasswordBoxHandler &handler() {
    static PasswordBoxHandler h;
    return h;
}
} // namespace

void set_password_box_handler(PasswordBoxHandler h) { handler() = std::move(h); }

std::optional<QString> ask_password(QWidget *parent, const QString &title) {
    if (handler())
        return handler()();
    bool ok = false;
    QString text = QInputDialog::getText(parent, title.isEmpty() ? QStringLiteral("密码") : title,
                                         QStringLiteral("请输入密码："), QLineEdit::Password, QString(), &ok);
    // Cancel gives nothing, while OK with an empty field gives an empty text.
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace nexalia::ui

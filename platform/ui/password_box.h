// The password box: a modal box asking for a password.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace nexalia::ui {

// The text entered, or nothing when the box was cancelled.
std::optional<QString> ask_password(QWidget *parent, const QString &title = QString());

// Tests answer the box through a handler (an empty handler restores the box).
using PasswordBoxHandler = std::function<std::optional<QString>()>;
void set_password_box_handler(PasswordBoxHandler handler);

} // namespace nexalia::ui

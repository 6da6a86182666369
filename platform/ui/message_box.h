// Message boxes with the program's fixed texts and titles. Texts are shown
// as plain text: they carry names the user typed, which must never be taken
// for HTML. Tests install a handler that records the box and gives the
// answer instead of showing it.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace nexalia::ui {

// Plain is a message without an icon.
enum class MessageKind { Information, Plain, QuestionYesNo, QuestionOkCancel };

// Shows text under title; for a question returns true for Yes / OK.
bool message_box(QWidget *parent, MessageKind kind, const QString &text, const QString &title);

inline void show_message(QWidget *parent, const QString &text, const QString &title) {
    message_box(parent, MessageKind::Information, text, title);
}
inline bool ask_yes_no(QWidget *parent, const QString &text, const QString &title) {
    return message_box(parent, MessageKind::QuestionYesNo, text, title);
}

using MessageBoxHandler = std::function<bool(MessageKind, const QString &text, const QString &title)>;
// Replaces the real box (an empty handler restores it).
void set_message_box_handler(MessageBoxHandler handler);

} // namespace nexalia::ui

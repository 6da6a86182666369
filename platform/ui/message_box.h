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
enum class MessageKind { Information, Plain, QuestionYesNo, QuestionOkCancel, QuestionYesNoCancel };

// The answer to a question; a handler's true and false are Yes and No.
enum Answer { kNo = 0, kYes = 1, kCancel = 2 };

// Shows text under title and returns the answer (kYes for OK).
Answer ask(QWidget *parent, MessageKind kind, const QString &text, const QString &title);

// Shows text under title; for a question returns true for Yes / OK.
inline bool message_box(QWidget *parent, MessageKind kind, const QString &text, const QString &title) {
    return ask(parent, kind, text, title) == kYes;
}

inline void show_message(QWidget *parent, const QString &text, const QString &title) {
    message_box(parent, MessageKind::Information, text, title);
}
// A message without a window of the program behind it, kept above every
// other window (a handler sees it as Information).
void show_message_on_top(const QString &text, const QString &title);
inline bool ask_yes_no(QWidget *parent, const QString &text, const QString &title) {
    return message_box(parent, MessageKind::QuestionYesNo, text, title);
}

// Yes, No or Cancel.
inline Answer ask_yes_no_cancel(QWidget *parent, const QString &text, const QString &title) {
    return ask(parent, MessageKind::QuestionYesNoCancel, text, title);
}

// A handler returns an Answer (true and false stand for Yes and No).
using MessageBoxHandler = std::function<int(MessageKind, const QString &text, const QString &title)>;
// Replaces the real box (an empty handler restores it).
void set_message_box_handler(MessageBoxHandler handler);

} // namespace nexalia::ui

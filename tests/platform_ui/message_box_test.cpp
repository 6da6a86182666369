// The real message box, answered by clicking its buttons: texts that look
// like HTML are shown exactly as written, and a question with only 是 and 否
// cannot be closed or escaped into an answer.
#include "platform/ui/message_box.h"
#include "tests/support/when_modal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace nexalia::ui {
namespace {

// Each test arms this before the blocking call and sets a flag inside the callback, so a box that
// never appears fails the test.
void when_message_box(std::function<void(QMessageBox *)> act) { testing::when_modal<QMessageBox>(std::move(act)); }

// Markup in both the text and the title must appear unchanged. Plain format is checked on the box
// and also on its internal label, which draws the text. Ok or Yes answer true; No or Cancel answer
// false.
TEST(MessageBoxTest, EveryKindShowsItsTextLiterallyWithItsIconAndButtons) {
    const struct {
        MessageKind kind;
        const char16_t *text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton click;
        bool answer;
    } cases[] = {
        {MessageKind::Information, u"<b>张</b>", QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, true},
        {MessageKind::Plain, u"<img src=\"photo.png\">李", QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, true},
        {MessageKind::QuestionYesNo, u"是否替换“<b>x</b>.edb”？", QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, true},
        {MessageKind::QuestionYesNo, u"<i>王</i>", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::No, false},
        {MessageKind::QuestionOkCancel, u"<u>赵</u>", QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Ok, true},
        {MessageKind::QuestionOkCancel, u"a &lt; b", QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Cancel, false},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        bool shown = false;
        when_message_box([&](QMessageBox *box) {
            shown = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("<b>提示</b>"));
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->text(), text);
            // The label's object name is Qt's internal one for the message box text.
            const QLabel *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            EXPECT_TRUE(label && label->textFormat() == Qt::PlainText && label->text() == text);
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->standardButtons(), c.buttons);
            box->button(c.click)->click();
        });
        EXPECT_EQ(message_box(nullptr, c.kind, text, QStringLiteral("<b>提示</b>")), c.answer);
        EXPECT_TRUE(shown);
    }
}

// A 是/否 question has no close button and ignores Esc and close, so the callback then clicks 是 and
// ask returns kYes. A question that offers Cancel answers kCancel to either.
TEST(MessageBoxTest, OnlyAQuestionWithCancelTakesACloseOrEscForAnAnswer) {
    enum Way { Esc, Close };
    const struct {
        MessageKind kind;
        Way way;
        Answer answer; // kYes: the close or Esc did nothing and 是 was pressed after it
    } cases[] = {
        {MessageKind::QuestionYesNo, Esc, kYes},          {MessageKind::QuestionYesNo, Close, kYes},
        {MessageKind::QuestionYesNoCancel, Esc, kCancel}, {MessageKind::QuestionYesNoCancel, Close, kCancel},
        {MessageKind::QuestionOkCancel, Esc, kCancel},    {MessageKind::QuestionOkCancel, Close, kCancel},
    };
    for (const auto &c : cases) {
        // Combines kind and way into one number so each failing case can be told apart.
        SCOPED_TRACE(int(c.kind) * 10 + c.way);
        bool stayed = false, closable = true;
        when_message_box([&](QMessageBox *box) {
            closable = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            if (c.way == Esc) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &esc);
            } else {
                box->close();
            }
            // Lets the key or close handling finish before visibility is read.
            QApplication::processEvents();
            stayed = box->isVisible();
            if (stayed)
                box->button(QMessageBox::Yes)->click();
        });
        EXPECT_EQ(ask(nullptr, c.kind, QStringLiteral("是否保存对当前资料的修改？"), QStringLiteral("询问")), c.answer);
        EXPECT_EQ(stayed, c.answer == kYes);
        EXPECT_EQ(closable, c.answer != kYes);
    }
}

// With a handler installed, it receives the unchanged kind, text and title and its return value
// becomes the answer. No modal widget appears, and the handler runs once.
TEST(MessageBoxTest, AHandlerAnswersInsteadOfTheBox) {
    int calls = 0;
    set_message_box_handler([&](MessageKind kind, const QString &text, const QString &title) {
        ++calls;
        EXPECT_EQ(kind, MessageKind::Plain);
        EXPECT_EQ(text, QStringLiteral("<b>张</b>"));
        EXPECT_EQ(title, QStringLiteral("提示"));
        return false;
    });
    EXPECT_FALSE(message_box(nullptr, MessageKind::Plain, QStringLiteral("<b>张</b>"), QStringLiteral("提示")));
    // Cleared with an empty handler so it does not outlive this test.
    set_message_box_handler({});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace nexalia::ui

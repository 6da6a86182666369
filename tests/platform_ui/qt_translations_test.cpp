// Qt's own texts in Chinese once its translation is loaded.
#include "platform/ui/qt_translations.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace nexalia::ui {
namespace {

TEST(QtTranslationsTest, StandardButtonsFileDialogAndEditMenuSpeakChinese) {
    // Asserted because every later comparison expects the translated texts, and none of them could
    // pass on Qt's untranslated defaults.
    ASSERT_TRUE(install_qt_translations());
    EXPECT_TRUE(install_qt_translations()); // a second call changes nothing

    // Yes and No carry their mnemonic in brackets, (&Y) and (&N), so the expected texts include
    // it.
    const struct {
        QDialogButtonBox::StandardButton button;
        const char16_t *text;
    } buttons[] = {
        {QDialogButtonBox::Ok, u"确定"},
        {QDialogButtonBox::Cancel, u"取消"},
        {QDialogButtonBox::Yes, u"是(&Y)"},
        {QDialogButtonBox::No, u"否(&N)"},
    };
    QDialogButtonBox box;
    // Each button is added first, because box.button() returns null for a standard button the box
    // does not hold.
    for (const auto &b : buttons)
        box.addButton(b.button);
    for (const auto &b : buttons)
        EXPECT_EQ(box.button(b.button)->text(), QString::fromUtf16(b.text));

    QFileDialog dialog;
    // Forces Qt's own widget dialog, whose button box can be found as a child widget below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    const QDialogButtonBox *dialog_buttons = dialog.findChild<QDialogButtonBox *>();
    ASSERT_NE(dialog_buttons, nullptr);
    // Asserted because the next line reads this button's text.
    ASSERT_NE(dialog_buttons->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_EQ(dialog_buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    dialog.reject();

    // The edit box's context menu, its items without their shortcut keys.
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    // section() keeps what comes before the first tab, so any shortcut key shown after a tab is
    // dropped before the comparison.
    for (const QAction *action : menu->actions())
        items << action->text().section(u'\t', 0, 0);
    for (const char16_t *item : {u"撤消(&U)", u"剪切(&T)", u"复制(&C)", u"粘贴(&P)", u"全选"})
        EXPECT_TRUE(items.contains(QString::fromUtf16(item))) << items.join(u' ').toStdString();
}

} // namespace
} // namespace nexalia::ui

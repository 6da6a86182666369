// The password window offered after a new library is made, driven through its
// widgets: with 我要设置密码 chosen, an empty password is refused and the
// window stays; 不设登录密码 leaves the library without one.
#include "app_fixture.h"

#include "app/new_library_password_window.h"
#include "library/person_schema.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

namespace nexalia::app::testing {
namespace {

// Each test gets a fresh library file that exists and is open before the window under test is
// made, so every confirmation acts on a library that has no password yet.
class PasswordWindowTest : public AppFixture {
protected:
    // The library file is created in the fixture's directory and then opened under
    // library::kLibraryAlias. Either step failing stops the test, because nothing below means
    // anything without an open library.
    void SetUp() override {
        AppFixture::SetUp();
        file = path(QStringLiteral("new.edb"));
        ASSERT_TRUE(library::create_library_file(db::engine(), file));
        ASSERT_TRUE(db::engine().open(file, library::kLibraryAlias));
    }
    // The library's path, checked with db::Engine::is_encrypted after each confirmation to prove
    // that nothing was written.
    QString file;
};

TEST_F(PasswordWindowTest, TwoEmptyEntriesAreRefusedUntilNoPasswordIsChosen) {
    const struct {
        const char *way;
        std::function<void(NewLibraryPasswordWindow &)> confirm;
    } ways[] = {
        {"确定 clicked", [](NewLibraryPasswordWindow &w) { control<QPushButton>(w, u"按钮1"_s)->click(); }},
        {"Enter in the second entry",
         [](NewLibraryPasswordWindow &w) { QTest::keyClick(control<QLineEdit>(w, u"编辑框2"_s), Qt::Key_Return); }},
    };
    // Each way of confirming runs on its own new window, and messages is cleared first, so the
    // single expected message belongs to this round only.
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        messages.clear();
        NewLibraryPasswordWindow w;
        w.show();
        QTest::mouseClick(control<QLineEdit>(w, u"编辑框1"_s), Qt::LeftButton); // 我要设置密码
        ASSERT_TRUE(control<QRadioButton>(w, u"单选框2"_s)->isChecked());
        way.confirm(w);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, ui::MessageKind::Information);
        EXPECT_EQ(messages[0].text, QStringLiteral("密码不能为空。"));
        EXPECT_EQ(messages[0].title, QStringLiteral("提示"));
        EXPECT_TRUE(w.isVisible());
        // A refused confirmation leaves the dialog unfinished: it stays shown and its result is
        // still the default Rejected.
        EXPECT_EQ(w.result(), QDialog::Rejected); // not answered yet
        EXPECT_FALSE(db::Engine::is_encrypted(file));

        control<QRadioButton>(w, u"单选框1"_s)->click(); // 不设登录密码
        control<QPushButton>(w, u"按钮1"_s)->click();
        // Confirming with 单选框1 checked adds no message; the count stays at the one from the
        // refusal.
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_TRUE(app_state().library_password.isEmpty());
        EXPECT_FALSE(db::Engine::is_encrypted(file));
    }
}

} // namespace
} // namespace nexalia::app::testing

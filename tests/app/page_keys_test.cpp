// The keys that step through pages (Ctrl+Tab, Ctrl+Shift+Tab) on the main
// window's tab controls never land on a hidden page.
#include "app_fixture.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTest>

namespace nexalia::app::testing {
namespace {

using PageKeysTest = AppFixture;

// Presses Ctrl+Tab (forward) or Ctrl+Shift+Tab on the current page of `tabs`
// and returns the page it led to, which must be the next page in that
// direction that was shown before the key (a hidden page reached would be
// shown by the main window once current).
int after_key(QTabWidget *tabs, bool forward) {
    const int n = tabs->count(), from = tabs->currentIndex();
    int expected = from;
    for (int step = 1; step < n; ++step) {
        const int page = (from + (forward ? step : n - step)) % n;
        if (tabs->isTabVisible(page)) {
            expected = page;
            break;
        }
    }
    if (forward)
        QTest::keyClick(tabs->currentWidget(), Qt::Key_Tab, Qt::ControlModifier);
    else
        QTest::keyClick(tabs->currentWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), expected) << (forward ? "forward" : "back") << " from page " << from;
    return tabs->currentIndex();
}

TEST_F(PageKeysTest, MainPagesHiddenByTheirFlagsAreSkippedBothWays) {
    MainWindow &w = start();
    QTabWidget *tabs = w.tabs();
    int hidden = 0;
    for (int page = 0; page < kPageCount; ++page)
        if (!tabs->isTabVisible(page)) {
            ++hidden;
            EXPECT_FALSE(tabs->isTabEnabled(page)) << page;
        }
    ASSERT_GT(hidden, 0); // a new program directory hides several pages
    for (bool forward : {true, false}) {
        tabs->setCurrentIndex(kGeneralPage);
        for (int step = 0; step < kPageCount; ++step)
            after_key(tabs, forward);
    }
}

TEST_F(PageKeysTest, APageShownByItsBoxIsReachedAndSkippedOnceHiddenAgain) {
    MainWindow &w = start();
    QCheckBox *hide_print = control<QCheckBox>(w, u"选择框_隐藏打印"_s);
    w.on_toolbar_button(6); // the settings page
    ASSERT_TRUE(hide_print->isChecked());
    hide_print->click();
    EXPECT_EQ(after_key(w.tabs(), true), kPrintPage);
    EXPECT_TRUE(w.tabs()->widget(kPrintPage)->isEnabled());

    w.on_toolbar_button(6);
    hide_print->click();
    EXPECT_FALSE(w.tabs()->isTabVisible(kPrintPage));
    EXPECT_NE(after_key(w.tabs(), true), kPrintPage);
}

TEST_F(PageKeysTest, InterpersonalPagesOfAnotherPersonKeepToThemselves) {
    MainWindow &w = start();
    w.tabs()->setCurrentIndex(kInterpersonalPage);
    QTabWidget *inner = control<QTabWidget>(w, u"人际选择夹"_s);
    inner->setCurrentIndex(4); // no person is 我: pages 4 and 5 are shown
    EXPECT_EQ(after_key(inner, true), 5);
    EXPECT_EQ(after_key(inner, true), 4);
    EXPECT_EQ(after_key(inner, false), 5);
}

} // namespace
} // namespace nexalia::app::testing

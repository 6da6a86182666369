// A hidden tab page, driven by the keys a user presses on a real tab control.
#include "platform/ui/tabs.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace nexalia::ui {
namespace {

class TabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char16_t *name : {u"甲", u"乙", u"丙", u"丁"})
            tabs.addTab(new QWidget, QString::fromUtf16(name));
        tabs.show();
    }
    // The page the key leads to from page `from`: Ctrl+Tab and Ctrl+Shift+Tab
    // go to the current page (whose parent, the tab control, handles them),
    // the arrow keys to the tab bar.
    int after_key(int from, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        tabs.setCurrentIndex(from);
        const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right;
        QTest::keyClick(arrow ? static_cast<QWidget *>(tabs.tabBar()) : tabs.currentWidget(), key, modifiers);
        return tabs.currentIndex();
    }

    QTabWidget tabs;
};

struct KeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int from;
};

// Each key steps over page 1 in its direction.
const KeyCase kKeys[] = {
    {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 0},
    {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
    {"Right", Qt::Key_Right, Qt::NoModifier, 0},
    {"Left", Qt::Key_Left, Qt::NoModifier, 2},
};

TEST_F(TabsTest, NoKeyReachesAHiddenPage) {
    set_tab_shown(&tabs, 1, false);
    EXPECT_FALSE(tabs.isTabVisible(1));
    EXPECT_FALSE(tabs.isTabEnabled(1));
    EXPECT_TRUE(tabs.widget(1)->isEnabled()); // its controls keep their state
    for (const KeyCase &k : kKeys) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(after_key(k.from, k.key, k.modifiers), k.from == 0 ? 2 : 0);
    }
}

TEST_F(TabsTest, AShownPageIsReachableAndEnabledAgain) {
    set_tab_shown(&tabs, 1, false);
    set_tab_shown(&tabs, 1, true);
    EXPECT_TRUE(tabs.isTabVisible(1));
    EXPECT_TRUE(tabs.isTabEnabled(1));
    EXPECT_TRUE(tabs.widget(1)->isEnabled());
    for (const KeyCase &k : kKeys) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(after_key(k.from, k.key, k.modifiers), 1);
    }
}

TEST_F(TabsTest, HidingTheCurrentPageLeavesItForAShownOne) {
    tabs.setCurrentIndex(1);
    set_tab_shown(&tabs, 1, false);
    EXPECT_NE(tabs.currentIndex(), 1);
    EXPECT_TRUE(tabs.isTabVisible(tabs.currentIndex()));
}

// Shows the pages `shown` and hides the others, setting every page in order as
// a page of the program does for the record it shows.
void show_only(QTabWidget &tabs, std::initializer_list<int> shown) {
    for (int i = 0; i < tabs.count(); ++i)
        set_tab_shown(&tabs, i, std::find(shown.begin(), shown.end(), i) != shown.end());
}

// While the control is hidden the bar is laid out halfway through a change,
// with one tab shown by then; a later call that changes nothing must not leave
// that layout in place: one tab over the whole bar, the other one gone.
TEST_F(TabsTest, PagesChangedWhileHiddenShowTheirTabsSideBySide) {
    show_only(tabs, {2, 3});
    tabs.setCurrentIndex(3);
    tabs.hide();
    show_only(tabs, {0, 1}); // the current page goes away
    show_only(tabs, {2, 3}); // and comes back
    show_only(tabs, {2, 3}); // nothing to change
    tabs.show();
    const QTabBar *bar = tabs.tabBar();
    const QRect third = bar->tabRect(2), fourth = bar->tabRect(3);
    EXPECT_FALSE(third.isEmpty());
    EXPECT_FALSE(fourth.isEmpty());
    EXPECT_LT(third.right(), fourth.left());
    EXPECT_LE(fourth.right(), bar->width());
}

} // namespace
} // namespace nexalia::ui

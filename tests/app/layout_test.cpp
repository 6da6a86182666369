/*
 * Checks the main window's page layout purely through widget geometry after resizing.
 * expect_clean_pages collects every named, visible, designed control under the tab control,
 * grouped by parent. It then requires each control to lie inside its parent, to stay clear of
 * every sibling, and to be at least as wide as its caption needs; covers_on_purpose exempts
 * controls that are meant to overlay others. The tests resize the window, show each page and inner
 * tab so Qt lays them out, and either run that check or compare positions with formulas. Those
 * formulas use the tab control size, which is the window size less 258 by 102.
 */
#include "app/layout.h"
#include "app_fixture.h"

#include <QTextBrowser>
#include <QToolButton>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace nexalia::app::testing {
namespace {

// Controls that cover others on purpose: backgrounds, masks, the canvas,
// the unknown-age word.
bool covers_on_purpose(const QWidget *w) {
    // The object name is the only key, so renaming a control silently adds or drops its exemption.
    const QString n = w->objectName();
    // 底色标签 is matched as a prefix and 透明标签 and 掩盖 anywhere in the name, so 底色标签4 is exempt; 画板1
    // and 未知岁标签 must match exactly.
    return n.startsWith(QStringLiteral("底色标签")) || n.contains(QStringLiteral("透明标签"))
           || n.contains(QStringLiteral("掩盖")) || n == QStringLiteral("画板1")
           || n == QStringLiteral("未知岁标签"); // lies over the empty age box
}

// Every designed control of the pages: inside its parent, clear of its
// siblings, and wide enough for its caption.
void expect_clean_pages(MainWindow &w, const QString &size) {
    // Grouped by parent because geometry() is in parent coordinates, so only siblings can be
    // compared for overlap and against their parent's rect.
    QMap<QWidget *, QList<QWidget *>> by_parent;
    // findChildren is recursive, so controls on inner tab pages and inside group boxes are
    // collected as well.
    for (QWidget *c : w.tabs()->findChildren<QWidget *>()) {
        QWidget *parent = c->parentWidget();
        // Skips unnamed widgets, Qt's own qt_-named parts and their children, hidden controls and
        // deliberate overlays. Also skips pages held directly by a QStackedWidget, since every
        // page of a stack fills the same rectangle and would always "overlap".
        if (c->objectName().isEmpty() || c->objectName().startsWith(QStringLiteral("qt_")) || c->isHidden()
            || covers_on_purpose(c) || qobject_cast<QStackedWidget *>(parent) || !parent
            || parent->objectName().startsWith(QStringLiteral("qt_")))
            continue;
        by_parent[parent] << c;
    }
    for (auto it = by_parent.cbegin(); it != by_parent.cend(); ++it) {
        const QList<QWidget *> &kids = it.value();
        for (int i = 0; i < kids.size(); ++i) {
            const QRect r = kids[i]->geometry();
            // rect() starts at 0,0, so this fails as soon as any edge sticks out: a child at x
            // 900, 50 wide, leaves a 942-wide parent.
            EXPECT_TRUE(it.key()->rect().contains(r))
                << size.toStdString() << ": " << kids[i]->objectName().toStdString() << " leaves "
                << it.key()->objectName().toStdString();
            // Starting j at i + 1 compares each pair once. Rectangles that only abut, one ending
            // at x 99 and the next starting at 100, do not intersect.
            for (int j = i + 1; j < kids.size(); ++j)
                EXPECT_FALSE(r.intersects(kids[j]->geometry()))
                    << size.toStdString() << ": " << kids[i]->objectName().toStdString() << " overlaps "
                    << kids[j]->objectName().toStdString();
            // A caption fits when its text does (push buttons ask for a wider minimum than they need).
            int needed = 0;
            // Word-wrapped labels are left at 0 because they may break their text over lines; an
            // empty label also needs 0. A 60-pixel push-button caption needs a width of at least
            // 68.
            if (auto *label = qobject_cast<QLabel *>(kids[i]); label && !label->wordWrap())
                needed = label->text().isEmpty() ? 0 : label->sizeHint().width();
            else if (auto *button = qobject_cast<QPushButton *>(kids[i]))
                needed = button->fontMetrics().horizontalAdvance(button->text()) + 8;
            else if (qobject_cast<QAbstractButton *>(kids[i]))
                needed = kids[i]->sizeHint().width();
            // Widgets that are neither labels nor buttons keep needed at 0, so only captions are
            // checked for width.
            EXPECT_LE(needed, r.width()) << size.toStdString() << ": caption of " << kids[i]->objectName().toStdString()
                                         << " is cut";
        }
    }
}

using Layout = AppFixture;

// The first size equals the minimum that SmallerThanTheMinimumSnapsBack enforces; 1400x1000 checks
// the stretched layout.
TEST_F(Layout, PagesAreCleanAtTheSmallestAndALargeSize) {
    MainWindow &w = start();
    for (QSize size : {QSize(1020, 730), QSize(1024, 768), QSize(1400, 1000)}) {
        w.resize(size);
        // Show every page and inner page once so that each gets its real size.
        for (int page = 0; page < kPageCount; ++page) {
            // A page hidden from the tab bar is made visible first so setCurrentIndex can show it.
            w.tabs()->setTabVisible(page, true);
            w.tabs()->setCurrentIndex(page);
            // Lets the pending show and resize events run so the page's geometry is final before
            // it is measured.
            QCoreApplication::processEvents();
            for (QTabWidget *inner : w.tabs()->currentWidget()->findChildren<QTabWidget *>())
                for (int i = 0; i < inner->count(); ++i) {
                    inner->setTabVisible(i, true);
                    inner->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                }
        }
        // The size string, e.g. "1024x768", prefixes each failure message so a broken control can
        // be traced to its window size.
        expect_clean_pages(w, QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    }
}

TEST_F(Layout, SmallerThanTheMinimumSnapsBack) {
    MainWindow &w = start();
    // A size below 1020x730 is asked for; the checks only require the frame to be at least that
    // minimum afterwards.
    w.resize(900, 600);
    QCoreApplication::processEvents();
    EXPECT_GE(w.frameGeometry().width(), 1020);
    EXPECT_GE(w.frameGeometry().height(), 730);
}

TEST_F(Layout, WidenedTreePanelMovesOnlyTreesAndToggle) {
    MainWindow &w = start();
    w.resize(1024, 768);
    // Taken before widening so the test can prove the pages do not move while the tree covers
    // them.
    const QRect browser = control<QTextBrowser>(w, u"工具超文本浏览框"_s)->geometry();
    w.on_tree_panel_toggle_clicked();
    EXPECT_TRUE(w.tree_panel_widened());
    // At 1024 wide the widened tree is 1010 pixels wide and the toggle sits at x 1008, two pixels
    // further left than the tree's right edge.
    EXPECT_EQ(control<nexalia::people::PersonTreeWidget>(w, u"树型框1"_s)->width(), 1024 - 14);
    EXPECT_EQ(control<QToolButton>(w, u"开合按钮"_s)->x(), 1024 - 16);
    // Resizing while widened keeps the tree tied to the window, 1186 by 798 here, while the pages
    // stay where they were.
    w.resize(1200, 900);
    EXPECT_EQ(control<nexalia::people::PersonTreeWidget>(w, u"树型框1"_s)->width(), 1200 - 14);
    EXPECT_EQ(control<nexalia::people::PersonTreeWidget>(w, u"树型框1"_s)->height(), 900 - 102);
    EXPECT_EQ(control<QTextBrowser>(w, u"工具超文本浏览框"_s)->geometry(), browser); // pages wait
    // Widened, the tree is what a click over the pages reaches; the toggle stays on top of it.
    auto on_top = [&w](const QPoint &p) {
        // childAt returns the deepest widget under the point. The loop climbs parents until it
        // reaches the tree, the tab control or the toggle, and returns null if it reaches none of
        // them.
        QWidget *hit = w.childAt(p);
        while (hit && hit != control<nexalia::people::PersonTreeWidget>(w, u"树型框1"_s) && hit != w.tabs()
               && hit != control<QToolButton>(w, u"开合按钮"_s))
            hit = hit->parentWidget();
        return hit;
    };
    const QPoint over_pages = w.tabs()->geometry().center();
    EXPECT_EQ(on_top(over_pages), control<nexalia::people::PersonTreeWidget>(w, u"树型框1"_s));
    EXPECT_EQ(on_top(control<QToolButton>(w, u"开合按钮"_s)->geometry().center()),
              control<QToolButton>(w, u"开合按钮"_s));
    // Narrowing again hands the area back to the tab control and relays the pages for the current
    // 1200x900 size.
    w.on_tree_panel_toggle_clicked();
    EXPECT_EQ(on_top(over_pages), w.tabs());
    EXPECT_EQ(control<nexalia::people::PersonTreeWidget>(w, u"树型框1"_s)->width(), 236);
    EXPECT_EQ(control<QToolButton>(w, u"开合按钮"_s)->x(), 243);
    // At 1200x900 the browser is 1200 - 258 - 60 = 882 wide and 900 - 102 - 110 = 688 high.
    EXPECT_EQ(control<QTextBrowser>(w, u"工具超文本浏览框"_s)->geometry(),
              QRect(30, 66, 1200 - 258 - 60, 900 - 102 - 110));
    EXPECT_EQ(w.tabs()->geometry(), QRect(250, 78, 1200 - 258, 900 - 102));
}

TEST_F(Layout, EachPagePlacesItsControlsByItsFormulas) {
    MainWindow &w = start();
    w.resize(1200, 900);
    QCoreApplication::processEvents();
    // At 1200x900 these give W = 942 and H = 798, the tab control's own size asserted in the
    // previous test.
    const int W = 1200 - 258, H = 900 - 102; // the tab control
    auto at = [&w](const QString &name) { return control<QWidget>(w, name)->geometry(); };
    // With W = 942 and H = 798 this is (364, 736), and 取消5 lies 132 pixels to its right.
    EXPECT_EQ(at(u"开始修改3"_s).topLeft(), QPoint(W / 2 - 107, H - 62));
    EXPECT_EQ(at(u"取消5"_s).topLeft(), QPoint(W / 2 + 25, H - 62));
    EXPECT_EQ(at(u"导出EXCEL按钮"_s).topLeft(), QPoint(W / 2 + 25, H - 62));
    EXPECT_EQ(at(u"底色标签4"_s), QRect(0, 0, W - 2, H - 26));
    EXPECT_EQ(at(u"常规备注编辑框"_s).size(), QSize(W - 64, H - 499));
    EXPECT_EQ(at(u"头像图片框"_s).x(), W - 216);
    EXPECT_EQ(at(u"头像操作按钮"_s).x(), W - 156);
    EXPECT_EQ(at(u"导出项目选择列表框"_s), QRect(32, 64 - 24, W - 64, H - 116)); // page coordinates: below the tab bar
    EXPECT_EQ(at(u"网讯编辑框2"_s).x(), W - 416 + 64);
    // Integer division truncates: (798 - 248) * 5 / 8 = 343, and the picture table below gets 550
    // * 3 / 8 = 206, one pixel short of 550 together.
    EXPECT_EQ(at(u"资料高表"_s), QRect(50, 40, W - 100, (H - 248) * 5 / 8));
    EXPECT_EQ(at(u"图片高表"_s).height(), (H - 248) * 3 / 8);
    // (798 - 336) / 2 + 56 = 231 + 56 = 287.
    EXPECT_EQ(at(u"订单详情超级列表框"_s).y(), (H - 336) / 2 + 56);
    EXPECT_EQ(at(u"默认分组外形框"_s).width(), W - 79);
    // With W = 942 and H = 798 the button's top-left is (762, 680).
    EXPECT_EQ(at(u"清空搜索按钮"_s).topLeft(), QPoint(W - 180, H - 118));
}

} // namespace
} // namespace nexalia::app::testing

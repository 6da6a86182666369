// Opening a library through the main window on a disk with no room for its
// re-sort: it opens as it lies, says so, and its tree shows in tree order.
#include "person_library_fixture.h"

#include "fault_vfs.h"
#include "people/library_files.h"

#include <QScopeGuard>

namespace nexalia::app::testing {
namespace {

using db::testing::Fault;
using db::testing::FaultVfs;

TEST_F(PersonLibraryFixture, OutOfTreeOrderOnAFullDiskTheLibraryOpensWithANotice) {
    // 我; 朋友 with 张三; 同事; the records out of tree order.
    make({{u"我", 0, -1, 1}, {u"张三", 2, 1, 4}, {u"同事", 3, 0, 3, 4}, {u"朋友", 1, 0, 2, 4}}, {});
    start();
    FaultVfs::install();
    const auto disarm = qScopeGuard([] { FaultVfs::disarm(); });
    FaultVfs::arm(Fault::DiskFull, 1); // not one write fits
    open();
    FaultVfs::disarm();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, library::unsorted_notice_text(file));
    EXPECT_EQ(messages[0].title, u"提示"_s);
    people::PersonTreeWidget *tree = window->tree1();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), u"朋友"_s);
    ASSERT_EQ(root->child(0)->childCount(), 1);
    EXPECT_EQ(root->child(0)->child(0)->text(0), u"张三"_s);
    EXPECT_EQ(root->child(1)->text(0), u"同事"_s);
    click(2);
    EXPECT_EQ(app_state().current_record_id, 4);
    EXPECT_EQ(window->status_part(0)->text(), u" 当前资料人物路径：我\\朋友\\张三"_s);
}

} // namespace
} // namespace nexalia::app::testing

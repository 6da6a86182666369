/*
 * Checks the read-side queries on libraries built by TreeFixture: the backslash path of a node,
 * where a subtree ends, ancestor tests, the next free number, the last position, the node list for
 * the tree view and resorting the file. It also covers an empty library, top-level nodes after the
 * first, and parent links that form a cycle or name no record, where each walk must still end.
 */
#include "tree_fixture.h"

using namespace nexalia;
using namespace nexalia::people;
using namespace nexalia::people::testing;
using namespace Qt::StringLiterals;

using TreeStore = TreeFixture;

TEST_F(TreeStore, PathsSubtreesAndAncestorsOfTheExampleTree) {
    build(kExampleTree);
    // The labels from the top-level ancestor down are joined with backslashes.
    EXPECT_EQ(tree_item_path(engine, 3), u"我\\朋友\\张三"_s);
    EXPECT_EQ(engine.read(field::kLabel).toString(), u"我"_s); // left on the top-level ancestor
    EXPECT_EQ(tree_item_path(engine, 0), u"我"_s);

    // subtree_end_index gives the last position in a node's subtree, and a node without children
    // ends at itself. For example, 1 ends at 1, 2 (朋友, with 张三) ends at 3, and 0 ends at 4.
    const struct { int n, end; } ends[] = {{0, 4}, {1, 1}, {2, 3}, {3, 3}, {4, 4}};
    for (const auto &e : ends)
        EXPECT_EQ(subtree_end_index(engine, e.n), e.end) << e.n;

    const struct {
        int a, b;
        bool ancestor;
    } pairs[] = {
        {0, 3, true}, {2, 3, true}, {1, 3, false}, {3, 3, false}, {3, 0, false}, {0, -1, false}, {0, 4, true},
    };
    for (const auto &p : pairs)
        EXPECT_EQ(is_ancestor_item(engine, p.a, p.b), p.ancestor) << p.a << " of " << p.b;

    // The largest number is 5, so the next one is 6.
    EXPECT_EQ(next_item_number(engine), 6);
    EXPECT_EQ(last_position(engine), 4);
}

TEST_F(TreeStore, EmptyLibrary) {
    build({});
    EXPECT_EQ(next_item_number(engine), 1);
    // With no records, the last position is -1.
    EXPECT_EQ(last_position(engine), -1);
    EXPECT_TRUE(load_tree_nodes(engine).isEmpty());
    EXPECT_EQ(tree_item_path(engine, 0), QString());
}

TEST_F(TreeStore, SubtreeOfTheLastTopLevelNodeEndsTheFile) {
    build({{u"我", 0, -1, 1, 0},
           {u"亲人", 1, 0, 2, 4},
           {u"第二", 2, -1, 3, 4},
           {u"甲", 3, 2, 4, 0},
           {u"乙", 4, 3, 5, 0}});
    // The first top-level subtree stops before the next top-level node 第二 at 2, while the last one
    // runs to the end of the file.
    EXPECT_EQ(subtree_end_index(engine, 0), 1);
    EXPECT_EQ(subtree_end_index(engine, 2), 4);
}

TEST_F(TreeStore, TreeNodesFollowRecordOrderWithParentsFromTheAncestorStack) {
    build({{u"我", 0, -1, 1, 0},
           {u"亲人", 1, 0, 2, 4},
           {u"朋友", 2, 0, 3, 6},
           {u"张三", 3, 2, 4, 0},
           {u"第二", 4, -1, 5, 4},
           {u"第三", 5, -1, 6, 4},
           {u"孤儿", 6, 9, 7, 0}});
    // Opens 朋友 at 2 and 第三 at 5, to compare with the flags of the records left alone.
    go_to_position(engine, 2);
    engine.write(field::kExpanded, true);
    go_to_position(engine, 5);
    engine.write(field::kExpanded, true);
    const QList<TreeNode> nodes = load_tree_nodes(engine);
    ASSERT_EQ(nodes.size(), 7);
    const struct {
        int parent;
        bool expanded;
        int image;
    } expected[] = {
        {-1, true, 0}, // item 0 is always expanded
        {0, false, 4}, {0, true, 6},
        {2, false, 0}, {-1, false, 4}, // a second top-level node only when its flag says so
        {-1, true, 4}, {-1, false, 0}, // a parent that names no record: the parent of the record before
    };
    for (int i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nodes[i].position, i);
        EXPECT_EQ(nodes[i].parent, expected[i].parent);
        EXPECT_EQ(nodes[i].expanded, expected[i].expanded);
        EXPECT_EQ(nodes[i].image, expected[i].image);
        EXPECT_EQ(nodes[i].selected_image, expected[i].image + 1);
    }
    EXPECT_EQ(nodes[3].label, u"张三"_s);
}

TEST_F(TreeStore, ResortPutsRecordsInPositionOrderAndKeepsTheirValues) {
    // 同事 has position 3 but is stored second in the file.
    build({{u"我", 0, -1, 1, 0}, {u"同事", 3, 0, 5, 4}, {u"亲人", 1, 0, 2, 4}, {u"张三", 2, 1, 4, 0}});
    ASSERT_TRUE(go_to_position(engine, 2));
    // A value written before the resort must move along with its record.
    engine.write(u"姓名"_s, u"张三丰"_s);
    ASSERT_TRUE(resort_library_file(engine));
    EXPECT_EQ(tree(), u"我/0/-1/1 亲人/1/0/2 张三/2/1/4 同事/3/0/5"_s);
    engine.go_to(3);
    EXPECT_EQ(engine.read(u"姓名"_s).toString(), u"张三丰"_s);
    // The parent link of 张三 still points at 亲人, now at 1.
    EXPECT_EQ(load_tree_nodes(engine)[2].parent, 1);
}

TEST_F(TreeStore, ParentCycleDoesNotHangTheWalks) {
    // 甲 and 乙 name each other as parents; 丙 hangs below them.
    build({{u"我", 0, -1, 1, 0}, {u"甲", 1, 2, 2, 4}, {u"乙", 2, 1, 3, 4}, {u"丙", 3, 2, 4, 0}});
    // The walk from 丙 goes through 乙 and 甲 and ends despite the cycle.
    const QString path = tree_item_path(engine, 3);
    EXPECT_TRUE(path.endsWith(u"丙"_s));
    // 1 is reached from 3 through 2, but 0 is not reached on this walk.
    EXPECT_FALSE(is_ancestor_item(engine, 0, 3));
    EXPECT_TRUE(is_ancestor_item(engine, 1, 3));
    // Only the nodes met on the walk, 2 and 1, are marked; 0 stays closed.
    mark_ancestors_expanded(engine, 3);
    EXPECT_TRUE(at(1, field::kExpanded).toBool());
    EXPECT_FALSE(at(0, field::kExpanded).toBool());
    // A parent that no record holds ends the walk.
    build({{u"我", 0, -1, 1, 0}, {u"甲", 1, 7, 2, 0}});
    // Parent 7 names no record, so the path is 甲 alone.
    EXPECT_EQ(tree_item_path(engine, 1), u"甲"_s);
    EXPECT_FALSE(is_ancestor_item(engine, 0, 1));
}

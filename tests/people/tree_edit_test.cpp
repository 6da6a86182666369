/*
 * Exercises the structural tree edits on a library built by TreeFixture: adding, renaming, common
 * groups, expanding, gender, copy, cut, paste and delete. Each result is read through tree(),
 * which lists label, position, parent and number of every record in file order, so one string
 * shows both shifted positions and rewritten parent links. The clipboard's records sit in the temp
 * database opened in SetUp, and counting them shows whether a paste keeps or empties it. Later
 * tests reopen the file, read it with sqlite directly, or kill a forked process to see what
 * reached disk.
 */
#include "tree_fixture.h"

#include "people/library_files.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>

#include <array>
#include <functional>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace nexalia;
using namespace nexalia::people;
using namespace nexalia::people::testing;
using namespace Qt::StringLiterals;

using TreeEdit = TreeFixture;

namespace {

// Counts the records in the temp database that holds the clipboard; for example, copying 朋友 with
// 张三 gives 2.
int clipboard_size(db::Engine &engine) { return engine.database(library::kTempAlias)->record_count(); }

} // namespace

TEST_F(TreeEdit, AddingANodeShiftsLaterPositionsAndParents) {
    const struct {
        int parent;
        NodeKind kind;
        const char16_t *expected;
    } cases[] = {
        // a child of a group in the middle: the later nodes move down by one
        {2, NodeKind::Male, u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 新/4/2/6 同事/5/0/5"},
        // a child of 亲人: every parent link at or past the new position grows
        {1, NodeKind::Female, u"我/0/-1/1 亲人/1/0/2 新/2/1/6 朋友/3/0/3 张三/4/3/4 同事/5/0/5"},
        // a child of 我 (a sibling of 亲人): after the last sibling's subtree
        {0, NodeKind::Group, u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 同事/4/0/5 新/5/0/6"},
        // a child of a person
        {3, NodeKind::Male, u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 新/4/3/6 同事/5/0/5"},
        // a new top-level node
        {-1, NodeKind::Group, u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 同事/4/0/5 新/5/-1/6"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.parent);
        build(kExampleTree);
        // new_item_position gives the place right after the parent's whole subtree. For parent 2
        // (朋友, with 张三 at 3) that is 4, so 同事 moves from 4 to 5.
        const int position = new_item_position(engine, c.parent);
        // The new record gets number 6, one above the largest number in the example tree, which is
        // 5.
        EXPECT_EQ(create_item_record(engine, u"新"_s, position, c.parent, image_of(c.kind)), 6);
        EXPECT_EQ(tree(), QString::fromUtf16(c.expected));
        const int image = image_of(c.kind);
        EXPECT_EQ(at(position, field::kImage).toInt(), image);
        // The selected image is always the image plus one, here and in the later checks.
        EXPECT_EQ(at(position, field::kSelectedImage).toInt(), image + 1);
        // Gender follows the kind: 1 for male, 2 for female and 0 for a group.
        EXPECT_EQ(at(position, field::kGender).toInt(), c.kind == NodeKind::Male     ? 1
                                                        : c.kind == NodeKind::Female ? 2
                                                                                     : 0);
        EXPECT_FALSE(at(position, field::kExpanded).toBool());
    }
}

TEST_F(TreeEdit, FirstNodeOfAnEmptyLibraryAndMisplacedNodes) {
    build({});
    // In an empty library, the first node goes to position 0 and gets number 1.
    EXPECT_EQ(new_item_position(engine, -1), 0);
    EXPECT_EQ(create_item_record(engine, u"甲"_s, 0, -1, kMaleImage), 1);
    EXPECT_EQ(tree(), u"甲/0/-1/1"_s);

    // A position other than the one after the parent's subtree, or a parent
    // that no record holds, writes nothing.
    build(kExampleTree);
    // Position 3 lies inside 朋友's subtree rather than right after it (4), so the call returns 0.
    EXPECT_EQ(create_item_record(engine, u"新"_s, 3, 2, kMaleImage), 0);
    // Parent 9 names no record.
    EXPECT_EQ(create_item_record(engine, u"新"_s, 5, 9, kMaleImage), 0);
    EXPECT_EQ(tree(), u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 同事/4/0/5"_s);
}

TEST_F(TreeEdit, NewLabelsLoseTheirBlanks) {
    EXPECT_EQ(new_item_label(u"张 三"_s), u"张三"_s);
    // Both ASCII spaces and full-width spaces are removed.
    EXPECT_EQ(new_item_label(u"　张　三 "_s), u"张三"_s);
    // A label left empty after the blanks are removed becomes 未命名.
    EXPECT_EQ(new_item_label(u"   "_s), u"未命名"_s);
    EXPECT_EQ(new_item_label(QString()), u"未命名"_s);
}

TEST_F(TreeEdit, RenamingAPersonRenamesEveryCopyAndAGroupOnlyItself) {
    build({{u"我", 0, -1, 1, 0},
           {u"亲人", 1, 0, 2, 4},
           {u"张三", 2, 1, 4, 0},
           {u"亲人", 3, 0, 2, 4},
           {u"张三", 4, 3, 4, 2},
           {u"同事", 5, 0, 5, 4},
           {u"张三", 6, 5, 4, 0}});
    // The 张三 at position 4 shares number 4 with the records at 2 and 6, so all three are renamed
    // and their positions returned. The stored label keeps the typed blank.
    RenameResult r = rename_item(engine, 4, u"张 三丰"_s, u"张三"_s);
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.positions, (QList<int>{2, 4, 6}));
    EXPECT_EQ(tree(), u"我/0/-1/1 亲人/1/0/2 张 三丰/2/1/4 亲人/3/0/2 张 三丰/4/3/4 同事/5/0/5 张 三丰/6/5/4"_s);

    // The 亲人 records at 1 and 3 share number 2, but groups are renamed one by one, so only
    // position 3 changes.
    r = rename_item(engine, 3, u"家人"_s, u"亲人"_s);
    EXPECT_EQ(r.positions, QList<int>{3});
    EXPECT_EQ(at(1, field::kLabel).toString(), u"亲人"_s);
    EXPECT_EQ(at(3, field::kLabel).toString(), u"家人"_s);

    // Empty, or the present label once the blanks are gone: nothing is written.
    for (const QString &typed : {u"  "_s, u"家 人"_s}) {
        r = rename_item(engine, 3, typed, u"家人"_s);
        EXPECT_FALSE(r.accepted);
        EXPECT_TRUE(r.positions.isEmpty());
    }
    EXPECT_EQ(at(3, field::kLabel).toString(), u"家人"_s);
}

TEST_F(TreeEdit, CommonGroupsGoAfterTheSubtreeWithConsecutiveNumbers) {
    const struct {
        const char16_t *setting;
        const char16_t *expected;
    } cases[] = {
        {u"", u"我/0/-1/1 亲人/1/0/2 亲人/2/1/6 朋友/3/1/7 同事/4/1/8 朋友/5/0/3 张三/6/5/4 同事/7/0/5"},
        {u"同学、球友", u"我/0/-1/1 亲人/1/0/2 同学/2/1/6 球友/3/1/7 朋友/4/0/3 张三/5/4/4 同事/6/0/5"},
        {u"老乡会", u"我/0/-1/1 亲人/1/0/2 老乡会/2/1/6 朋友/3/0/3 张三/4/3/4 同事/5/0/5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.setting).toStdString());
        build(kExampleTree);
        // Inserts the groups right after position 1 as its children, numbered on from 6. An empty
        // setting gives 亲人, 朋友 and 同事, and a list split by 、 gives one group per name.
        ASSERT_TRUE(insert_common_groups(engine, 1, QString::fromUtf16(c.setting)));
        EXPECT_EQ(tree(), QString::fromUtf16(c.expected));
        // The first inserted group is at 2, with the closed-group picture.
        EXPECT_EQ(at(2, field::kImage).toInt(), kClosedGroupImage);
        EXPECT_EQ(at(2, field::kSelectedImage).toInt(), kClosedGroupImage + 1);
        // The target and its ancestor are marked expanded so that the new groups show; the new
        // group itself stays closed.
        EXPECT_TRUE(at(1, field::kExpanded).toBool());
        EXPECT_TRUE(at(0, field::kExpanded).toBool());
        EXPECT_FALSE(at(2, field::kExpanded).toBool());
    }
}

TEST_F(TreeEdit, ExpandingAndGender) {
    build({{u"我", 0, -1, 1, 0},
           {u"亲人", 1, 0, 2, 4},
           {u"张三", 2, 1, 4, 0},
           {u"朋友", 3, 0, 3, 4},
           {u"张三", 4, 3, 4, 0}});
    // set_item_expanded returns the node's new image: the open-group image when expanded, the
    // closed one when collapsed.
    EXPECT_EQ(set_item_expanded(engine, 1, true), kOpenGroupImage);
    EXPECT_EQ(at(1, field::kSelectedImage).toInt(), kOpenGroupImage + 1);
    EXPECT_TRUE(at(1, field::kExpanded).toBool());
    EXPECT_EQ(set_item_expanded(engine, 1, false), kClosedGroupImage);
    EXPECT_FALSE(at(1, field::kExpanded).toBool());
    EXPECT_EQ(set_item_expanded(engine, 2, true), kMaleImage); // persons keep their picture
    // A position that holds no record gives -1.
    EXPECT_EQ(set_item_expanded(engine, 9, true), -1);

    // Both records with number 4, at positions 2 and 4, take the gender and the female picture,
    // and their positions are returned.
    EXPECT_EQ(set_person_gender(engine, 4, 2), (QList<int>{2, 4}));
    for (int p : {2, 4}) {
        EXPECT_EQ(at(p, field::kGender).toInt(), 2);
        EXPECT_EQ(at(p, field::kImage).toInt(), kFemaleImage);
        EXPECT_EQ(at(p, field::kSelectedImage).toInt(), kFemaleImage + 1);
    }
    EXPECT_TRUE(set_person_gender(engine, 1, 1).isEmpty()); // a group has no gender
    EXPECT_EQ(at(1, field::kImage).toInt(), kClosedGroupImage);
}

TEST_F(TreeEdit, PastingTheCopiedSubtreeOfFriends) {
    const struct {
        int n;
        PastePlace place;
        const char16_t *expected;
        QList<int> expanded;
    } cases[] = {
        {4, PastePlace::Before, u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 朋友/4/0/3 张三/5/4/4 同事/6/0/5", {}},
        {1, PastePlace::After, u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 朋友/4/0/3 张三/5/4/4 同事/6/0/5", {0, 1}},
        {1,
         PastePlace::AsChild,
         u"我/0/-1/1 亲人/1/0/2 朋友/2/1/3 张三/3/2/4 朋友/4/0/3 张三/5/4/4 同事/6/0/5",
         {0, 1}},
        {3,
         PastePlace::AsChild,
         u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 朋友/4/3/3 张三/5/4/4 同事/6/0/5",
         {0, 2, 3}},
        // after a subtree that ends the file: nothing moves
        {4, PastePlace::After, u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 同事/4/0/5 朋友/5/0/3 张三/6/5/4", {0, 4}},
        // before the first node: the pasted root becomes the first top-level node
        {0, PastePlace::Before, u"朋友/0/-1/3 张三/1/0/4 我/2/-1/1 亲人/3/2/2 朋友/4/2/3 张三/5/4/4 同事/6/2/5", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        build(kExampleTree);
        // The clipboard is a fixture member, so it is reset for each case.
        clipboard = {};
        // Copies 朋友 (at 2) together with 张三 (at 3): two records, not marked as a cut.
        ASSERT_TRUE(copy_subtree_to_clipboard(engine, clipboard, 2));
        EXPECT_FALSE(clipboard.cut);
        // The pasted records keep their numbers 3 and 4, since a copy within one library is the
        // same person again.
        ASSERT_TRUE(paste_subtree(engine, clipboard, c.n, c.place));
        EXPECT_EQ(tree(), QString::fromUtf16(c.expected));
        // After and AsChild leave the target n and its ancestors expanded; Before expands nothing,
        // as the cases list.
        for (int p = 0; p < engine.record_count(); ++p)
            EXPECT_EQ(at(p, field::kExpanded).toBool(), c.expanded.contains(p)) << p;
        EXPECT_EQ(clipboard_size(engine), 2); // a copy stays for further pastes
    }
}

TEST_F(TreeEdit, CopyPastedTwiceGivesThreeRecordsOfOnePerson) {
    build(kExampleTree);
    ASSERT_TRUE(copy_subtree_to_clipboard(engine, clipboard, 3));
    // Both pastes keep 张三's number 4, so the three records are one person and a rename reaches all
    // of them.
    ASSERT_TRUE(paste_subtree(engine, clipboard, 4, PastePlace::AsChild));
    ASSERT_TRUE(paste_subtree(engine, clipboard, 1, PastePlace::AsChild));
    EXPECT_EQ(tree(), u"我/0/-1/1 亲人/1/0/2 张三/2/1/4 朋友/3/0/3 张三/4/3/4 同事/5/0/5 张三/6/5/4"_s);
    EXPECT_EQ(rename_item(engine, 6, u"张三丰"_s, u"张三"_s).positions, (QList<int>{2, 4, 6}));
}

TEST_F(TreeEdit, CutTakesNothingOutAndThePasteMovesTheSubtree) {
    const struct {
        int cut, n;
        PastePlace place;
        const char16_t *expected;
        int n_after;
    } cases[] = {
        // a place after the cut subtree moves up by its size
        {2, 4, PastePlace::AsChild, u"我/0/-1/1 亲人/1/0/2 同事/2/0/5 朋友/3/2/3 张三/4/3/4", 2},
        {4, 1, PastePlace::Before, u"我/0/-1/1 同事/1/0/5 亲人/2/0/2 朋友/3/0/3 张三/4/3/4", 2}, // n moved down
        {3, 1, PastePlace::AsChild, u"我/0/-1/1 亲人/1/0/2 张三/2/1/4 朋友/3/0/3 同事/4/0/5", 1},
        {1, 4, PastePlace::After, u"我/0/-1/1 朋友/1/0/3 张三/2/1/4 同事/3/0/5 亲人/4/0/2", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cut);
        build(kExampleTree);
        clipboard = {};
        // A cut only marks the clipboard; the library stays as it was until the paste.
        ASSERT_TRUE(cut_subtree(engine, clipboard, c.cut));
        EXPECT_TRUE(clipboard.cut);
        EXPECT_EQ(tree(), u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 同事/4/0/5"_s); // nobody left yet
        int n_after = -1;
        // n_after reports where node n ends up. Cutting the two records of 朋友 and pasting under 同事
        // at 4 leaves 同事 at 2; pasting before n, as in the second case, pushes n down by the
        // subtree's size.
        ASSERT_TRUE(paste_subtree(engine, clipboard, c.n, c.place, &n_after));
        EXPECT_EQ(tree(), QString::fromUtf16(c.expected));
        EXPECT_EQ(n_after, c.n_after);
        EXPECT_FALSE(clipboard.cut);
        EXPECT_EQ(clipboard_size(engine), 0); // a cut clipboard is emptied
    }
    // The emptied clipboard pastes nothing.
    ASSERT_TRUE(paste_subtree(engine, clipboard, 0, PastePlace::Before));
    EXPECT_EQ(tree(), u"我/0/-1/1 朋友/1/0/3 张三/2/1/4 同事/3/0/5 亲人/4/0/2"_s);
}

TEST_F(TreeEdit, AMoveTakesTheSubtreeAsItStandsAtThePaste) {
    build(kExampleTree);
    ASSERT_TRUE(cut_subtree(engine, clipboard, 2));
    // The rename at 3 changes the record that was cut; the paste below shows that it carries the
    // new label.
    ASSERT_TRUE(rename_item(engine, 3, u"张三丰"_s, u"张三"_s).accepted); // edited after the cut
    ASSERT_TRUE(paste_subtree(engine, clipboard, 0, PastePlace::Before));
    EXPECT_EQ(tree(), u"朋友/0/-1/3 张三丰/1/0/4 我/2/-1/1 亲人/3/2/2 同事/4/2/5"_s);

    // Into itself: refused, nothing written, still cut.
    build(kExampleTree);
    ASSERT_TRUE(cut_subtree(engine, clipboard, 2));
    for (PastePlace place : {PastePlace::Before, PastePlace::After, PastePlace::AsChild}) {
        // Every place at the cut root 2 or below it at 3 would put the subtree inside itself, so
        // the paste fails.
        EXPECT_FALSE(paste_subtree(engine, clipboard, 3, place));
        EXPECT_FALSE(paste_subtree(engine, clipboard, 2, place));
    }
    EXPECT_EQ(tree(), u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 同事/4/0/5"_s);
    EXPECT_TRUE(clipboard.cut);
}

TEST_F(TreeEdit, ACutWhoseSubtreeMovedOrWentIsPastedAsACopy) {
    // A node added in front of the cut subtree moves it: the paste copies and removes nothing.
    build(kExampleTree);
    ASSERT_TRUE(cut_subtree(engine, clipboard, 2));
    // The new child of 亲人 goes to 2 and pushes the cut 朋友 from 2 to 3.
    ASSERT_NE(create_item_record(engine, u"新"_s, new_item_position(engine, 1), 1, kMaleImage), 0);
    ASSERT_TRUE(paste_subtree(engine, clipboard, 5, PastePlace::AsChild));
    // The cut subtree is left where it is, and a copy with the same numbers 3 and 4 lands under
    // 同事.
    EXPECT_EQ(tree(), u"我/0/-1/1 亲人/1/0/2 新/2/1/6 朋友/3/0/3 张三/4/3/4 同事/5/0/5 朋友/6/5/3 张三/7/6/4"_s);
    EXPECT_FALSE(clipboard.cut);

    // Opened in another library, a cut clipboard is a copy: the first library keeps everyone.
    build(kExampleTree, u"甲.edb"_s);
    ASSERT_TRUE(cut_subtree(engine, clipboard, 2));
    build({{u"我", 0, -1, 1, 0}}, u"乙.edb"_s);
    // 乙.edb is a different library, so the cut clipboard is pasted as a copy.
    ASSERT_TRUE(paste_subtree(engine, clipboard, 0, PastePlace::AsChild));
    // New numbers there start above the clipboard's numbers (up to 4).
    EXPECT_EQ(tree(), u"我/0/-1/1 朋友/1/0/5 张三/2/1/6"_s);
    engine.close(library::kLibraryAlias);
    ASSERT_TRUE(engine.open(path(u"甲.edb"_s), library::kLibraryAlias));
    // Reopening 甲.edb shows that all five records are still there.
    EXPECT_EQ(tree(), u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 同事/4/0/5"_s);
}

TEST_F(TreeEdit, AProcessKilledBetweenCutAndPasteLosesNobody) {
    build(kExampleTree);
    const QString file = engine.database(library::kLibraryAlias)->path();
    // Closes every database so that the child can open the file exclusively.
    engine.close_all();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child uses its own engine and clipboard file. It opens the library exclusively, cuts 朋友
    // and then kills itself with SIGKILL, so nothing more runs before it ends.
    if (child == 0) {
        db::Engine e;
        TreeClipboard c;
        const QString temp = library::temp_library_path(dir.path());
        const bool ready = library::create_library_file(e, temp) && e.open(temp, library::kTempAlias)
                           && e.open(file, library::kLibraryAlias, db::kExclusive) && cut_subtree(e, c, 2);
        if (ready)
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not get to its cut";
    // Reopened, the file still holds all five records.
    ASSERT_TRUE(engine.open(file, library::kLibraryAlias, db::kExclusive));
    EXPECT_EQ(tree(), u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 同事/4/0/5"_s);
}

TEST_F(TreeEdit, NewNumbersAvoidTheNumbersInTheClipboard) {
    // Copied, then the original deleted: the copy's number stays taken.
    build(kExampleTree);
    ASSERT_TRUE(copy_subtree_to_clipboard(engine, clipboard, 4)); // 同事, number 5, the largest
    // 同事 has no children, so deleting it removes only number 5.
    ASSERT_TRUE(delete_subtree(engine, 4, 0).deleted);
    // Number 5 is gone from the library but is still held by the clipboard, so the next number is
    // 6, not 5.
    EXPECT_EQ(next_item_number(engine), 6);
    const int added = create_item_record(engine, u"新"_s, new_item_position(engine, 0), 0, kMaleImage);
    EXPECT_EQ(added, 6);
    ASSERT_TRUE(paste_subtree(engine, clipboard, 1, PastePlace::Before));
    // The pasted 同事 keeps number 5 next to the new number 6.
    EXPECT_EQ(tree(), u"我/0/-1/1 同事/1/0/5 亲人/2/0/2 朋友/3/0/3 张三/4/3/4 新/5/0/6"_s);
}

TEST_F(TreeEdit, TheRootIsNeitherCutNorDeleted) {
    build(kExampleTree);
    ASSERT_TRUE(copy_subtree_to_clipboard(engine, clipboard, 3));
    // Neither the delete nor the cut of position 0 is carried out.
    EXPECT_FALSE(delete_subtree(engine, 0, 0).deleted);
    EXPECT_FALSE(cut_subtree(engine, clipboard, 0));
    EXPECT_EQ(tree(), u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 同事/4/0/5"_s);
    EXPECT_FALSE(clipboard.cut);
    EXPECT_EQ(clipboard_size(engine), 1); // the refused cut left the clipboard alone

    // Another top-level node may go.
    build({{u"我", 0, -1, 1, 0}, {u"亲人", 1, 0, 2, 4}, {u"第二", 2, -1, 3, 4}, {u"甲", 3, 2, 4, 0}});
    // 第二 is a top-level node but not position 0, so it can be cut.
    EXPECT_TRUE(cut_subtree(engine, clipboard, 2));
}

TEST_F(TreeEdit, DeletingRenumbersAndChoosesTheNodeToShow) {
    // 朋友 is an open group.
    const QList<Node> nodes = {{u"我", 0, -1, 1, 0},
                               {u"亲人", 1, 0, 2, 4},
                               {u"朋友", 2, 0, 3, 6},
                               {u"张三", 3, 2, 4, 0},
                               {u"同事", 4, 0, 5, 4}};
    const struct {
        int n;
        const char16_t *expected;
        int show;
        bool person;
    } cases[] = {
        {1, u"我/0/-1/1 朋友/1/0/3 张三/2/1/4 同事/3/0/5", 1, false}, // the next sibling moves into the place
        {2, u"我/0/-1/1 亲人/1/0/2 同事/2/0/5", 2, false},
        {3, u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 同事/3/0/5", 2, true},  // the last child: its group is shown
        {4, u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4", 3, false}, // the last node of the file
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        build(nodes);
        // Opens 朋友 before each delete.
        go_to_position(engine, 2);
        engine.write(field::kExpanded, true);
        // The last argument, 4, matches 张三's number. shown_person_removed is true just when the
        // deleted subtree holds 张三, that is for n equal to 2 or 3.
        const DeleteResult r = delete_subtree(engine, c.n, 4);
        EXPECT_TRUE(r.deleted);
        EXPECT_EQ(tree(), QString::fromUtf16(c.expected));
        EXPECT_EQ(r.show_position, c.show);
        EXPECT_EQ(r.was_person, c.person);
        EXPECT_EQ(r.shown_person_removed, c.n == 2 || c.n == 3);
    }
    // Deleting a child of the open group marks the group closed.
    build(nodes);
    go_to_position(engine, 2);
    engine.write(field::kExpanded, true);
    delete_subtree(engine, 3, 0);
    EXPECT_EQ(at(2, field::kImage).toInt(), kClosedGroupImage);
    EXPECT_EQ(at(2, field::kSelectedImage).toInt(), kClosedGroupImage + 1);
    EXPECT_FALSE(at(2, field::kExpanded).toBool());
}

TEST_F(TreeEdit, ClipboardFromAnotherLibraryGetsNewNumbers) {
    // 朋友 holds two copies of 张三.
    build({{u"我", 0, -1, 1, 0},
           {u"朋友", 1, 0, 3, 4},
           {u"张三", 2, 1, 4, 0},
           {u"小组", 3, 1, 5, 4},
           {u"张三", 4, 3, 4, 0}},
          u"甲.edb"_s);
    // Copies 朋友's subtree: four records, with both 张三 records sharing number 4.
    ASSERT_TRUE(copy_subtree_to_clipboard(engine, clipboard, 1));
    build({{u"我", 0, -1, 1, 0}, {u"同学", 1, 0, 9, 4}}, u"乙.edb"_s);
    ASSERT_TRUE(paste_subtree(engine, clipboard, 1, PastePlace::AsChild));
    // In 乙 the records get numbers above its largest, 9: 10, 11 and 12. The two 张三 records still
    // share 11.
    EXPECT_EQ(tree(), u"我/0/-1/1 同学/1/0/9 朋友/2/1/10 张三/3/2/11 小组/4/2/12 张三/5/4/11"_s);
    // Once pasted here, the clipboard holds copies of this library's persons.
    ASSERT_TRUE(paste_subtree(engine, clipboard, 0, PastePlace::AsChild));
    // The second paste takes no new numbers, so the next number is still 13.
    EXPECT_EQ(next_item_number(engine), 13);

    // A new library created under the name of the first is another library too.
    build({{u"我", 0, -1, 1, 0}}, u"甲.edb"_s);
    ASSERT_TRUE(copy_subtree_to_clipboard(engine, clipboard, 0));
    build({{u"我", 0, -1, 1, 0}, {u"同学", 1, 0, 2, 4}}, u"甲.edb"_s);
    // The rebuilt 甲.edb counts as another library, so the pasted 我 gets the new number 3 rather
    // than keeping 1.
    ASSERT_TRUE(paste_subtree(engine, clipboard, 1, PastePlace::After));
    EXPECT_EQ(tree(), u"我/0/-1/1 同学/1/0/2 我/2/0/3"_s);
}

namespace {

// (_id, _order, 项目索引) of every record as another reader finds the file, in file order.
QList<std::array<qint64, 3>> file_keys(const QString &file) {
    // Opens a separate read-only connection, so it sees only what has reached the file.
    QList<std::array<qint64, 3>> rows;
    sqlite3 *conn = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    // Rows come in _order order, and the caller compares the third value, 项目索引, with each row's
    // index.
    sqlite3_prepare_v2(conn, "SELECT _id, _order, 项目索引 FROM records ORDER BY _order", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.append({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2)});
    sqlite3_finalize(st);
    sqlite3_close(conn);
    return rows;
}

} // namespace

// Every structural edit leaves the file in position order as memory shows
// it, without re-sorting it: each record that stays keeps its order key. A
// library whose keys follow one another (as older files' do) gets the same
// tree.
TEST_F(TreeEdit, StructuralEditsKeepTheFileInOrderWithoutRewritingIt) {
    const struct {
        const char *name;
        // The edit under test, returning whether it succeeded.
        std::function<bool(db::Engine &, TreeClipboard &)> edit;
        const char16_t *expected;
    } cases[] = {
        {"add", [](db::Engine &e, TreeClipboard &) { return create_item_record(e, u"新"_s, 2, 1, kMaleImage) > 0; },
         u"我/0/-1/1 亲人/1/0/2 新/2/1/6 朋友/3/0/3 张三/4/3/4 同事/5/0/5"},
        {"default groups", [](db::Engine &e, TreeClipboard &) { return insert_common_groups(e, 1, u"甲、乙"_s); },
         u"我/0/-1/1 亲人/1/0/2 甲/2/1/6 乙/3/1/7 朋友/4/0/3 张三/5/4/4 同事/6/0/5"},
        {"paste a copy",
         [](db::Engine &e, TreeClipboard &c) {
             return copy_subtree_to_clipboard(e, c, 2) && paste_subtree(e, c, 1, PastePlace::Before);
         },
         u"我/0/-1/1 朋友/1/0/3 张三/2/1/4 亲人/3/0/2 朋友/4/0/3 张三/5/4/4 同事/6/0/5"},
        {"move",
         [](db::Engine &e, TreeClipboard &c) {
             return cut_subtree(e, c, 2) && paste_subtree(e, c, 4, PastePlace::AsChild);
         },
         u"我/0/-1/1 亲人/1/0/2 同事/2/0/5 朋友/3/2/3 张三/4/3/4"},
        {"delete", [](db::Engine &e, TreeClipboard &) { return delete_subtree(e, 1, 0).deleted; },
         u"我/0/-1/1 朋友/1/0/3 张三/2/1/4 同事/3/0/5"},
    };
    for (const auto &c : cases) {
        // Each edit runs on the library as built and again after the order keys are rewritten to
        // 项目索引 + 1.
        for (bool consecutive_keys : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (consecutive_keys ? ", keys 1, 2, 3, ..." : ""));
            build(kExampleTree);
            const QString file = engine.database(library::kLibraryAlias)->path();
            if (consecutive_keys) {
                engine.close(library::kLibraryAlias);
                sqlite3 *conn = nullptr;
                ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &conn), SQLITE_OK);
                // Keys are first negated, so that while the second update assigns 项目索引 + 1 no new
                // value meets an old positive key.
                ASSERT_EQ(sqlite3_exec(conn,
                                       "UPDATE records SET _order = -_order; UPDATE records SET _order = 项目索引 + 1",
                                       nullptr, nullptr, nullptr),
                          SQLITE_OK);
                sqlite3_close(conn);
                // Reopened after being edited through a separate connection.
                ASSERT_EQ(library::open_library_file(engine, file, QString()), library::LibraryError::None);
            }
            // The library holds its file exclusively: it is read while closed.
            auto keys_now = [&] {
                engine.close(library::kLibraryAlias);
                const auto keys = file_keys(file);
                EXPECT_EQ(library::open_library_file(engine, file, QString()), library::LibraryError::None);
                return keys;
            };
            const auto before = keys_now();
            clipboard = {};
            ASSERT_TRUE(c.edit(engine, clipboard));
            EXPECT_EQ(tree(), QString::fromUtf16(c.expected));
            // Kept so that the tree can be compared with itself after the reopen below.
            const QString in_memory = tree();
            const auto after = keys_now();
            EXPECT_EQ(tree(), in_memory) << "opened again";
            // Reading the file back must find exactly as many rows as the engine holds.
            ASSERT_EQ(after.size(), engine.record_count());
            for (int i = 0; i < after.size(); ++i)
                EXPECT_EQ(after[i][2], i) << "file order";
            if (!consecutive_keys)
                for (const auto &old : before)
                    for (const auto &now : after)
                        if (now[0] == old[0]) {
                            // Records are matched by _id, and a record that survives must keep its
                            // _order value.
                            EXPECT_EQ(now[1], old[1]) << "record " << old[0] << " moved";
                        }
        }
    }
}

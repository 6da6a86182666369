#include "platform/selected_list.h"

#include <gtest/gtest.h>

namespace nexalia {
namespace {

SelectedList<int> list_of(QList<int> items, int selected) { return {std::move(items), selected}; }

TEST(SelectedList, SelectionsAfterAddReplaceRemoveAndMove) {
    SelectedList<int> list = list_of({10, 20, 30}, 2);
    list.append(40);
    EXPECT_EQ(list, list_of({10, 20, 30, 40}, 4));
    // Deleting any entry selects the first, not the neighbour.
    EXPECT_TRUE(list.remove_selected());
    EXPECT_EQ(list, list_of({10, 20, 30}, 1));
    list.selected = 0;
    EXPECT_FALSE(list.remove_selected());
    EXPECT_EQ(list.items.size(), 3);
    // A selection beyond the list removes nothing.
    list.selected = 7;
    EXPECT_TRUE(list.remove_selected());
    EXPECT_EQ(list, list_of({10, 20, 30}, 1));
    SelectedList<int> one = list_of({5}, 1);
    EXPECT_TRUE(one.remove_selected());
    EXPECT_EQ(one, list_of({}, 0));

    // Replace: an empty list gets the first entry; a stray selection writes nothing.
    SelectedList<int> empty;
    EXPECT_TRUE(empty.replace_selected(9));
    EXPECT_EQ(empty, list_of({9}, 1));
    list.selected = 4;
    EXPECT_FALSE(list.replace_selected(99));
    EXPECT_EQ(list.items, (QList<int>{10, 20, 30}));
    list.selected = 3;
    EXPECT_TRUE(list.replace_selected(99));
    EXPECT_EQ(list.items, (QList<int>{10, 20, 99}));
    EXPECT_EQ(*list.current(), 99);

    // Move: the source selects its first entry (or none), the target the moved one.
    SelectedList<int> from = list_of({1, 2}, 2), to = list_of({7}, 1);
    from.move_selected_to(to, 22);
    EXPECT_EQ(from, list_of({1}, 1));
    EXPECT_EQ(to, list_of({7, 22}, 2));
    from.move_selected_to(to, 11);
    EXPECT_EQ(from, list_of({}, 0));
    EXPECT_EQ(to.selected, 3);
    // From an empty list nothing is removed; the record still arrives.
    from.move_selected_to(to, 0);
    EXPECT_EQ(to, list_of({7, 22, 11, 0}, 4));
    EXPECT_EQ(from.current(), nullptr);
}

TEST(EditedList, WorkingCopyCommitsRestoresAndKnowsWhetherItChanged) {
    EditedList<int> l;
    l.load({1, 2, 3}, true);
    EXPECT_EQ(l.working, list_of({1, 2, 3}, 1));
    EXPECT_EQ(l.committed, l.working);
    l.working.selected = 3;
    EXPECT_FALSE(l.changed()) << "a selection alone is nothing to store";
    l.working.remove_selected();
    EXPECT_TRUE(l.changed());
    l.restore();
    EXPECT_EQ(l.working, list_of({1, 2, 3}, 1));
    l.working.append(4);
    l.commit();
    EXPECT_FALSE(l.changed());
    EXPECT_EQ(l.committed, list_of({1, 2, 3, 4}, 4));
    // The same person shown again keeps the selections; another starts on the first entry.
    l.load({1, 2, 3, 4}, false);
    EXPECT_EQ(l.working.selected, 4);
    l.load({8}, true);
    EXPECT_EQ(l.working, list_of({8}, 1));
    l.clear();
    EXPECT_EQ(l.working, list_of({}, 0));
    EXPECT_EQ(l.committed, list_of({}, 0));
}

} // namespace
} // namespace nexalia

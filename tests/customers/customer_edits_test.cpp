// The customer page's rules without widgets: category toggles, the chart's
// hit areas, records built from box texts, the order sorts and the items of an order.
#include "customers/customer_edits.h"
#include "platform/portable_path.h"

#include <gtest/gtest.h>

using namespace nexalia::customers;
using nexalia::SelectedList;

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// Each case runs toggle_category(before, digit, ticked) and compares the whole text. For example,
// unticking 8 in "80" drops the only '8' and leaves "0". Ticking appends the digit without first
// checking for it.
TEST(CategoryToggle, AppendsOnTickRemovesEveryFormOnUntick) {
    struct Case {
        const char *before;
        int digit;
        bool ticked;
        const char *after;
    };
    const Case cases[] = {
        {"", 8, true, "8"},       {"8", 0, true, "80"},
        {"80", 8, false, "0"},    {"3", 3, true, "33"}, // appended also when present
        {"3 03", 3, false, " 0"},                       // every occurrence goes, other characters stay
        {"９1９", 9, false, "1"},                       // a stored full-width digit goes too
        {"5", 10, true, "5"},                           // no such box
    };
    // The streamed before text and digit name the failing case in the report.
    for (const Case &c : cases)
        EXPECT_EQ(toggle_category(u(c.before), c.digit, c.ticked), u(c.after)) << c.before << " " << c.digit;
    // "3 0" ticks 需求 and 潜在经销 only.
    for (int d = 0; d < kCustomerCategoryCount; ++d)
        EXPECT_EQ(has_customer_category(u("3 0"), d), d == 0 || d == 3) << d;
}

TEST(EvaluationChart, SlotsLegendAndValuesAtWidth567) {
    const int W = 567;
    // At this width each of the evaluation chart's slots is 62.625 wide. Every position check
    // below is made at the same width, W.
    EXPECT_FLOAT_EQ(chart_slot_width(W), 62.625f);
    struct Slot {
        double x;
        int slot;
    };
    // Slot edges are checked in pairs. 98 is still slot 0 and 99 is already slot 1, yet fractional
    // positions such as 98.625 and 161.25 fall between slots and give -1. So does anything left of
    // 37, or from 537 on.
    const Slot slot_cases[] = {{36, -1},     {37, 0},  {98, 0},  {98.625, -1}, {99, 1},   {161, 1},
                               {161.25, -1}, {162, 2}, {536, 7}, {537, -1},    {541, -1}, {10, -1}};
    for (const Slot &s : slot_cases)
        EXPECT_EQ(chart_slot_at(s.x, W), s.slot) << s.x;
    // The slot number indexes evaluation_item_names directly, so slot 0 at x 37 is the first item
    // and slot 1 at x 99 is the second.
    EXPECT_EQ(evaluation_item_names().at(chart_slot_at(37, W)), u("经营水平"));
    EXPECT_EQ(evaluation_item_names().at(chart_slot_at(99, W)), u("财务信誉"));
    struct Legend {
        double x, y;
        bool hit;
    };
    // At width 567 the legend hit box covers x 541 to 548 and y 18 to 30, both ends included. One
    // pixel beyond any side misses.
    const Legend legend[] = {{541, 18, true},  {548, 30, true},  {540, 20, false},
                             {549, 20, false}, {545, 17, false}, {545, 31, false}};
    for (const Legend &l : legend)
        EXPECT_EQ(chart_legend_hit(l.x, l.y, W), l.hit) << l.x << "," << l.y;
    struct Value {
        double y;
        const char *value;
    };
    // The values fit y 150 reading 0 and y 18 reading 100, that is 1.32 pixels per unit. For
    // example, y 84 gives (150-84)/1.32 = 50, and y 10 gives 106.06, shown as "106". The value is
    // not limited to 0..100: y 160 gives -7.58, shown as "-8".
    const Value values[] = {{150, "0"}, {18, "100"}, {10, "106"}, {160, "-8"}, {84, "50"}};
    for (const Value &v : values)
        EXPECT_EQ(chart_value_at(v.y), u(v.value)) << v.y;
    // evaluation_number reads full-width digits like ASCII ones and ignores the trailing "x". An
    // empty text reads as 0.
    EXPECT_EQ(evaluation_number(u("７5x")), 75);
    EXPECT_EQ(evaluation_number(u("")), 0);
}

TEST(RecordsFromBoxes, SeparatorsReplacedTrailingBlanksRemoved) {
    // List fields swap ◎ for ○ and ■ for □. Trailing ASCII and ideographic blanks are removed but
    // leading ones stay. Item fields also turn ⊙ into ○, ■ into ◆ and □ into ◇.
    EXPECT_EQ(list_field_from_box(u(" a◎b■c　 ")), u(" a○b□c"));
    EXPECT_EQ(item_field_from_box(u("a◎b⊙c■d□e 　")), u("a○b○c◆d◇e"));
    // The seventh box, the picture path, keeps its ⊙ and ■ as typed. The other boxes get the list
    // replacements and lose trailing blanks.
    const GoodsRecord g = goods_from_boxes({u("1◎"), u("毛■巾"), "", "", u("12.5　"), "", u("⊙/a■.jpg"), u("好◎")});
    EXPECT_EQ(g, (GoodsRecord{u("1○"), u("毛□巾"), "", "", "12.5", "", u("⊙/a■.jpg"), u("好○")}));
    // The eighth box is taken as is. Its □ and ⊙ are the separators of the nested item records,
    // and replacing them would break those items.
    const OrderRecord o =
        order_from_boxes({u("N◎"), u("T■"), u("2012年2月1日"), "1 ", "2", u("s◎"), u("b■"), u("A□⊙")});
    EXPECT_EQ(o, (OrderRecord{u("N○"), u("T□"), u("2012年2月1日"), "1", "2", u("s○"), u("b□"), u("A□⊙")}));
    // What is stored reads back as what was typed (after the replacements).
    const QList<GoodsRecord> list{g, g};
    EXPECT_EQ(parse_goods_list(serialize_goods_list({goods_from_boxes({u("x◎y■z"), "", "", "", "", "", "", ""})})),
              (QList<GoodsRecord>{{u("x○y□z"), "", "", "", "", "", "", ""}}));
    const OrderItemRecord i = item_from_boxes({u("1□"), u("2⊙"), u("3■"), u("4◎"), "", "", ""});
    EXPECT_EQ(parse_order_items(serialize_order_items({i, i})), (QList<OrderItemRecord>{i, i}));
    // An order whose last field holds packed items round-trips through the order list. The item
    // separators □ and ⊙ are not the list's own separators.
    const OrderRecord with_items = order_from_boxes({"", "", "", "", "", "", "", serialize_order_items({i})});
    EXPECT_EQ(parse_order_list(serialize_order_list({with_items})), QList<OrderRecord>{with_items});
    // A picture path can be stored unless it holds a list separator, ■ or ◎. A ⊙ is accepted.
    EXPECT_TRUE(picture_path_storable(u("/a/b⊙.jpg")));
    EXPECT_FALSE(picture_path_storable(u("/a/b■.jpg")));
    EXPECT_FALSE(picture_path_storable(u("/a◎/b.jpg")));
}

TEST(OrderItems, StoredIntoTheSelectedOrderOnly) {
    // The selection is 1-based: selected 2 picks items[1].
    SelectedList<OrderRecord> orders{QList<OrderRecord>(2), 2};
    EXPECT_TRUE(store_order_items(orders, u("x□⊙")));
    EXPECT_EQ(orders.items[1].items_text, u("x□⊙"));
    // With two orders, 0, 3 and -1 lie outside 1..2. store_order_items returns false and leaves
    // every order unchanged.
    for (int bad : {0, 3, -1}) {
        orders.selected = bad;
        EXPECT_FALSE(store_order_items(orders, u("y")));
    }
    EXPECT_EQ(orders.items[0].items_text, "");
    // The items of an order on display start on the first.
    ShownOrderItems shown;
    // Seven □ per entry give each item its seven fields, and ⊙ ends the entry, so this text holds
    // two items. Loading selects the first, as 1; an empty text leaves selection 0.
    shown.load(u("A□□□□□□□⊙B□□□□□□□⊙"));
    EXPECT_EQ(shown.list.items.size(), 2);
    EXPECT_EQ(shown.list.selected, 1);
    shown.load("");
    EXPECT_EQ(shown.list.selected, 0);
}

// Each string is "date|number". The number goes into the order's first field and the date into its
// third. A string without '|' has no p[1].
QList<OrderRecord> dated(const QStringList &dates_and_names) {
    QList<OrderRecord> out;
    for (const QString &d : dates_and_names) {
        const QStringList p = d.split(u'|');
        out.append({p[1], "", p[0], "", "", "", "", ""});
    }
    return out;
}

// The order numbers in list order give the sort result as one comparable list.
QStringList numbers(const QList<OrderRecord> &orders) {
    QStringList out;
    for (const OrderRecord &o : orders)
        out << o.number;
    return out;
}

TEST(OrderSorts, ExchangeSequenceWithTheSelectionFollowing) {
    struct Case {
        QStringList orders;
        OrderList which;
        int selected;
        QStringList expected;
        int expected_selected;
    };
    // Open orders sort by ascending date and closed orders by descending date. The 1-based
    // selection follows its record: "c", selected at 1, ends at 3 after the open sort.
    const Case cases[] = {
        {{u("2012年3月3日|c"), u("2012年3月1日|a"), u("2012年3月2日|b")}, OrderList::Open, 1, {"a", "b", "c"}, 3},
        {{u("2012年3月3日|c"), u("2012年3月1日|a"), u("2012年3月2日|b")}, OrderList::Closed, 2, {"c", "b", "a"}, 3},
        // Equal dates keep their order.
        {{u("2012年3月1日|x"), u("2012年3月1日|y"), u("2012年3月1日|z")}, OrderList::Open, 3, {"x", "y", "z"}, 3},
        {{u("2012年3月1日|x"), u("2012年3月1日|y"), u("2012年3月1日|z")}, OrderList::Closed, 1, {"x", "y", "z"}, 1},
        // Where equal dates meet others the exchange sequence decides: a stable
        // sort would give p, q, r.
        {{u("2012年3月2日|p"), u("2012年3月2日|q"), u("2012年3月1日|r")}, OrderList::Open, 1, {"r", "q", "p"}, 3},
        // A date that does not read sorts as the year 100.
        {{u("2012年3月1日|a"), u("坏|bad")}, OrderList::Open, 0, {"bad", "a"}, 0},
        {{}, OrderList::Closed, 0, {}, 0},
    };
    // Each case starts from a fresh list built by dated, so cases do not share state.
    for (const Case &c : cases) {
        SelectedList<OrderRecord> orders{dated(c.orders), c.selected};
        sort_orders_by_date(orders, c.which);
        EXPECT_EQ(numbers(orders.items), c.expected) << c.orders.join(u',').toStdString();
        EXPECT_EQ(orders.selected, c.expected_selected) << c.orders.join(u',').toStdString();
    }
    // The items move with their order.
    SelectedList<OrderRecord> orders{dated({u("2012年3月3日|c"), u("2012年3月1日|a")}), 1};
    orders.items[0].items_text = u("c□⊙");
    sort_orders_by_date(orders, OrderList::Open);
    // The whole record moves in the sort, items_text included, so "c" keeps its items at its new
    // position.
    EXPECT_EQ(orders.items[1].items_text, u("c□⊙"));
}

TEST(DriveMark, OneRoutineForEveryMark) {
    // Both routines take the mark as a parameter. The same portable_path code serves the ◎ and ⊙
    // marks.
    auto mark_program_drive = [](const QString &p, const QString &d, const QString &m) {
        return nexalia::portable_path::to_stored(p, d, m);
    };
    auto unmark_program_drive = [](const QString &p, const QString &d, const QString &m) {
        return nexalia::portable_path::from_stored(p, d, m);
    };
    // A path starting with the drive becomes the mark followed by the rest of the path.
    EXPECT_EQ(mark_program_drive(u("/media/usb/a"), u("/media/usb"), u("◎")), u("◎/a"));
    EXPECT_EQ(mark_program_drive(u("/media/usb/a"), u("/media/usb"), u("⊙")), u("⊙/a"));
    // Reading back replaces a leading mark with the current drive, here "/mnt".
    EXPECT_EQ(unmark_program_drive(u("◎/a"), u("/mnt"), u("◎")), u("/mnt/a"));
    // Another routine's mark is not this one's.
    EXPECT_EQ(unmark_program_drive(u("⊙/a"), u("/mnt"), u("◎")), u("⊙/a"));
}

} // namespace

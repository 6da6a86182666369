/*
 * Checks the texts a customer record keeps: which category digits are ticked, the eight evaluation
 * values separated by ◎, goods and order lists packed with ■ between fields and ◎ after each
 * record, and order items packed with □ and ⊙ inside an order's last field. Goods picture paths
 * whose program drive becomes a leading ⊙ mark are checked too. Parse and serialize are run in
 * both directions, so a written text is seen to read back as the same records. Damaged texts are
 * parsed too, to show what is padded, cut or kept.
 */
#include "customers/customer_records.h"

#include <gtest/gtest.h>

using namespace nexalia::customers;

namespace {

// Builds a QString from a UTF-8 literal, so the cases can be written as plain char strings holding
// CJK text and separators.
QString u(const char *s) { return QString::fromUtf8(s); }

TEST(CustomerCategories, DigitTickedAfterBlanksAndFullWidth) {
    // The blanks and the ideographic space are skipped. The full-width "３" counts as digit 3.
    const CustomerCategoryText text = u(" 0 ３　9");
    const bool expected[kCustomerCategoryCount] = {true, false, false, true, false, false, false, false, false, true};
    for (int d = 0; d < kCustomerCategoryCount; ++d)
        EXPECT_EQ(has_customer_category(text, d), expected[d]) << d;
    // An empty text ticks nothing, and digits 10 and -1 are never ticked, even in a text that
    // holds every digit.
    EXPECT_FALSE(has_customer_category("", 0));
    EXPECT_FALSE(has_customer_category("0123456789", 10));
    EXPECT_FALSE(has_customer_category("0123456789", -1));
}

TEST(CustomerEvaluation, Parse) {
    struct Case {
        QString text;
        QStringList values;
    };
    const QStringList zeros(8, "0");
    // Parsing always yields eight values. Missing ones become "0" and extra ones are dropped, and
    // blanks around a value are trimmed. A piece that is empty between two ◎ stays "", as in
    // "◎◎3◎". An empty or all-blank text gives eight zeros.
    const Case cases[] = {
        {"", zeros},
        {u("1◎2◎3◎4◎5◎6◎7◎8◎"), {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {u(" 1 ◎2◎3◎4◎5◎6◎7◎8　◎"), {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {u("1◎2◎3◎4◎5◎6◎7◎8◎9◎10◎"), {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {u("5◎6◎"), {"5", "6", "0", "0", "0", "0", "0", "0"}},
        {u("5"), {"5", "0", "0", "0", "0", "0", "0", "0"}},
        {u("◎◎3◎"), {"", "", "3", "0", "0", "0", "0", "0"}},
        {u("   "), zeros},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parse_customer_evaluation(c.text), c.values) << c.text.toStdString();
}

TEST(CustomerEvaluation, Serialize) {
    // An empty list serializes to an empty text, not to eight zeros. Shorter lists are padded with
    // "0" and longer ones cut after eight.
    EXPECT_EQ(serialize_customer_evaluation({}), QString(""));
    EXPECT_EQ(serialize_customer_evaluation({"1", "2", "3", "4", "5", "6", "7", "8", "9"}), u("1◎2◎3◎4◎5◎6◎7◎8◎"));
    EXPECT_EQ(serialize_customer_evaluation({"1"}), u("1◎0◎0◎0◎0◎0◎0◎0◎"));
    const QString text = u("10◎20◎30◎40◎50◎60◎70◎80◎");
    EXPECT_EQ(serialize_customer_evaluation(parse_customer_evaluation(text)), text);
}

TEST(GoodsList, ParseAndSerialize) {
    // Eight fields per record. The ◎ inside the first description ends that record early, so this
    // text holds three records.
    const QString text = u("001■毛巾■40×70■3.5■6■条■⊙/图片/毛巾.jpg■纯棉◎■■◎002■香皂■■■■块■■■◎");
    const QList<GoodsRecord> goods = parse_goods_list(text);
    ASSERT_EQ(goods.size(), 3);
    const GoodsRecord towel{"001", u("毛巾"), u("40×70"), "3.5", "6", u("条"), u("⊙/图片/毛巾.jpg"), u("纯棉◎")};
    // The first entry's description holds an "◎": the entry ends there, and the
    // damaged rest "■■" becomes an empty entry instead of being dropped.
    EXPECT_NE(goods[0], towel);
    EXPECT_EQ(goods[0].description, u("纯棉"));
    EXPECT_EQ(goods[1], GoodsRecord{});
    EXPECT_EQ(goods[2].number, "002");
    EXPECT_EQ(goods[2].unit, u("块"));

    const QList<GoodsRecord> list = {towel, GoodsRecord{"002", u("香皂"), "", "", "", u("块"), "", ""}};
    const QString packed = serialize_goods_list(list);
    // Serialize writes the ◎ in the description as is. This text therefore parses into the three
    // records above, not back into the list.
    EXPECT_EQ(packed, u("001■毛巾■40×70■3.5■6■条■⊙/图片/毛巾.jpg■纯棉◎■◎002■香皂■■■■块■■■◎"));
    EXPECT_TRUE(parse_goods_list("").isEmpty());
    EXPECT_EQ(serialize_goods_list({}), QString(""));
    // An empty record is still eight empty fields, each followed by ■, and then ◎.
    EXPECT_EQ(serialize_goods_list({GoodsRecord{}}), u("■■■■■■■■◎"));
    EXPECT_EQ(parse_goods_list(u("■■■■■■■■◎")), QList<GoodsRecord>{GoodsRecord{}});
}

TEST(GoodsList, FieldsInTheirOrder) {
    const QList<GoodsRecord> goods = parse_goods_list(u("1■2■3■4■5■6■7■8■◎"));
    ASSERT_EQ(goods.size(), 1);
    const GoodsRecord &g = goods[0];
    // The field order: number, name, spec, cost, price, unit, picture path, description.
    EXPECT_EQ(QStringList({g.number, g.name, g.spec, g.cost, g.price, g.unit, g.picture_path, g.description}),
              QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(serialize_goods_list(goods), u("1■2■3■4■5■6■7■8■◎"));
}

TEST(OrderList, NestedItemsSurviveTheRoundTrip) {
    const QList<OrderItemRecord> items = {
        {"A1", u("毛巾"), u("条"), u("大"), "5", "2", u("王五")},
        {"A2", u("香皂"), u("块"), "", "3.5", "10", ""},
    };
    const QString items_text = serialize_order_items(items);
    // Each item is seven fields, each followed by □, and ends with ⊙.
    EXPECT_EQ(items_text, u("A1□毛巾□条□大□5□2□王五□⊙A2□香皂□块□□3.5□10□□⊙"));
    EXPECT_EQ(parse_order_items(items_text), items);

    const QList<OrderRecord> orders = {
        {"D001", u("春季订货"), u("2006年5月1日"), "100", "80", u("未付清"), u("张三"), items_text},
        {"D002", "", "", "", "", "", "", ""},
    };
    const QString text = serialize_order_list(orders);
    // The items text sits whole inside the order's eighth field. The order list's ■ follows it,
    // and ◎ closes the order.
    EXPECT_EQ(text, u("D001■春季订货■2006年5月1日■100■80■未付清■张三■") + items_text + u("■◎D002■■■■■■■■◎"));
    const QList<OrderRecord> back = parse_order_list(text);
    EXPECT_EQ(back, orders);
    EXPECT_EQ(parse_order_items(back[0].items_text), items);
    EXPECT_EQ(serialize_order_list(back), text);
}

TEST(OrderItems, EdgeCases) {
    EXPECT_TRUE(parse_order_items("").isEmpty());
    EXPECT_EQ(serialize_order_items({}), QString(""));
    EXPECT_EQ(serialize_order_items({OrderItemRecord{}}), u("□□□□□□□⊙"));
    // A damaged item is filled up; nothing beyond it is lost.
    const QList<OrderItemRecord> items = parse_order_items(u("A1□毛巾⊙A2□香皂□块□□3□1□李四□⊙"));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], (OrderItemRecord{"A1", u("毛巾"), "", "", "", "", ""}));
    EXPECT_EQ(items[1].seller, u("李四"));
}

TEST(GoodsPicture, OnlyALeadingProgramDriveBecomesTheMark) {
    struct Case {
        QString path;
        QString drive;
        QString stored;
    };
    // Backslashes become "/". The drive is replaced by ⊙ only when it leads the path and is
    // followed by "/". Letter case must match.
    const Case cases[] = {
        {u("/media/usb/图片/毛巾.jpg"), "/media/usb", u("⊙/图片/毛巾.jpg")},
        {u("\\media\\usb\\a.jpg"), "/media/usb", u("⊙/a.jpg")},
        // Linux paths: letter case counts, and the drive must end at a "/".
        {u("/media/USB/a.jpg"), "/media/usb", u("/media/USB/a.jpg")},
        {u("/media/usbx/a.jpg"), "/media/usb", u("/media/usbx/a.jpg")},
        {u("/home/media/usb/a.jpg"), "/media/usb", u("/home/media/usb/a.jpg")},
        // The root file system has no drive text: nothing is marked.
        {u("/home/u/a.jpg"), "", u("/home/u/a.jpg")},
        {"", "/media/usb", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(goods_picture_to_stored(c.path, c.drive), c.stored) << c.path.toStdString();
}

TEST(GoodsPicture, ALeadingMarkBecomesTheCurrentDrive) {
    struct Case {
        QString stored;
        QString drive;
        QString path;
    };
    // Only a leading ⊙ is replaced by the drive, and stored backslashes become "/". With an empty
    // drive the path starts at the root.
    const Case cases[] = {
        {u("⊙/图片/毛巾.jpg"), "/media/stick", u("/media/stick/图片/毛巾.jpg")},
        {u("⊙\\图片\\毛巾.jpg"), "/mnt", u("/mnt/图片/毛巾.jpg")},
        {u("⊙/a⊙b.jpg"), "/mnt", u("/mnt/a⊙b.jpg")},
        {u("/x/⊙/a.jpg"), "/mnt", u("/x/⊙/a.jpg")},
        {u("⊙/a.jpg"), "", u("/a.jpg")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(goods_picture_from_stored(c.stored, c.drive), c.path) << c.stored.toStdString();
    // A path stored from one drive reads back under another: "/media/usb" becomes "/media/usb2".
    EXPECT_EQ(goods_picture_from_stored(goods_picture_to_stored("/media/usb/a.jpg", "/media/usb"), "/media/usb2"),
              QString("/media/usb2/a.jpg"));
}

TEST(GoodsPicture, APathThatWouldReadBackAsAnotherIsNotStorable) {
    struct Case {
        QString path;
        QString drive;
        bool reads_back;
    };
    // A backslash in the path is stored as "/", so reading back gives another file and the path
    // counts as not reading back.
    const Case cases[] = {
        {u("/media/usb/图片/a.jpg"), "/media/usb", true},
        {u("/home/a⊙b.jpg"), "/media/usb", true},
        {u("/home/a\\b.png"), "", false}, // stored with "/": another file
        {u("/media/usb/a\\b.png"), "/media/usb", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(goods_picture_reads_back(c.path, c.drive), c.reads_back) << c.path.toStdString();
}

} // namespace

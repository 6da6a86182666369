/*
 * Table-driven tests of the contact lookup tables: pairs (a button and its edit box on a page),
 * variants (captions per type, a person field, and a general pair and an other pair), and menus of
 * variants. Each test lists the expected rows and checks every lookup against them: by button or
 * box name, by caption, by page, and for the state of a menu item. The counts kPairCount,
 * kVariantCount and kMenuCount tie each table to the tables in the library, so every entry is
 * covered.
 */
#include "library/person_schema.h"
#include "people/contact_items.h"

#include <QSet>

#include <gtest/gtest.h>

// Lets gtest print a QString in failure messages as quoted UTF-8 text instead of raw bytes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace nexalia {
namespace {

using namespace people;
using namespace people::contacts;
using V = Variant;
using P = Pair;

// Scans library::person_fields linearly, so that each variant's field can be checked to name a
// real person field.
bool is_person_field(QStringView name) {
    for (const db::FieldDef &f : library::person_fields()) {
        if (f.name == name)
            return true;
    }
    return false;
}

// Names a pair by its button text for comparisons and failure messages.
QString button_of(P p) { return pair_info(p).button.toString(); }

TEST(ContactPairs, EachPairAsOnThePages) {
    const struct {
        const char *button, *box;
        int page;
        const char *menu, *first_caption;
        std::vector<const char *> twins;
    } rows[] = {
        {"家电按钮1", "家电编辑框1", 0, "家电", "家庭电话", {"家电按钮2", "家传按钮"}},
        {"移电按钮1", "移电编辑框1", 0, "个移", "移动电话", {"移电按钮2"}},
        {"单电按钮1", "单电编辑框1", 0, "单电", "单位电话", {"单电按钮2", "单传按钮2"}},
        {"单邮按钮1", "单邮编辑框1", 0, "单邮", "单位电邮", {"单邮按钮2"}},
        {"网讯按钮1", "网讯编辑框1", 0, "网通", "QQ", {"网讯按钮2"}},
        {"个邮按钮1", "个邮编辑框1", 0, "电邮", "个人电邮", {"个邮按钮2"}},
        {"个主按钮1", "个主编辑框1", 0, "个主", "个人主页", {"个主按钮2"}},
        {"单主按钮1", "单主编辑框1", 0, "单主", "单位主页", {"单主按钮2"}},
        {"家电按钮2", "家电编辑框2", 1, "家电", "家庭电话", {"家电按钮1"}},
        {"移电按钮2", "移电编辑框2", 1, "个移", "移动电话", {"移电按钮1"}},
        {"家传按钮", "家传编辑框", 1, "家电", "家庭传真", {"家电按钮1"}},
        {"网讯按钮2", "网讯编辑框2", 1, "网通", "QQ", {"网讯按钮1"}},
        {"个邮按钮2", "个邮编辑框2", 1, "电邮", "个人电邮", {"个邮按钮1"}},
        {"个主按钮2", "个主编辑框2", 1, "个主", "个人主页", {"个主按钮1"}},
        {"单电按钮2", "单电编辑框2", 2, "单电", "单位电话", {"单电按钮1"}},
        {"单传按钮2", "单传编辑框2", 2, "单电", "单位传真", {"单电按钮1"}},
        {"单邮按钮2", "单邮编辑框2", 2, "单邮", "单位电邮", {"单邮按钮1"}},
        {"单主按钮2", "单主编辑框2", 2, "单主", "单位主页", {"单主按钮1"}},
    };
    // Both sizes must equal kPairCount, and the seen set below must reach that size too, so the
    // table lists every pair exactly once with no repeated button.
    ASSERT_EQ(std::size(rows), std::size_t(kPairCount));
    ASSERT_EQ(pairs().size(), std::size_t(kPairCount));
    QSet<QString> seen;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.button);
        const std::optional<P> p = pair_of_button(QString::fromUtf8(r.button));
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(pair_of_box(QString::fromUtf8(r.box)), p);
        const PairInfo &info = pair_info(*p);
        EXPECT_EQ(info.pair, *p);
        EXPECT_EQ(info.page, r.page);
        EXPECT_EQ(menu_info(info.menu).name, QString::fromUtf8(r.menu));
        // A pair's caption is the type-0 caption of its first variant, e.g. 单电按钮1 gives 单位电话.
        EXPECT_EQ(caption(first_variant(*p), 0), QString::fromUtf8(r.first_caption));
        QStringList twins;
        for (P t : info.twins)
            twins << button_of(t);
        QStringList expected;
        for (const char *t : r.twins)
            expected << QString::fromUtf8(t);
        // Twins are compared as ordered lists, so their order in pair_info matters too.
        EXPECT_EQ(twins, expected);
        seen.insert(QString::fromUtf8(r.button));
    }
    EXPECT_EQ(seen.size(), kPairCount);
    // A box name given to the button lookup finds nothing, and a button name given to the box
    // lookup finds nothing.
    EXPECT_FALSE(pair_of_button(u"家电编辑框1").has_value());
    EXPECT_FALSE(pair_of_box(u"家电按钮1").has_value());
}

TEST(ContactVariants, CaptionFieldAndPairs) {
    const struct {
        V v;
        const char *menu, *unit, *business, *school, *field, *general_button, *other_button;
    } rows[] = {
        {V::HomePhone, "家电", "家庭电话", "家庭电话", "家庭电话", "家庭电话", "家电按钮1", "家电按钮2"},
        {V::HomeFax, "家电", "家庭传真", "家庭传真", "家庭传真", "家庭传真", "家电按钮1", "家传按钮"},
        {V::MobilePhone1, "个移", "移动电话", "移动电话", "移动电话", "移动电话1", "移电按钮1", "移电按钮2"},
        {V::MobilePhone2, "个移", "移动电话2", "移动电话2", "移动电话2", "移动电话2", "移电按钮1", "移电按钮2"},
        {V::WorkPhone1, "单电", "单位电话", "业务电话", "学校电话", "单位电话1", "单电按钮1", "单电按钮2"},
        {V::WorkPhone2, "单电", "单位电话2", "业务电话2", "学校电话2", "单位电话2", "单电按钮1", "单电按钮2"},
        {V::WorkFax1, "单电", "单位传真", "业务传真", "学校传真", "单位传真1", "单电按钮1", "单传按钮2"},
        {V::WorkFax2, "单电", "单位传真2", "业务传真2", "学校传真2", "单位传真2", "单电按钮1", "单传按钮2"},
        {V::WorkEmail1, "单邮", "单位电邮", "业务电邮", "学校电邮", "单位电邮1", "单邮按钮1", "单邮按钮2"},
        {V::WorkEmail2, "单邮", "单位电邮2", "业务电邮2", "学校电邮2", "单位电邮2", "单邮按钮1", "单邮按钮2"},
        {V::WorkHomepage1, "单主", "单位主页", "业务主页", "学校主页", "单位主页1", "单主按钮1", "单主按钮2"},
        {V::WorkHomepage2, "单主", "单位主页2", "业务主页2", "学校主页2", "单位主页2", "单主按钮1", "单主按钮2"},
        {V::Qq1, "网通", "QQ", "QQ", "QQ", "QQ1", "网讯按钮1", "网讯按钮2"},
        {V::Qq2, "网通", "QQ2", "QQ2", "QQ2", "QQ2", "网讯按钮1", "网讯按钮2"},
        {V::Msn, "网通", "MSN", "MSN", "MSN", "MSN", "网讯按钮1", "网讯按钮2"},
        {V::Uc, "网通", "UC", "UC", "UC", "UC", "网讯按钮1", "网讯按钮2"},
        {V::PersonalEmail1, "电邮", "个人电邮", "个人电邮", "个人电邮", "个人电邮1", "个邮按钮1", "个邮按钮2"},
        {V::PersonalEmail2, "电邮", "个人电邮2", "个人电邮2", "个人电邮2", "个人电邮2", "个邮按钮1", "个邮按钮2"},
        {V::PersonalHomepage1, "个主", "个人主页", "个人主页", "个人主页", "个人主页1", "个主按钮1", "个主按钮2"},
        {V::PersonalHomepage2, "个主", "个人主页2", "个人主页2", "个人主页2", "个人主页2", "个主按钮1", "个主按钮2"},
    };
    ASSERT_EQ(std::size(rows), std::size_t(kVariantCount));
    ASSERT_EQ(variants().size(), std::size_t(kVariantCount));
    for (const auto &r : rows) {
        // Types -1 and 8 are out of range and are expected to give the unit caption, like types
        // 0-2, 5 and 6.
        SCOPED_TRACE(r.unit);
        const VariantInfo &info = variant_info(r.v);
        EXPECT_EQ(info.variant, r.v);
        EXPECT_EQ(menu_info(info.menu).name, QString::fromUtf8(r.menu));
        // Types 0-2, 5, 6 take the unit prefix, 3 and 4 the business one, 7 the school one.
        for (int type : {0, 1, 2, 5, 6, -1, 8})
            EXPECT_EQ(caption(r.v, type), QString::fromUtf8(r.unit)) << type;
        for (int type : {3, 4})
            EXPECT_EQ(caption(r.v, type), QString::fromUtf8(r.business)) << type;
        EXPECT_EQ(caption(r.v, 7), QString::fromUtf8(r.school));
        // A field name can differ from every caption: MobilePhone1 is captioned 移动电话 but is stored
        // in 移动电话1.
        EXPECT_EQ(info.field, QString::fromUtf8(r.field));
        EXPECT_TRUE(is_person_field(info.field));
        // The general pair is the page-0 button, and the other pair is the button on page 1 or 2,
        // e.g. HomeFax uses 家电按钮1 and 家传按钮.
        EXPECT_EQ(button_of(info.general_pair), QString::fromUtf8(r.general_button));
        EXPECT_EQ(button_of(info.other_pair), QString::fromUtf8(r.other_button));
    }
}

TEST(ContactVariants, MenusHoldTheirVariantsInOrderAndEveryPairOffersWhatActsOnIt) {
    const struct {
        const char *name;
        std::vector<V> items;
    } menus_expected[] = {
        {"家电", {V::HomePhone, V::HomeFax}},
        {"个移", {V::MobilePhone1, V::MobilePhone2}},
        {"单电", {V::WorkPhone1, V::WorkPhone2, V::WorkFax1, V::WorkFax2}},
        {"单邮", {V::WorkEmail1, V::WorkEmail2}},
        {"单主", {V::WorkHomepage1, V::WorkHomepage2}},
        {"网通", {V::Qq1, V::Qq2, V::Msn, V::Uc}},
        {"电邮", {V::PersonalEmail1, V::PersonalEmail2}},
        {"个主", {V::PersonalHomepage1, V::PersonalHomepage2}},
    };
    // menus() is compared position by position with menus_expected, so menu order and item order
    // are both fixed.
    ASSERT_EQ(menus().size(), std::size_t(kMenuCount));
    for (std::size_t i = 0; i < menus().size(); ++i) {
        const MenuInfo &m = menus()[i];
        EXPECT_EQ(m.name, QString::fromUtf8(menus_expected[i].name));
        EXPECT_EQ(std::vector<V>(m.items.begin(), m.items.end()), menus_expected[i].items) << menus_expected[i].name;
        for (V v : m.items)
            EXPECT_EQ(variant_info(v).menu, m.menu);
    }
    // A variant's two pairs use its menu and offer it; a pair's twins mirror back.
    for (const VariantInfo &v : variants()) {
        for (P p : {v.general_pair, v.other_pair}) {
            EXPECT_EQ(pair_info(p).menu, v.menu) << button_of(p).toStdString();
            // Each of a variant's two pairs must recognise that variant from its type-0 caption.
            EXPECT_TRUE(recognised_variant(p, caption(v.variant, 0)) == v.variant) << button_of(p).toStdString();
        }
    }
    // Twins are symmetric, and a pair is never twinned with a pair on its own page.
    for (const PairInfo &p : pairs()) {
        for (P t : p.twins) {
            const std::span<const P> back = pair_info(t).twins;
            EXPECT_NE(std::find(back.begin(), back.end(), p.pair), back.end()) << p.button.toString().toStdString();
            EXPECT_NE(pair_info(t).page, p.page);
        }
    }
}

// A box accepts a caption only when it matches exactly one caption, under any type prefix, of a
// variant its pair offers. For example, 单电编辑框2 belongs to 单电按钮2, which is the other pair of
// WorkPhone1 and WorkPhone2 but not of the faxes (their other pair is 单传按钮2), so 单位传真 gives
// nullopt there.
TEST(ContactVariants, EachBoxRecognisesOnlyTheVariantsOfItsButton) {
    const struct {
        const char *box, *caption;
        std::optional<V> variant;
    } cases[] = {
        {"家电编辑框1", "家庭电话", V::HomePhone},
        {"家电编辑框1", "家庭传真", V::HomeFax},
        {"家电编辑框2", "家庭电话", V::HomePhone},
        {"家电编辑框2", "家庭传真", std::nullopt},
        {"家传编辑框", "家庭传真", V::HomeFax},
        {"家传编辑框", "家庭电话", std::nullopt},
        {"单电编辑框1", "单位电话", V::WorkPhone1},
        {"单电编辑框1", "学校电话2", V::WorkPhone2},
        {"单电编辑框1", "业务传真", V::WorkFax1},
        {"单电编辑框1", "单位传真2", V::WorkFax2},
        {"单电编辑框2", "业务电话", V::WorkPhone1},
        {"单电编辑框2", "单位传真", std::nullopt},
        {"单传编辑框2", "学校传真2", V::WorkFax2},
        {"单传编辑框2", "单位电话", std::nullopt},
        {"单邮编辑框2", "单位电邮2", V::WorkEmail2},
        {"单邮编辑框2", "学校电邮2", V::WorkEmail2},
        {"单邮编辑框2", "业务电邮2", V::WorkEmail2},
        {"单邮编辑框2", "单位电邮", V::WorkEmail1},
        {"单主编辑框1", "学校主页", V::WorkHomepage1},
        {"移电编辑框1", "移动电话", V::MobilePhone1},
        {"移电编辑框1", "移动电话2", V::MobilePhone2},
        {"网讯编辑框1", "MSN", V::Msn},
        {"网讯编辑框2", "UC", V::Uc},
        {"网讯编辑框1", "msn", std::nullopt}, // captions compare exactly
        {"个邮编辑框1", "个人电邮 ", std::nullopt},
        {"个邮编辑框2", "个人电邮2", V::PersonalEmail2},
        {"个主编辑框1", "个人主页", V::PersonalHomepage1},
        {"单电编辑框1", "公司电话", std::nullopt}, // no such prefix
        {"单电编辑框1", "电话", std::nullopt},
        {"单邮编辑框1", "单位电话", std::nullopt}, // another menu's caption
        {"单电编辑框1", "", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<P> p = pair_of_box(QString::fromUtf8(c.box));
        ASSERT_TRUE(p.has_value()) << c.box;
        EXPECT_EQ(recognised_variant(*p, QString::fromUtf8(c.caption)), c.variant) << c.box << " " << c.caption;
    }
}

// On page 0 a variant acts on its general pair. On pages 1 and 2 it acts on its other pair only
// when that pair sits on that page. HomeFax's other pair 家传按钮 is on page 1, so page 2 gives
// nothing, and pages 3 and -1 never give a pair.
TEST(ContactVariants, AChosenVariantActsOnThePairOfTheCurrentPage) {
    const struct {
        V v;
        int page;
        const char *button; // nullptr: nothing happens on that page
    } cases[] = {
        {V::HomeFax, 0, "家电按钮1"},
        {V::HomeFax, 1, "家传按钮"},
        {V::HomeFax, 2, nullptr},
        {V::HomePhone, 1, "家电按钮2"},
        {V::WorkFax1, 2, "单传按钮2"},
        {V::WorkFax1, 1, nullptr},
        {V::WorkPhone2, 2, "单电按钮2"},
        {V::WorkPhone2, 0, "单电按钮1"},
        {V::Qq2, 1, "网讯按钮2"},
        {V::Qq2, 2, nullptr},
        {V::Qq2, 3, nullptr},
        {V::WorkEmail1, 1, nullptr},
        {V::WorkHomepage2, 2, "单主按钮2"},
        {V::Msn, -1, nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<P> p = pair_for_variant(c.v, c.page);
        if (!c.button) {
            EXPECT_FALSE(p.has_value()) << caption(c.v, 0).toStdString() << " page " << c.page;
            continue;
        }
        ASSERT_TRUE(p.has_value()) << c.button;
        EXPECT_EQ(button_of(*p), QString::fromUtf8(c.button));
    }
}

// Per the rows, a general pair shows and enables every item of its menu. 家电 pairs on page 1 show
// the other item but disable it, while WorkPhoneOccupation and WorkFaxOccupation hide the other
// kind of item but leave it enabled.
TEST(ContactMenus, ItemsShownAndEnabledByTheButtonThatPopsThemUp) {
    const struct {
        P from;
        V item;
        bool visible, enabled;
    } cases[] = {
        {P::HomeGeneral, V::HomePhone, true, true},          {P::HomeGeneral, V::HomeFax, true, true},
        {P::HomePhonePersonal, V::HomePhone, true, true},    {P::HomePhonePersonal, V::HomeFax, true, false},
        {P::HomeFaxPersonal, V::HomePhone, true, false},     {P::HomeFaxPersonal, V::HomeFax, true, true},
        {P::WorkPhoneGeneral, V::WorkPhone1, true, true},    {P::WorkPhoneGeneral, V::WorkFax2, true, true},
        {P::WorkPhoneOccupation, V::WorkPhone2, true, true}, {P::WorkPhoneOccupation, V::WorkFax1, false, true},
        {P::WorkPhoneOccupation, V::WorkFax2, false, true},  {P::WorkFaxOccupation, V::WorkPhone1, false, true},
        {P::WorkFaxOccupation, V::WorkFax2, true, true},     {P::MessagingPersonal, V::Uc, true, true},
        {P::MobilePersonal, V::MobilePhone2, true, true},
    };
    for (const auto &c : cases) {
        const ItemState s = menu_item_state(c.from, c.item);
        EXPECT_EQ(s.visible, c.visible) << button_of(c.from).toStdString() << " " << caption(c.item, 0).toStdString();
        EXPECT_EQ(s.enabled, c.enabled) << button_of(c.from).toStdString() << " " << caption(c.item, 0).toStdString();
    }
}

// The shown variant is the first non-empty field in the order QQ1, QQ2, MSN, UC, and Qq1 when all
// are empty. A single space counts as filled, so the last row picks Qq1 over a filled UC.
TEST(ContactVariants, ShownMessagingVariantIsTheFirstFilled) {
    const struct {
        const char *qq1, *qq2, *msn, *uc;
        V shown;
    } cases[] = {
        {"", "", "", "", V::Qq1},     {"1", "2", "3", "4", V::Qq1}, {"", "2", "3", "", V::Qq2},
        {"", "", "m@x", "u", V::Msn}, {"", "", "", "u", V::Uc},     {" ", "", "", "u", V::Qq1},
    };
    for (const auto &c : cases) {
        // Answers only the four messaging fields, and fails the test if shown_messaging_variant
        // asks for any other field.
        const auto field = [&c](QStringView f) {
            if (f == u"QQ1")
                return QString::fromUtf8(c.qq1);
            if (f == u"QQ2")
                return QString::fromUtf8(c.qq2);
            if (f == u"MSN")
                return QString::fromUtf8(c.msn);
            if (f == u"UC")
                return QString::fromUtf8(c.uc);
            ADD_FAILURE() << "asked for " << f.toString().toStdString();
            return QString();
        };
        EXPECT_EQ(shown_messaging_variant(field), c.shown) << c.qq1 << "|" << c.qq2 << "|" << c.msn << "|" << c.uc;
    }
}

} // namespace
} // namespace nexalia

/*
 * Holds constant tables for the contact menus, variants and pairs, plus lookups over them.
 * kAllVariants fixes the variant order; items() cuts it into the slices that menus and pairs
 * offer. menu_info, variant_info and pair_info index their tables by the enum value, so each
 * table's entries must stay in enum order. The remaining functions derive a caption, the variant a
 * button caption names, the pair a chosen variant acts on, and how a menu item looks. All of them
 * are computed from these tables.
 */
#include "people/contact_items.h"

#include <array>

namespace nexalia::people::contacts {

namespace {

using V = Variant;
using P = Pair;
using W = WorkContact;

// The order matches the Variant enum, and every items(first, count) slice depends on it. For
// example, items(4, 4) is WorkPhone1, WorkPhone2, WorkFax1, WorkFax2.
constexpr std::array<Variant, kVariantCount> kAllVariants = {
    V::HomePhone,
    V::HomeFax,
    V::MobilePhone1,
    V::MobilePhone2,
    V::WorkPhone1,
    V::WorkPhone2,
    V::WorkFax1,
    V::WorkFax2,
    V::WorkEmail1,
    V::WorkEmail2,
    V::WorkHomepage1,
    V::WorkHomepage2,
    V::Qq1,
    V::Qq2,
    V::Msn,
    V::Uc,
    V::PersonalEmail1,
    V::PersonalEmail2,
    V::PersonalHomepage1,
    V::PersonalHomepage2,
};

// first + count must stay within the 20 entries.
constexpr std::span<const Variant> items(int first, int count) {
    return std::span<const Variant>(kAllVariants).subspan(std::size_t(first), std::size_t(count));
}

// Indexed by Menu in menu_info. Only the WorkPhone menu hides items, because its page-2 pairs
// offer either the phones or the faxes. The home pairs of page 1 offer one item each, so the other
// home item stays visible but disabled.
const std::array<MenuInfo, kMenuCount> kMenus = {{
    {Menu::Home, u"家电", items(0, 2), false},
    {Menu::Mobile, u"个移", items(2, 2), false},
    {Menu::WorkPhone, u"单电", items(4, 4), true},
    {Menu::WorkEmail, u"单邮", items(8, 2), false},
    {Menu::WorkHomepage, u"单主", items(10, 2), false},
    {Menu::Messaging, u"网通", items(12, 4), false},
    {Menu::PersonalEmail, u"电邮", items(16, 2), false},
    {Menu::PersonalHomepage, u"个主", items(18, 2), false},
}};

// Indexed by Variant in variant_info. The field can differ from the caption; for example,
// MobilePhone1 shows "移动电话" while its field is "移动电话1". Only the eight work entries carry a
// WorkContact; the others hold {}. That empty value is what marks them as non-work in
// caption_with_prefix and recognised_variant.
const std::array<VariantInfo, kVariantCount> kVariants = {{
    {V::HomePhone, Menu::Home, u"家庭电话", {}, u"家庭电话", P::HomeGeneral, P::HomePhonePersonal},
    {V::HomeFax, Menu::Home, u"家庭传真", {}, u"家庭传真", P::HomeGeneral, P::HomeFaxPersonal},
    {V::MobilePhone1, Menu::Mobile, u"移动电话", {}, u"移动电话1", P::MobileGeneral, P::MobilePersonal},
    {V::MobilePhone2, Menu::Mobile, u"移动电话2", {}, u"移动电话2", P::MobileGeneral, P::MobilePersonal},
    {V::WorkPhone1, Menu::WorkPhone, u"单位电话", W::Phone, u"单位电话1", P::WorkPhoneGeneral, P::WorkPhoneOccupation},
    {V::WorkPhone2, Menu::WorkPhone, u"单位电话2", W::Phone2, u"单位电话2", P::WorkPhoneGeneral,
     P::WorkPhoneOccupation},
    {V::WorkFax1, Menu::WorkPhone, u"单位传真", W::Fax, u"单位传真1", P::WorkPhoneGeneral, P::WorkFaxOccupation},
    {V::WorkFax2, Menu::WorkPhone, u"单位传真2", W::Fax2, u"单位传真2", P::WorkPhoneGeneral, P::WorkFaxOccupation},
    {V::WorkEmail1, Menu::WorkEmail, u"单位电邮", W::Email, u"单位电邮1", P::WorkEmailGeneral, P::WorkEmailOccupation},
    {V::WorkEmail2, Menu::WorkEmail, u"单位电邮2", W::Email2, u"单位电邮2", P::WorkEmailGeneral,
     P::WorkEmailOccupation},
    {V::WorkHomepage1, Menu::WorkHomepage, u"单位主页", W::Homepage, u"单位主页1", P::WorkHomepageGeneral,
     P::WorkHomepageOccupation},
    {V::WorkHomepage2, Menu::WorkHomepage, u"单位主页2", W::Homepage2, u"单位主页2", P::WorkHomepageGeneral,
     P::WorkHomepageOccupation},
    {V::Qq1, Menu::Messaging, u"QQ", {}, u"QQ1", P::MessagingGeneral, P::MessagingPersonal},
    {V::Qq2, Menu::Messaging, u"QQ2", {}, u"QQ2", P::MessagingGeneral, P::MessagingPersonal},
    {V::Msn, Menu::Messaging, u"MSN", {}, u"MSN", P::MessagingGeneral, P::MessagingPersonal},
    {V::Uc, Menu::Messaging, u"UC", {}, u"UC", P::MessagingGeneral, P::MessagingPersonal},
    {V::PersonalEmail1,
     Menu::PersonalEmail,
     u"个人电邮",
     {},
     u"个人电邮1",
     P::PersonalEmailGeneral,
     P::PersonalEmailPersonal},
    {V::PersonalEmail2,
     Menu::PersonalEmail,
     u"个人电邮2",
     {},
     u"个人电邮2",
     P::PersonalEmailGeneral,
     P::PersonalEmailPersonal},
    {V::PersonalHomepage1,
     Menu::PersonalHomepage,
     u"个人主页",
     {},
     u"个人主页1",
     P::PersonalHomepageGeneral,
     P::PersonalHomepagePersonal},
    {V::PersonalHomepage2,
     Menu::PersonalHomepage,
     u"个人主页2",
     {},
     u"个人主页2",
     P::PersonalHomepageGeneral,
     P::PersonalHomepagePersonal},
}};

// The variants each button offers, first its form caption's.
constexpr std::array<Variant, 1> kHomePhoneOnly = {V::HomePhone};
// On page 1 the home phone and the home fax have pairs of their own, so each pair offers only its
// one variant.
constexpr std::array<Variant, 1> kHomeFaxOnly = {V::HomeFax};
constexpr std::array<Variant, 2> kWorkPhonesOnly = {V::WorkPhone1, V::WorkPhone2};
constexpr std::array<Variant, 2> kWorkFaxesOnly = {V::WorkFax1, V::WorkFax2};

// HomeGeneral has two twins because page 1 splits its two variants into separate pairs.
// WorkPhoneGeneral likewise has two, one pair for phones and one for faxes on page 2.
constexpr std::array<Pair, 2> kHomeTwins = {P::HomePhonePersonal, P::HomeFaxPersonal};
constexpr std::array<Pair, 2> kWorkPhoneTwins = {P::WorkPhoneOccupation, P::WorkFaxOccupation};
constexpr std::array<Pair, 1> kMobileTwin = {P::MobilePersonal};
constexpr std::array<Pair, 1> kWorkEmailTwin = {P::WorkEmailOccupation};
constexpr std::array<Pair, 1> kMessagingTwin = {P::MessagingPersonal};
constexpr std::array<Pair, 1> kPersonalEmailTwin = {P::PersonalEmailPersonal};
constexpr std::array<Pair, 1> kPersonalHomepageTwin = {P::PersonalHomepagePersonal};
constexpr std::array<Pair, 1> kWorkHomepageTwin = {P::WorkHomepageOccupation};
constexpr std::array<Pair, 1> kHomeGeneral = {P::HomeGeneral};
constexpr std::array<Pair, 1> kMobileGeneral = {P::MobileGeneral};
constexpr std::array<Pair, 1> kWorkPhoneGeneral = {P::WorkPhoneGeneral};
constexpr std::array<Pair, 1> kWorkEmailGeneral = {P::WorkEmailGeneral};
constexpr std::array<Pair, 1> kMessagingGeneral = {P::MessagingGeneral};
constexpr std::array<Pair, 1> kPersonalEmailGeneral = {P::PersonalEmailGeneral};
constexpr std::array<Pair, 1> kPersonalHomepageGeneral = {P::PersonalHomepageGeneral};
constexpr std::array<Pair, 1> kWorkHomepageGeneral = {P::WorkHomepageGeneral};

// Indexed by Pair in pair_info, so the order must follow the enum. The second column is the page,
// 0, 1 or 2. The first item of each offered span is what first_variant returns.
const std::array<PairInfo, kPairCount> kPairs = {{
    {P::HomeGeneral, 0, u"家电按钮1", u"家电编辑框1", Menu::Home, items(0, 2), kHomeTwins},
    {P::MobileGeneral, 0, u"移电按钮1", u"移电编辑框1", Menu::Mobile, items(2, 2), kMobileTwin},
    {P::WorkPhoneGeneral, 0, u"单电按钮1", u"单电编辑框1", Menu::WorkPhone, items(4, 4), kWorkPhoneTwins},
    {P::WorkEmailGeneral, 0, u"单邮按钮1", u"单邮编辑框1", Menu::WorkEmail, items(8, 2), kWorkEmailTwin},
    {P::MessagingGeneral, 0, u"网讯按钮1", u"网讯编辑框1", Menu::Messaging, items(12, 4), kMessagingTwin},
    {P::PersonalEmailGeneral, 0, u"个邮按钮1", u"个邮编辑框1", Menu::PersonalEmail, items(16, 2), kPersonalEmailTwin},
    {P::PersonalHomepageGeneral, 0, u"个主按钮1", u"个主编辑框1", Menu::PersonalHomepage, items(18, 2),
     kPersonalHomepageTwin},
    {P::WorkHomepageGeneral, 0, u"单主按钮1", u"单主编辑框1", Menu::WorkHomepage, items(10, 2), kWorkHomepageTwin},
    {P::HomePhonePersonal, 1, u"家电按钮2", u"家电编辑框2", Menu::Home, kHomePhoneOnly, kHomeGeneral},
    {P::MobilePersonal, 1, u"移电按钮2", u"移电编辑框2", Menu::Mobile, items(2, 2), kMobileGeneral},
    {P::HomeFaxPersonal, 1, u"家传按钮", u"家传编辑框", Menu::Home, kHomeFaxOnly, kHomeGeneral},
    {P::MessagingPersonal, 1, u"网讯按钮2", u"网讯编辑框2", Menu::Messaging, items(12, 4), kMessagingGeneral},
    {P::PersonalEmailPersonal, 1, u"个邮按钮2", u"个邮编辑框2", Menu::PersonalEmail, items(16, 2),
     kPersonalEmailGeneral},
    {P::PersonalHomepagePersonal, 1, u"个主按钮2", u"个主编辑框2", Menu::PersonalHomepage, items(18, 2),
     kPersonalHomepageGeneral},
    {P::WorkPhoneOccupation, 2, u"单电按钮2", u"单电编辑框2", Menu::WorkPhone, kWorkPhonesOnly, kWorkPhoneGeneral},
    {P::WorkFaxOccupation, 2, u"单传按钮2", u"单传编辑框2", Menu::WorkPhone, kWorkFaxesOnly, kWorkPhoneGeneral},
    {P::WorkEmailOccupation, 2, u"单邮按钮2", u"单邮编辑框2", Menu::WorkEmail, items(8, 2), kWorkEmailGeneral},
    {P::WorkHomepageOccupation, 2, u"单主按钮2", u"单主编辑框2", Menu::WorkHomepage, items(10, 2),
     kWorkHomepageGeneral},
}};

// A linear scan over at most four variants.
bool offers(const PairInfo &p, Variant v) {
    for (Variant o : p.offered) {
        if (o == v)
            return true;
    }
    return false;
}

} // namespace

// The spans refer to static tables, so they stay valid for the whole run.
std::span<const MenuInfo> menus() { return kMenus; }
std::span<const VariantInfo> variants() { return kVariants; }
std::span<const PairInfo> pairs() { return kPairs; }

// There is no range check; the enum value is used directly as the index.
const MenuInfo &menu_info(Menu m) { return kMenus[std::size_t(m)]; }
const VariantInfo &variant_info(Variant v) { return kVariants[std::size_t(v)]; }
const PairInfo &pair_info(Pair p) { return kPairs[std::size_t(p)]; }

// Names are compared exactly. A name that belongs to no pair gives nullopt.
std::optional<Pair> pair_of_button(QStringView object_name) {
    for (const PairInfo &p : kPairs) {
        if (p.button == object_name)
            return p.pair;
    }
    return std::nullopt;
}

std::optional<Pair> pair_of_box(QStringView object_name) {
    for (const PairInfo &p : kPairs) {
        if (p.box == object_name)
            return p.pair;
    }
    return std::nullopt;
}

// Worked example: WorkPhone2's caption is "单位电话2". mid(2) drops the first two characters, leaving
// "电话2", and the prefix "业务" then yields "业务电话2".
QString caption_with_prefix(Variant v, QStringView prefix) {
    const VariantInfo &info = variant_info(v);
    if (!info.work)
        return info.caption.toString();
    // "单位电话2" → prefix + "电话2": every work caption has a two-character prefix.
    return prefix.toString() + info.caption.mid(2).toString();
}

QString caption(Variant v, int occupation_type) {
    return caption_with_prefix(v, occupation_field_labels(occupation_type).contact_prefix);
}

// A non-work variant must match its caption exactly. A work variant is rebuilt under each prefix,
// so "学校传真" is recognised as WorkFax1. The first match in offered order wins.
std::optional<Variant> recognised_variant(Pair p, QStringView button_caption) {
    for (Variant v : pair_info(p).offered) {
        if (!variant_info(v).work) {
            if (variant_info(v).caption == button_caption)
                return v;
            continue;
        }
        for (QStringView prefix : kWorkContactPrefixes) {
            if (caption_with_prefix(v, prefix) == button_caption)
                return v;
        }
    }
    return std::nullopt;
}

// Page 0 always gives the general pair. On another page, the other pair is returned only if it
// lives on that page. For example, HomeFax on page 1 gives HomeFaxPersonal, while WorkEmail1 on
// page 1 gives none, since its pair is on page 2.
std::optional<Pair> pair_for_variant(Variant v, int page) {
    const VariantInfo &info = variant_info(v);
    if (page == 0)
        return info.general_pair;
    if (pair_info(info.other_pair).page == page)
        return info.other_pair;
    return std::nullopt;
}

// Worked cases: HomeFax popped from HomePhonePersonal is not offered and Home does not hide it, so
// it is visible and disabled. WorkFax1 popped from WorkPhoneOccupation is hidden. Any offered item
// is visible and enabled.
ItemState menu_item_state(Pair popped_from, Variant item) {
    const PairInfo &p = pair_info(popped_from);
    if (offers(p, item))
        return {true, true};
    if (menu_info(p.menu).hides_items_not_offered)
        return {false, true};
    return {true, false};
}

// The items are Qq1, Qq2, Msn and Uc in that order, and field_text is asked for their fields
// "QQ1", "QQ2", "MSN" and "UC".
Variant shown_messaging_variant(const std::function<QString(QStringView field)> &field_text) {
    for (Variant v : menu_info(Menu::Messaging).items) {
        if (!field_text(variant_info(v).field).isEmpty())
            return v;
    }
    return Variant::Qq1;
}

} // namespace nexalia::people::contacts

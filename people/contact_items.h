// The contact items of the general, personal and occupation pages as tables:
// 18 pairs of a button and an edit box, 8 popup menus with 20 variants. A
// button's caption names the variant its box shows; every decision is taken
// by comparing captions, so the pages only look them up here. No widgets.
//
// Pages: 0 general ("一般信息"), 1 personal ("个人信息"), 2 occupation ("职业信息").
#pragma once

#include "people/occupation_labels.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <span>

namespace nexalia::people::contacts {

// The eight popup menus, in the order of the menu data.
enum class Menu {
    Home,             // "家电"
    Mobile,           // "个移"
    WorkPhone,        // "单电"
    WorkEmail,        // "单邮"
    WorkHomepage,     // "单主"
    Messaging,        // "网通"
    PersonalEmail,    // "电邮"
    PersonalHomepage, // "个主"
};
inline constexpr int kMenuCount = 8;

// The 20 variants in menu order; each has one pending-text slot of the edit
// mode (ContactEdits), so the variant also names its slot.
enum class Variant {
    HomePhone,
    HomeFax, // 家电
    MobilePhone1,
    MobilePhone2, // 个移
    WorkPhone1,
    WorkPhone2,
    WorkFax1,
    WorkFax2, // 单电
    WorkEmail1,
    WorkEmail2, // 单邮
    WorkHomepage1,
    WorkHomepage2, // 单主
    Qq1,
    Qq2,
    Msn,
    Uc, // 网通
    PersonalEmail1,
    PersonalEmail2, // 电邮
    PersonalHomepage1,
    PersonalHomepage2, // 个主
};
inline constexpr int kVariantCount = 20;

// The 18 pairs, named by their page.
enum class Pair {
    // page 0
    HomeGeneral,             // 家电按钮1 / 家电编辑框1
    MobileGeneral,           // 移电按钮1 / 移电编辑框1
    WorkPhoneGeneral,        // 单电按钮1 / 单电编辑框1
    WorkEmailGeneral,        // 单邮按钮1 / 单邮编辑框1
    MessagingGeneral,        // 网讯按钮1 / 网讯编辑框1
    PersonalEmailGeneral,    // 个邮按钮1 / 个邮编辑框1
    PersonalHomepageGeneral, // 个主按钮1 / 个主编辑框1
    WorkHomepageGeneral,     // 单主按钮1 / 单主编辑框1
    // page 1
    HomePhonePersonal,        // 家电按钮2 / 家电编辑框2
    MobilePersonal,           // 移电按钮2 / 移电编辑框2
    HomeFaxPersonal,          // 家传按钮 / 家传编辑框
    MessagingPersonal,        // 网讯按钮2 / 网讯编辑框2
    PersonalEmailPersonal,    // 个邮按钮2 / 个邮编辑框2
    PersonalHomepagePersonal, // 个主按钮2 / 个主编辑框2
    // page 2
    WorkPhoneOccupation,    // 单电按钮2 / 单电编辑框2
    WorkFaxOccupation,      // 单传按钮2 / 单传编辑框2
    WorkEmailOccupation,    // 单邮按钮2 / 单邮编辑框2
    WorkHomepageOccupation, // 单主按钮2 / 单主编辑框2
};
inline constexpr int kPairCount = 18;

struct MenuInfo {
    Menu menu;
    QStringView name;               // "家电", …
    std::span<const Variant> items; // in menu order
    // What a button does with the items it does not offer: the "单电" menu
    // hides them, the "家电" menu disables them (the others offer all).
    bool hides_items_not_offered;
};

struct VariantInfo {
    Variant variant;
    Menu menu;
    // The caption; for a work variant the "单位" one (the caption of the form
    // and of cleared pages), whose prefix follows the occupation type.
    QStringView caption;
    std::optional<WorkContact> work; // set for the eight work variants
    QStringView field;               // the person field it shows
    Pair general_pair;               // the pair it acts on on page 0
    Pair other_pair;                 // … on page 1 or 2
};

struct PairInfo {
    Pair pair;
    int page;
    QStringView button; // object names
    QStringView box;
    Menu menu;
    // The variants the button offers, first the one of the form's caption. They
    // are also the variants its box recognises when text is typed into it.
    std::span<const Variant> offered;
    // The pairs of the other page that mirror this one while their buttons
    // name the same variant (a page-1 or page-2 pair: its page-0 pair only).
    std::span<const Pair> twins;
};

std::span<const MenuInfo> menus();
std::span<const VariantInfo> variants();
std::span<const PairInfo> pairs();

const MenuInfo &menu_info(Menu m);
const VariantInfo &variant_info(Variant v);
const PairInfo &pair_info(Pair p);

// The pair whose button or box has this object name.
std::optional<Pair> pair_of_button(QStringView object_name);
std::optional<Pair> pair_of_box(QStringView object_name);

// The variant's caption for a person of the occupation type (a work variant
// with that type's prefix; a type outside 0 to 7 gives "单位").
QString caption(Variant v, int occupation_type);
// The variant's caption with a given work prefix ("单位", "业务", "学校").
QString caption_with_prefix(Variant v, QStringView prefix);

// The variant a pair shows first: on a shown person (except the messaging
// pairs, see shown_messaging_variant) and on cleared pages.
inline Variant first_variant(Pair p) { return pair_info(p).offered.front(); }

// The variant whose caption the pair's button shows, among those the pair
// offers; a work caption matches under each of the three prefixes, whichever
// is current. None when nothing matches.
std::optional<Variant> recognised_variant(Pair p, QStringView button_caption);

// The pair that a variant chosen from its menu acts on while `page` is the
// current page; none on any other page.
std::optional<Pair> pair_for_variant(Variant v, int page);

// How a menu item looks when the menu pops up from a button.
struct ItemState {
    bool visible = true;
    bool enabled = true;
};
ItemState menu_item_state(Pair popped_from, Variant item);

// The messaging variant a shown person's pairs start on: the first of QQ,
// QQ2, MSN, UC whose field is not empty, QQ when all four are.
Variant shown_messaging_variant(const std::function<QString(QStringView field)> &field_text);

} // namespace nexalia::people::contacts

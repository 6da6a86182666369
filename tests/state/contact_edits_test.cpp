/*
 * Checks that contact_edit maps each contact variant to an edited-value QString in AppState. One
 * test collects the slot address for every listed variant and expects as many distinct addresses
 * as kVariantCount. It then spot-checks eight variants against the named AppState field each must
 * return.
 */
#include "state/contact_edits.h"

#include <QSet>

#include <gtest/gtest.h>

namespace nexalia {
namespace {

using people::contacts::Variant;

TEST(ContactEdits, EachVariantHasASlotOfItsOwn) {
    AppState s;
    QSet<const QString *> distinct;
    for (const people::contacts::VariantInfo &v : people::contacts::variants())
        distinct.insert(&contact_edit(s, v.variant));
    EXPECT_EQ(distinct.size(), people::contacts::kVariantCount);

    const struct {
        Variant v;
        // A pointer to a QString member of AppState, applied to s below to get the field's
        // address.
        QString AppState::*slot;
    } cases[] = {
        {Variant::HomePhone, &AppState::edited_home_phone},
        {Variant::HomeFax, &AppState::edited_home_fax},
        {Variant::MobilePhone1, &AppState::edited_mobile_phone_1},
        {Variant::WorkFax2, &AppState::edited_work_fax_2},
        {Variant::WorkEmail1, &AppState::edited_work_email_1},
        {Variant::Qq2, &AppState::edited_qq_2},
        {Variant::Uc, &AppState::edited_uc},
        {Variant::PersonalHomepage2, &AppState::edited_personal_homepage_2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(&contact_edit(s, c.v), &(s.*c.slot)) << int(c.v);
}

} // namespace
} // namespace nexalia

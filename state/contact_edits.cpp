/*
 * Gives each contact variant its pending-text string in AppState, through a table of member
 * pointers that the variant's value indexes. The caller gets a reference, so reads and writes go
 * straight to the state.
 */
#include "state/contact_edits.h"

#include <array>

namespace nexalia {

QString &contact_edit(AppState &state, people::contacts::Variant variant) {
    // In the order of the variants.
    static constexpr std::array<QString AppState::*, people::contacts::kVariantCount> kSlots = {
        &AppState::edited_home_phone,
        &AppState::edited_home_fax,
        &AppState::edited_mobile_phone_1,
        &AppState::edited_mobile_phone_2,
        &AppState::edited_work_phone_1,
        &AppState::edited_work_phone_2,
        &AppState::edited_work_fax_1,
        &AppState::edited_work_fax_2,
        &AppState::edited_work_email_1,
        &AppState::edited_work_email_2,
        &AppState::edited_work_homepage_1,
        &AppState::edited_work_homepage_2,
        &AppState::edited_qq_1,
        &AppState::edited_qq_2,
        &AppState::edited_msn,
        &AppState::edited_uc,
        &AppState::edited_personal_email_1,
        &AppState::edited_personal_email_2,
        &AppState::edited_personal_homepage_1,
        &AppState::edited_personal_homepage_2,
    };
    // The variant's numeric value picks the slot, so the table must list the members in the enum's
    // order. Variant 0, for example, gives edited_home_phone.
    return state.*kSlots[static_cast<std::size_t>(variant)];
}

} // namespace nexalia

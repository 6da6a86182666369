// The edit-mode slot (ContactEdits in the application state) that holds the
// pending text of each contact variant while a person is edited.
#pragma once

#include "people/contact_items.h"
#include "state/app_state.h"

namespace nexalia {

QString &contact_edit(AppState &state, people::contacts::Variant variant);

} // namespace nexalia

// The contact texts held while a person is edited: the pending text of each
// contact variant and of the three further names (英文名, 网名, 昵称). They are
// read from the shown record when edit mode begins and written by the save, so
// a variant typed into and then switched away from keeps what was typed.
#pragma once

#include "db/record_db.h"
#include "people/contact_items.h"

#include <array>

namespace nexalia::people {

class ContactEdits {
public:
    QString &variant(contacts::Variant v) { return variants_[std::size_t(v)]; }
    // The slot of a further name by its field; nullptr for any other field.
    QString *further_name(const QString &field);

    // Holds the texts of the current record of rec ...
    void load(const db::Database &rec);
    // ... writes them into it (false when a write failed) ...
    bool write(db::Database &rec) const;
    // ... and lets them go (edit mode ended).
    void clear();

private:
    // Every held text with its field, the further names first.
    template <typename Self, typename Fn> static void for_each(Self &self, Fn fn);

    std::array<QString, contacts::kVariantCount> variants_;
    std::array<QString, 3> further_names_; // 英文名, 网名, 昵称
};

} // namespace nexalia::people

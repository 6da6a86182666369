/*
 * for_each pairs each held text with its person field: the three further names first, then the 20
 * variants in the order of the variant table. load, write and clear all go through it, so they
 * cover the same 23 slots.
 */
#include "people/contact_edits.h"

namespace nexalia::people {

namespace {
// The position in this array is the index into further_names_, both in for_each and in
// further_name.
const QString kFurtherNames[3] = {QStringLiteral("英文名"), QStringLiteral("网名"), QStringLiteral("昵称")};
} // namespace

// Self is either const or non-const ContactEdits, so write receives const texts while load and
// clear can change them. Variant slots are indexed by v.variant, not by table position.
template <typename Self, typename Fn> void ContactEdits::for_each(Self &self, Fn fn) {
    for (std::size_t i = 0; i < self.further_names_.size(); ++i)
        fn(kFurtherNames[i], self.further_names_[i]);
    for (const contacts::VariantInfo &v : contacts::variants())
        fn(v.field.toString(), self.variants_[std::size_t(v.variant)]);
}

QString *ContactEdits::further_name(const QString &field) {
    for (std::size_t i = 0; i < further_names_.size(); ++i)
        if (kFurtherNames[i] == field)
            return &further_names_[i];
    return nullptr;
}

void ContactEdits::load(const db::Database &rec) {
    for_each(*this, [&rec](const QString &field, QString &text) { text = rec.read_text(field); });
}

bool ContactEdits::write(db::Database &rec) const {
    bool ok = true;
    // Because of the short-circuit, after the first failed write no later field is written.
    for_each(*this, [&](const QString &field, const QString &text) { ok = ok && rec.write(field, text); });
    return ok;
}

void ContactEdits::clear() {
    for_each(*this, [](const QString &, QString &text) { text.clear(); });
}

} // namespace nexalia::people

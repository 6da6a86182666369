/*
 * Moves the shown person's data between the current record and AppState: the two plan lists and
 * the edited alias and contact texts. Each plan list has a working copy and a committed copy. Load
 * parses the record into the committed copy and copies it into the working one. Commit copies
 * working to committed, restore does the reverse, and write stores the working lists in the
 * record. The alias and contact texts are read, written and cleared together in one walk over the
 * alias table and then the contact variants.
 */
#include "state/person_state.h"

#include "relations/plan_list.h"
#include "state/contact_edits.h"

namespace nexalia::person_state {

namespace {

// The selection index for a list of count entries: 1 for a list with any entries, 0 for an empty
// one. A list of 3 plans starts on 1.
int first_of(qsizetype count) { return count > 0 ? 1 : 0; }

// Every list with its committed twin and their selections, in the order
// the program commits and restores them.
template <typename Fn> void for_each_list(AppState &s, Fn fn) {
    // Pending plans first, then history, each with its committed twin and both selection indices.
    fn(s.pending_plans, s.pending_plans_saved, s.pending_plan_selected, s.pending_plan_selected_saved);
    fn(s.history_plans, s.history_plans_saved, s.history_plan_selected, s.history_plan_selected_saved);
}

} // namespace

void reload_committed_plans(AppState &s, const db::Database &rec) {
    // Emptied before parsing, so nothing from the previous person stays in the committed lists.
    s.pending_plans_saved.clear();
    s.history_plans_saved.clear();
    relations::parse_plan_list(rec.read_text(QStringLiteral("事件提醒")), s.pending_plans_saved);
    relations::parse_plan_list(rec.read_text(QStringLiteral("事件历史")), s.history_plans_saved);
}

void load_person_lists(AppState &s, const db::Database &rec, bool new_person) {
    reload_committed_plans(s, rec);
    for_each_list(s, [new_person](auto &working, const auto &saved, int &selected, int &selected_saved) {
        working = saved; // the element types are values: a copy shares nothing
        if (new_person)
            selected = selected_saved = first_of(saved.size());
    });
}

void commit_person_lists(AppState &s) {
    for_each_list(s, [](const auto &working, auto &saved, const int &selected, int &selected_saved) {
        saved = working;
        selected_saved = selected;
    });
}

void restore_person_lists(AppState &s) {
    for_each_list(s, [](auto &working, const auto &saved, int &selected, const int &selected_saved) {
        working = saved;
        selected = selected_saved;
    });
}

bool write_person_lists(const AppState &s, db::Database &rec) {
    // && stops at the first failed write, so the history field is not written when the pending one
    // fails.
    return rec.write(QStringLiteral("事件提醒"), relations::serialize_plan_list(s.pending_plans))
           && rec.write(QStringLiteral("事件历史"), relations::serialize_plan_list(s.history_plans));
}

namespace {

struct AliasField {
    const char16_t *field;
    QString AppState::*member;
};
// The further names, walked before the contact variants.
constexpr AliasField kAliases[] = {
    {u"英文名", &AppState::edited_english_name},
    {u"网名", &AppState::edited_net_name},
    {u"昵称", &AppState::edited_nickname},
};

// Every held text with its field, the further names first.
template <typename Fn> void for_each_contact(AppState &s, Fn fn) {
    for (const AliasField &a : kAliases)
        fn(QString::fromUtf16(a.field), s.*a.member);
    for (const people::contacts::VariantInfo &v : people::contacts::variants())
        fn(v.field.toString(), contact_edit(s, v.variant));
}

} // namespace

void load_contact_edits(AppState &s, const db::Database &rec) {
    for_each_contact(s, [&rec](const QString &field, QString &text) { text = rec.read_text(field); });
}

bool write_contact_edits(const AppState &s, db::Database &rec) {
    bool ok = true;
    // for_each_contact takes a non-const state, and this lambda only reads the texts.
    for_each_contact(const_cast<AppState &>(s),
                     [&](const QString &field, QString &text) { ok = ok && rec.write(field, text); });
    return ok;
}

void clear_contact_edits(AppState &s) {
    // Empties every alias and every contact variant text.
    for_each_contact(s, [](const QString &, QString &text) { text.clear(); });
}

} // namespace nexalia::person_state

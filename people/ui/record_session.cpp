#include "people/ui/record_session.h"

#include "library/person_schema.h"
#include "people/tree_store.h"
#include "platform/ui/message_box.h"
#include "state/app_state.h"

namespace nexalia::people {

namespace {
const QString kMe = QStringLiteral("我");
} // namespace

RecordSession::RecordSession(db::Engine &engine, QObject *parent) : QObject(parent), engine_(engine) {}

bool RecordSession::editing() const { return app_state().edit_mode == 1; }

void RecordSession::show_person_record(int n) {
    AppState &s = app_state();
    bool new_person = false;
    if (go_to_position(engine_, n) && is_person_image(engine_.read(field::kImage).toInt())) {
        const int number = engine_.read(field::kNumber).toInt();
        new_person = number != s.current_record_id;
        s.current_record_id = number;
        s.current_item_name = engine_.read(field::kLabel).toString();
        if (db::Database *rec = engine_.current())
            for (RecordPart *part : parts_)
                part->show_record(*rec, new_person);
        s.current_person_path = tree_item_path(engine_, n);
    }
    emit person_shown(n, new_person);
}

// The first record of the shown person in "人际库"; nullptr when none.
db::Database *RecordSession::find_shown_record() {
    const int number = app_state().current_record_id;
    if (number == 0 || !open_library_db(engine_))
        return nullptr;
    const bool found = engine_.find_first([number](db::Database &db) { return db.read_int(field::kNumber) == number; });
    return found ? engine_.current() : nullptr;
}

void RecordSession::redisplay_current_record() {
    if (!find_shown_record())
        return;
    for (RecordPart *part : parts_)
        part->redisplay();
}

void RecordSession::set_edit_mode(bool editing) {
    app_state().edit_mode = editing ? 1 : 0;
    for (RecordPart *part : parts_)
        part->set_edit_mode(editing);
    emit edit_mode_changed(editing);
}

void RecordSession::toggle_edit_mode() {
    if (!editing()) {
        if (app_state().library_open == 1 && find_shown_record())
            set_edit_mode(true);
        return;
    }
    if (save_current_record())
        set_edit_mode(false);
}

void RecordSession::cancel_editing() {
    if (!editing())
        return;
    for (RecordPart *part : parts_)
        part->restore_working();
    set_edit_mode(false);
    redisplay_current_record();
}

bool RecordSession::save_current_record() {
    AppState &s = app_state();
    const int number = s.current_record_id;
    db::Database *rec = find_shown_record();
    if (!rec)
        return false;
    const bool is_me = s.current_item_name == kMe;
    bool written = true;
    {
        db::Transaction tx(engine_);  // rolled back unless committed
        for (int i = 1; written && i <= rec->record_count(); ++i) {
            rec->go_to(i);
            if (rec->read_int(field::kNumber) != number)
                continue;
            for (RecordPart *part : parts_)
                written = written && part->write_record(*rec, is_me);
        }
        written = written && tx.commit();
    }
    if (!written) {
        ui::show_message(dialog_parent_, QStringLiteral("资料未能保存，人际库未作任何改动。"), QStringLiteral("提示"));
        return false;
    }
    for (RecordPart *part : parts_)
        part->commit_working();
    if (find_shown_record())
        for (RecordPart *part : parts_)
            part->show_record(*engine_.current(), false);
    return true;
}

void RecordSession::clear_record_pages() {
    for (RecordPart *part : parts_)
        part->clear();
}

bool RecordSession::confirm_leave_edit_mode() {
    if (!editing())
        return true;
    switch (ui::ask_yes_no_cancel(dialog_parent_, QStringLiteral("是否保存对当前资料的修改？"), QStringLiteral("询问"))) {
    case ui::kYes:
        if (!save_current_record())
            return false;
        set_edit_mode(false);
        return true;
    case ui::kNo:
        cancel_editing();
        return true;
    case ui::kCancel:
        break;
    }
    return false;
}

void RecordSession::jump_to_person(int position) {
    if (confirm_leave_edit_mode())
        emit jump_requested(position);
}

} // namespace nexalia::people

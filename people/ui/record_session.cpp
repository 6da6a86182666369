/*
 * Keeps the shown person and edit mode, and drives the record pages through RecordPart.
 * show_person_record and redisplay_current_record hand the pages the current record, and
 * set_edit_mode switches all of them. save_current_record has each page write into every copy of
 * the person inside one transaction. A page call may move the cursor or change the current
 * database, so the session reopens the library and returns to the saved record between pages.
 * Working lists become committed only after the transaction commits, and cancel_editing restores
 * them.
 */
#include "people/ui/record_session.h"

#include "library/person_schema.h"
#include "people/tree_store.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "state/app_state.h"

#include <QApplication>

namespace nexalia::people {

namespace {

const QString kMe = QStringLiteral("我");

} // namespace

RecordSession::RecordSession(db::Engine &engine, QObject *parent) : QObject(parent), engine_(engine) {}

bool RecordSession::editing() const { return app_state().edit_mode; }

void RecordSession::show_person_record(int n) {
    AppState &s = app_state();
    bool new_person = false;
    // Only an item whose image marks a person updates the pages; for a group or a failed move,
    // person_shown still goes out with new_person false.
    if (go_to_position(engine_, n) && is_person_image(engine_.read(field::kImage).toInt())) {
        db::Database &rec = *engine_.current();
        const int number = rec.read_int(field::kNumber);
        s.current_item_name = rec.read_text(field::kLabel);
        // Clicking a second copy of the person already shown gives the same number, so new_person
        // is false.
        new_person = number != s.current_record_id;
        s.current_record_id = number;
        const int record = rec.record_number();
        for (RecordPart *part : parts_) {
            part->show_record(rec, new_person);
            open_library_db(engine_); // a part may have moved the cursor or made another database current
            rec.go_to(record);
        }
        s.current_person_path = tree_item_path(engine_, n);
    }
    emit person_shown(n, new_person);
}

// The first record of the shown person in "人际库"; nullptr when none.
db::Database *RecordSession::find_shown_record() {
    const int number = app_state().current_record_id;
    return number != 0 && go_to_number(engine_, number) ? engine_.current() : nullptr;
}

void RecordSession::redisplay_current_record() {
    db::Database *rec = find_shown_record();
    if (!rec)
        return;
    // The record number is taken once, before any page can move the cursor.
    const int record = rec->record_number();
    for (RecordPart *part : parts_) {
        open_library_db(engine_); // the shown person's record is current for each part
        rec->go_to(record);
        part->redisplay();
    }
}

void RecordSession::set_edit_mode(bool editing) {
    // The flag is stored before the pages are called, so pages that read the application state see
    // the new mode.
    app_state().edit_mode = editing;
    for (RecordPart *part : parts_)
        part->set_edit_mode(editing);
    emit edit_mode_changed(editing);
}

void RecordSession::toggle_edit_mode() {
    AppState &s = app_state();
    if (!s.library_open) {
        emit start_choice_requested();
        return;
    }
    if (!editing()) {
        db::Database *rec = find_shown_record();
        if (!rec)
            return; // nobody is shown: there is nothing to edit
        // The contact texts are loaded before the pages unlock, so pages reading them in edit mode
        // find the stored values.
        contact_edits_.load(*rec);
        set_edit_mode(true);
        find_shown_record(); // the shown person stays the current record
        return;
    }
    if (!save_current_record())
        return; // edit mode, the typed values and the working lists stay
    set_edit_mode(false);
    contact_edits_.clear();
    if (find_shown_record())
        show_person_record(engine_.read(field::kPosition).toInt());
}

void RecordSession::cancel_editing() {
    if (!editing())
        return;
    // Working lists are restored before leaving edit mode, and the pages are then refilled from
    // the stored record.
    ui::WaitCursor wait;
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
    // The shown item's label decides is_me, which every page's write_record receives.
    const bool is_me = s.current_item_name == kMe;
    // Every page writes its working copies; they become the committed ones
    // only when the whole save went through.
    bool written = true;
    // The positions of all copies written, sent out with person_saved.
    QList<int> positions;
    {
        db::Transaction tx(engine_); // rolled back unless committed
        for (int i = 1; written && i <= rec->record_count(); ++i) {
            rec->go_to(i);
            if (rec->read_int(field::kNumber) != number)
                continue;
            positions << rec->read_int(field::kPosition);
            // The contact texts are written first, then each page; once written turns false, the
            // remaining pages are skipped and the loop ends.
            written = contact_edits_.write(*rec);
            for (RecordPart *part : parts_)
                written = written && part->write_record(*rec, is_me);
        }
        // A failed commit counts as a failed save; leaving the block uncommitted rolls everything
        // back.
        written = written && tx.commit();
    }
    if (!written) {
        ui::show_message(dialog_parent_, QStringLiteral("资料未能保存，人际库未作任何改动。"), QStringLiteral("提示"));
        return false;
    }
    // The working copies become the committed ones only after a committed save.
    for (RecordPart *part : parts_)
        part->commit_working();
    emit person_saved(number, positions);
    return true;
}

void RecordSession::clear_record_pages() {
    for (RecordPart *part : parts_)
        part->clear();
    // clear() may change controls, so the lock state is applied again for the present mode.
    refresh_edit_mode();
}

void RecordSession::refresh_edit_mode() {
    for (RecordPart *part : parts_)
        part->set_edit_mode(editing());
}

bool RecordSession::confirm_leave_edit_mode() {
    if (!editing())
        return true;
    switch (
        ui::ask_yes_no_cancel(dialog_parent_, QStringLiteral("是否保存对当前资料的修改？"), QStringLiteral("询问"))) {
    case ui::kYes:
        // A failed save returns false and leaves the user in edit mode with the typed values.
        if (!save_current_record())
            return false;
        set_edit_mode(false);
        contact_edits_.clear();
        return true;
    case ui::kNo: cancel_editing(); return true;
    case ui::kCancel: break;
    }
    return false;
}

void RecordSession::jump_to_person(int position) {
    if (confirm_leave_edit_mode())
        emit jump_requested(position);
}

} // namespace nexalia::people

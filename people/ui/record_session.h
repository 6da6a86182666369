// The shown person and edit mode. The session is the only writer of
// current_record_id, current_item_name, current_person_path and edit_mode;
// the record pages take part through RecordPart and are called in page order.
// The search, the reminder window and the relationship-level window reach a
// person through jump_to_person.
#pragma once

#include "people/contact_edits.h"
#include "people/record_part.h"

#include <QList>
#include <QObject>

class QWidget;

namespace nexalia::people {

class RecordSession : public QObject {
    Q_OBJECT

public:
    explicit RecordSession(db::Engine &engine, QObject *parent = nullptr);

    // The window the session's questions and messages belong to.
    void set_dialog_parent(QWidget *parent) { dialog_parent_ = parent; }
    // Adds a record page; pages are called in the order they were added.
    void add_part(RecordPart *part) { parts_ << part; }

    // Shows the record of the tree item at position n. A person becomes the
    // shown person; a group leaves the pages as they are.
    void show_person_record(int n);
    // Shows the shown person's record again, found by its number.
    void redisplay_current_record();
    // View mode → edit mode; edit mode → the record saved, view mode, the
    // person shown again from the copy that comes first. Without a library
    // the start choice is asked for.
    void toggle_edit_mode();
    // Leaves edit mode without saving: the pages show the record as stored.
    void cancel_editing();
    // Commits the working lists and writes them, the contact texts and the
    // pages into every copy of the shown person in one transaction. False
    // when a write failed: nothing was written and the lists are as before.
    bool save_current_record();
    // Empties every record page and every list of the shown person; no person
    // is shown. The pages stay locked or unlocked as the mode is.
    void clear_record_pages();
    // Has every record page lock or unlock its controls for the present mode
    // (view mode locks them); the program calls it once at start-up.
    void refresh_edit_mode();
    // In edit mode asks "是否保存对当前资料的修改？": Yes saves, No cancels the
    // edits, Cancel stays. True when the caller may go on (also outside edit mode).
    bool confirm_leave_edit_mode();
    // Asks to leave edit mode, then has the main window select, expand and show the item at position.
    void jump_to_person(int position);
    // The start choice window is wanted (no library is open).
    void request_start_choice() { emit start_choice_requested(); }

    bool editing() const;
    // The contact texts held while the shown person is edited.
    ContactEdits &contact_edits() { return contact_edits_; }

signals:
    void edit_mode_changed(bool editing);
    void person_shown(int position, bool new_person);
    // Every record of the person numbered `number` was written (at `positions`).
    void person_saved(int number, const QList<int> &positions);
    void jump_requested(int position);
    void start_choice_requested();

private:
    db::Database *find_shown_record();
    void set_edit_mode(bool editing);

    db::Engine &engine_;
    QList<RecordPart *> parts_;
    QWidget *dialog_parent_ = nullptr;
    ContactEdits contact_edits_;
};

} // namespace nexalia::people

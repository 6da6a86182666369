/*
 * Keeps at most one ReminderWindow and one RelationLevelWindow through QPointers, which become
 * null once a window is deleted, including by close with WA_DeleteOnClose. Each build first
 * deletes the window it replaces. Both windows route person_requested to jump_to, which finds the
 * person's position and moves the record session there. load_reminder_window writes the indicator,
 * and open_todays_reminders reads that text back to decide whether to rebuild. hide_windows
 * records the windows it hid so show_windows restores exactly those.
 */
#include "relations/ui/relation_windows.h"

#include "people/ui/record_session.h"
#include "platform/ui/message_box.h"
#include "relations/ui/library_records.h"
#include "relations/ui/relation_level_window.h"
#include "relations/ui/reminder_window.h"
#include "state/app_state.h"

#include <QLabel>

namespace nexalia::relations {

namespace {

using namespace Qt::Literals::StringLiterals;

// open_todays_reminders compares the indicator against this string, so both sides must use it.
const QString kHasReminders = u"有提醒"_s;

} // namespace

RelationWindows::RelationWindows(const Context &context, QObject *parent) : QObject(parent), ctx_(context) {}

RelationWindows::~RelationWindows() { close_windows(); }

ReminderWindow *RelationWindows::reminder_window() const { return reminder_.data(); }

RelationLevelWindow *RelationWindows::relation_level_window() const { return level_.data(); }

void RelationWindows::open_relation_level_window(int intention, int my_energy) {
    // 0 means no intention was chosen.
    if (intention <= 0) {
        ui::show_message(ctx_.dialog_parent, u"请先选择您的发展意向再进行设置。"_s, u"提示"_s);
        return;
    }
    // Deleting through the QPointer nulls it; with no window the delete is of a null pointer and
    // does nothing.
    delete level_.data(); // built anew with the intention now chosen
    // Built without a parent, so it is a top-level window that lives until closed, rebuilt or
    // removed by close_windows.
    auto *window = new RelationLevelWindow(ctx_.engine, intention, my_energy);
    level_ = window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Minimised only when the person is really shown; after a refusal it stays as it was.
    connect(window, &RelationLevelWindow::person_requested, this, [this, window](int number, const QString &name) {
        if (jump_to(number, name, window)) {
            window->showMinimized();
        } else {
            window->raise();
            window->activateWindow();
        }
    });
    connect(window, &RelationLevelWindow::star_level_written, this, &RelationWindows::star_level_written);
    window->init_relation_level_window(read_library_records(ctx_.engine));
    window->show();
}

void RelationWindows::load_reminder_window(bool requested) {
    // One window at a time.
    delete reminder_.data();
    // The run directory is where the window writes the kNoAutoRemind setting.
    auto *window = new ReminderWindow(ctx_.state.run_directory);
    reminder_ = window;
    connect(window, &ReminderWindow::person_requested, this,
            [this, window](int number, const QString &name) { jump_to(number, name, window); });
    connect(window, &ReminderWindow::auto_remind_changed, this, &RelationWindows::set_auto_remind);
    // The return says whether any of the three lists has rows; auto_remind_ sets the check box.
    const bool any = window->build_reminder_window(read_library_records(ctx_.engine), auto_remind_);
    ctx_.indicator->setText(any ? kHasReminders : u"无提醒"_s);
    // A window not shown is deleted at once and reminder_ becomes null, but the indicator has
    // already been written.
    if (any && (auto_remind_ || requested)) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->raise();
    } else {
        delete window;
    }
}

void RelationWindows::open_todays_reminders() {
    if (!ctx_.state.library_open)
        return;
    // The indicator holds the result of the last load; requested true shows the window even with
    // automatic reminding off.
    if (ctx_.indicator->text() == kHasReminders) {
        load_reminder_window(true);
    } else {
        ui::show_message(ctx_.dialog_parent, u"今日没有提醒内容。"_s, u"提示"_s);
    }
}

void RelationWindows::set_auto_remind(bool auto_remind) {
    auto_remind_ = auto_remind;
    if (reminder_)
        reminder_->show_auto_remind(auto_remind);
    // Emitted on every call, even when the value is unchanged.
    emit auto_remind_set(auto_remind);
}

// Deleted outright rather than closed, so hidden windows go too; hidden_ would only hold null
// pointers afterwards.
void RelationWindows::close_windows() {
    delete reminder_.data();
    delete level_.data();
    hidden_.clear();
}

void RelationWindows::hide_windows() {
    // Only windows visible now are remembered, so show_windows brings back none that was not
    // showing.
    for (QWidget *w : std::initializer_list<QWidget *>{reminder_.data(), level_.data()}) {
        if (w && w->isVisible()) {
            w->hide();
            hidden_ << w;
        }
    }
}

void RelationWindows::show_windows() {
    // A window deleted while hidden has a null pointer here and is skipped.
    for (const QPointer<QWidget> &w : hidden_)
        if (w)
            w->show();
    hidden_.clear();
}

// A row's person in the main window: the edits of the shown person are asked
// about first, and a number now held by someone else goes nowhere. True when
// the person is shown (the question was not cancelled, the save went through).
bool RelationWindows::jump_to(int item_number, const QString &name, QWidget *dialog_parent) {
    const std::optional<int> position = locate_listed_person(ctx_.engine, item_number, name, dialog_parent);
    if (!position)
        return false;
    ctx_.session.jump_to_person(*position);
    // If the session is still editing, the question about the shown person's edits held the jump
    // back, and that counts as not shown.
    return !ctx_.session.editing();
}

} // namespace nexalia::relations

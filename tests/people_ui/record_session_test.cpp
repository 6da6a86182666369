// The record session over a real library, with record pages that stand in
// for the real ones and message boxes answered by the test.
#include "people/ui/record_session.h"

#include "library/person_schema.h"
#include "people/tree_store.h"
#include "platform/ui/message_box.h"
#include "state/app_state.h"
#include "tests/support/library_builder.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nexalia::people {
namespace {

using namespace Qt::Literals::StringLiterals;

// Writes 姓名 := its text into every copy; remembers what the session asked of it.
struct FakePart : RecordPart {
    // Records the label the session shows, with "+" appended when the session says the person is
    // new.
    void show_record(db::Database &rec, bool new_person) override {
        shown << rec.read_text(field::kLabel) + (new_person ? u"+"_s : u""_s);
    }
    void set_edit_mode(bool editing) override { modes << editing; }
    void commit_working() override { ++commits; }
    void restore_working() override { ++restores; }
    // Logs the position of each copy it is handed, so a test can check that every copy was visited
    // in order. With fail set it returns false before writing anything.
    bool write_record(db::Database &rec, bool is_me) override {
        writes << rec.read_int(field::kPosition);
        last_is_me = is_me;
        return fail ? false : rec.write(u"姓名"_s, name);
    }
    void clear() override { ++clears; }

    QStringList shown;
    QList<bool> modes;
    QList<int> writes;
    int commits = 0, restores = 0, clears = 0;
    bool last_is_me = false, fail = false;
    QString name = u"改过"_s;
};

// Each test gets a fresh library file in its own temporary folder, plus a session that has the one
// fake page attached.
class RecordSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        init_global_arrays();
        // 我; 朋友 and 同事 each holding a copy of 张三 (number 4); 李四 alone.
        ASSERT_TRUE(testing::make_library(engine, dir.filePath(u"人际.edb"_s),
                                          {{u"我", 0, -1, 1},
                                           {u"朋友", 1, 0, 2, 4},
                                           {u"张三", 2, 1, 4},
                                           {u"同事", 3, 0, 3, 4},
                                           {u"张三", 4, 3, 4},
                                           {u"李四", 5, 3, 5, 2}}));
        // Marks the library as open in the shared state that the session reads.
        app_state().library_open = true;
        session.add_part(&part);
        // Every message box the session raises is logged by its text and answered with answer,
        // which is Yes unless a test changes it.
        ui::set_message_box_handler([this](ui::MessageKind, const QString &text, const QString &) {
            questions << text;
            return answer;
        });
    }
    // Removes the handler so later tests do not reach this fixture after it is gone, then frees
    // the globals set up in SetUp.
    void TearDown() override {
        ui::set_message_box_handler({});
        free_globals_at_exit();
    }
    // Gives "?" when the position cannot be reached, so a missing record fails the comparison
    // instead of reading stale data.
    QString name_at(int position) {
        return go_to_position(engine, position) ? engine.read(u"姓名"_s).toString() : u"?"_s;
    }

    QTemporaryDir dir;
    db::Engine engine;
    RecordSession session{engine};
    FakePart part;
    QStringList questions;
    int answer = ui::kYes;
};

// Position 2 is new and gets "+". Position 4 is a second copy of the same person, so it is shown
// without "+". Group 1 never reaches the page but still emits the signal, which is why four
// signals arrive for three page calls.
TEST_F(RecordSessionTest, APersonBecomesTheShownPersonAGroupLeavesThePagesAlone) {
    QSignalSpy shown(&session, &RecordSession::person_shown);
    session.show_person_record(2);
    session.show_person_record(4); // the other copy of 张三
    session.show_person_record(1); // a group
    session.show_person_record(5);
    EXPECT_EQ(part.shown, QStringList({u"张三+"_s, u"张三"_s, u"李四+"_s}));
    EXPECT_EQ(app_state().current_record_id, 5);
    EXPECT_EQ(app_state().current_item_name, u"李四"_s);
    // The path joins the ancestors' names from the root down, separated by backslashes.
    EXPECT_EQ(app_state().current_person_path, u"我\\同事\\李四"_s);
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[2], (QList<QVariant>{1, false}));
}

// Turning edit mode on and off again saves. Both copies of 张三 (positions 2 and 4) must be written,
// and the working copy committed once.
TEST_F(RecordSessionTest, SaveWritesEveryCopyInOneTransactionOrNothing) {
    session.show_person_record(2);
    session.toggle_edit_mode();
    ASSERT_TRUE(session.editing());
    session.toggle_edit_mode(); // saves
    EXPECT_FALSE(session.editing());
    EXPECT_EQ(part.writes, QList<int>({2, 4}));
    EXPECT_FALSE(part.last_is_me);
    EXPECT_EQ(name_at(2), u"改过"_s);
    EXPECT_EQ(name_at(4), u"改过"_s);
    EXPECT_EQ(part.commits, 1);
    EXPECT_EQ(part.modes, QList<bool>({true, false}));

    // A part whose write fails: nothing is written, the message says so, edit mode stays.
    session.toggle_edit_mode();
    // From this point every write_record call fails, and the new name must not reach either copy.
    part.fail = true;
    part.name = u"不该写入"_s;
    session.toggle_edit_mode();
    EXPECT_TRUE(session.editing());
    // Position 2 still holds the first save's name, so the failed save left the earlier copies
    // untouched as well.
    EXPECT_EQ(name_at(2), u"改过"_s);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], u"资料未能保存，人际库未作任何改动。"_s);
}

TEST_F(RecordSessionTest, LeavingEditModeAsksAndFollowsTheAnswer) {
    const struct {
        int answer;
        bool fails;
        bool goes_on, still_editing;
        const char16_t *stored;
    } cases[] = {
        {ui::kYes, false, true, false, u"新名"},
        {ui::kYes, true, false, true, u""}, // a failed save stays, as if cancelled
        {ui::kNo, false, true, false, u""},
        {ui::kCancel, false, false, true, u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        // Clears 李四's name before each round, so an empty stored name means the round did not
        // save.
        ASSERT_TRUE(go_to_position(engine, 5) && engine.write(u"姓名"_s, QString()));
        session.show_person_record(5);
        questions.clear();
        // A fresh fake resets all counters and logs between rounds.
        part = FakePart();
        part.name = u"新名"_s;
        part.fail = c.fails;
        // Turns edit mode on through the shared state rather than by toggling.
        app_state().edit_mode = true;
        answer = c.answer;
        // A new spy each round, so only this round's jump is counted.
        QSignalSpy jumps(&session, &RecordSession::jump_requested);
        session.jump_to_person(2);
        ASSERT_FALSE(questions.isEmpty());
        EXPECT_EQ(questions[0], u"是否保存对当前资料的修改？"_s);
        EXPECT_EQ(jumps.size(), c.goes_on ? 1 : 0);
        EXPECT_EQ(session.editing(), c.still_editing);
        EXPECT_EQ(name_at(5), QString::fromUtf16(c.stored));
        // Only the No answer discards the edits through restore_working.
        EXPECT_EQ(part.restores, c.answer == ui::kNo ? 1 : 0);
    }
    // Outside edit mode nothing is asked.
    app_state().edit_mode = false;
    questions.clear();
    EXPECT_TRUE(session.confirm_leave_edit_mode());
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(RecordSessionTest, NoShownPersonNoEditMode) {
    // With no person shown, the toggle has nothing to edit and stays off.
    session.toggle_edit_mode();
    EXPECT_FALSE(session.editing());
    session.show_person_record(2);
    app_state().current_record_id = 0; // its node was deleted
    // A record id of 0 counts as no person shown, so edit mode still cannot start.
    session.toggle_edit_mode();
    EXPECT_FALSE(session.editing());
    session.clear_record_pages();
    EXPECT_EQ(part.clears, 1);
}

} // namespace
} // namespace nexalia::people

// The windows of the interpersonal part that stand beside the main window:
// ReminderWindow and RelationLevelWindow. One of each at a time; both close
// when another library is created or opened and at exit, and hide while the
// main window is in the tray.
#pragma once

#include <QObject>
#include <QPointer>

class QLabel;
class QWidget;

namespace nexalia {
struct AppState;
namespace db {
class Engine;
}
namespace people {
class RecordSession;
}
} // namespace nexalia

namespace nexalia::relations {

class ReminderWindow;
class RelationLevelWindow;

class RelationWindows : public QObject {
    Q_OBJECT

public:
    struct Context {
        db::Engine &engine;
        AppState &state;
        people::RecordSession &session;
        QLabel *indicator;      // 状态条1 part 1: "有提醒" or "无提醒"
        QWidget *dialog_parent; // the main window
    };
    RelationWindows(const Context &context, QObject *parent = nullptr);
    ~RelationWindows() override;

    // Builds ReminderWindow anew (an open one closes first), writes the
    // indicator and shows the window when it has reminders and automatic
    // reminding is on or the window was asked for (requested).
    void load_reminder_window(bool requested = false);
    // 交往级别设置按钮 with the intention chosen (0: none) and the user's own
    // energy; an open window is built anew.
    void open_relation_level_window(int intention, int my_energy);
    // The menu 今日提醒.
    void open_todays_reminders();
    // Automatic reminding (the section [Remind] of "SET.DLL"): set at start-up
    // and by either check box; 提醒选择框 and 选择框_显示提醒 follow.
    bool auto_remind() const { return auto_remind_; }
    void set_auto_remind(bool auto_remind);
    // Library create/open and exit.
    void close_windows();
    // The main window goes to the tray and comes back (password accepted).
    void hide_windows();
    void show_windows();

    ReminderWindow *reminder_window() const;
    RelationLevelWindow *relation_level_window() const;

signals:
    // Automatic reminding changed: 选择框_显示提醒 follows.
    void auto_remind_set(bool auto_remind);
    // The level window wrote 星级 of the person numbered item_number.
    void star_level_written(int item_number, int level);

private:
    bool jump_to(int item_number, const QString &name, QWidget *dialog_parent);

    Context ctx_;
    bool auto_remind_ = true;
    QPointer<ReminderWindow> reminder_;
    QPointer<RelationLevelWindow> level_;
    QList<QPointer<QWidget>> hidden_; // hidden for the tray
};

} // namespace nexalia::relations

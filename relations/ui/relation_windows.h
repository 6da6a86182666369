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
    // indicator and shows the window when it has reminders and is wanted.
    void load_reminder_window();
    // 交往级别设置按钮 with the intention chosen (0: none); an open window is built anew.
    void open_relation_level_window(int intention);
    // The menu 今日提醒.
    void open_todays_reminders();
    // 选择框_显示提醒 changed automatic reminding.
    void auto_remind_changed();
    // Library create/open and exit.
    void close_windows();
    // The main window goes to the tray and comes back (password accepted).
    void hide_windows();
    void show_windows();

    ReminderWindow *reminder_window() const;
    RelationLevelWindow *relation_level_window() const;

signals:
    // 提醒选择框 changed automatic reminding: 选择框_显示提醒 follows.
    void auto_remind_set(bool auto_remind);
    // The level window wrote 星级 of the person numbered item_number.
    void star_level_written(int item_number, int level);

private:
    void jump_to(int item_number, const QString &name);

    Context ctx_;
    QPointer<ReminderWindow> reminder_;
    QPointer<RelationLevelWindow> level_;
    QList<QPointer<QWidget>> hidden_; // hidden for the tray
};

} // namespace nexalia::relations

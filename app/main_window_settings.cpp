// The settings page of the main window: every control writes its section of
// "SET.DLL" at once and updates the running program.
#include "app/main_window.h"

#include "app/app_state.h"
#include "app/settings.h"
#include "library/person_schema.h"
#include "platform/text.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shortcuts.h"
#include "platform/ui/tabs.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>

namespace nexalia::app {

namespace {

// Title of every message box this page raises.
const QString kTip = QStringLiteral("提示");

// Calls back on a left press of a control; used for labels and frames that
// act like buttons.
class PressFilter : public QObject {
public:
    // Parented to the target, so it is deleted with it; one filter per control, installed at
    // construction.
    PressFilter(QWidget *target, std::function<void(const QPoint &)> on_press)
        : QObject(target), on_press_(std::move(on_press)) {
        target->installEventFilter(this);
    }
    // Only a left press is taken: the callback gets the point in the control's own coordinates,
    // and returning true keeps the press from the control, so it never acts on it itself. Other
    // buttons and every other event pass through untouched.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() == Qt::LeftButton) {
                on_press_(e->position().toPoint());
                return true;
            }
        }
        return false;
    }
private:
    std::function<void(const QPoint &)> on_press_;
};

// A mask label covering controls: while it is shown they cannot be used
// (not even from the keyboard).
class MaskFilter : public QObject {
public:
    // Parented to the mask and applied at once from the mask's own hidden flag, so a mask shown
    // before the filter is built disables its controls immediately. Disabled controls take neither
    // clicks nor keyboard focus, which is what keeps the keyboard out as well.
    MaskFilter(QWidget *mask, QList<QWidget *> covered) : QObject(mask), covered_(std::move(covered)) {
        mask->installEventFilter(this);
        apply(!mask->isHidden());
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        // ShowToParent and HideToParent follow the mask's own show() and hide(), even while the
        // page is not on screen, so enabling tracks the mask rather than the page's visibility.
        // The event is never consumed.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            apply(event->type() == QEvent::ShowToParent);
        return QObject::eventFilter(watched, event);
    }
private:
    void apply(bool masked) {
        for (QWidget *w : covered_)
            w->setEnabled(!masked);
    }
    QList<QWidget *> covered_;
};

// The blocker silences the button's signals only for this change and restores them when it goes
// out of scope, so no connected handler reacts to a state set by code.
void set_checked_quietly(QAbstractButton *b, bool checked) {
    const QSignalBlocker block(b);
    b->setChecked(checked);
}

} // namespace

// Wires every settings control to its handler; the press and mask filters are owned by the
// controls they watch, so nothing here needs deleting.
void MainWindow::connect_settings_page() {
    auto &p = settings;
    // The six hide boxes share one handler; the captured box tells it which row of its table
    // applies.
    for (QCheckBox *box : {p.选择框_隐藏人际, p.选择框_隐藏客户, p.选择框_隐藏搜索, p.选择框_隐藏设置, p.选择框_隐藏打印,
                           p.选择框_隐藏工具})
        connect(box, &QCheckBox::clicked, this, [this, box] { on_page_box_clicked(box); });
    connect(p.选择框_弹出窗口, &QCheckBox::clicked, this, &MainWindow::on_popup_window_box_clicked);
    connect(p.选择框_显示提醒, &QCheckBox::clicked, this, &MainWindow::on_remind_box_clicked);
    connect(p.软件名称按钮, &QPushButton::clicked, this, &MainWindow::on_software_name_clicked);
    // The strip's colours come only from this gradient: on_colour_strip_pressed reads the colour
    // back from the rendered label, so changing the stops changes the colours a press picks.
    p.彩条标签->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #ff0000, stop:0.17 #ffff00, stop:0.33 #00ff00,"
        " stop:0.5 #00ffff, stop:0.67 #0000ff, stop:0.83 #ff00ff, stop:1 #ff0000);"));
    new PressFilter(p.彩条标签, [this](const QPoint &pos) { on_colour_strip_pressed(pos); });
    connect(p.默认底色单选框, &QRadioButton::clicked, this, &MainWindow::on_default_colour_chosen);
    new PressFilter(p.默认色外形框, [this](const QPoint &) { on_default_colour_chosen(); });
    connect(p.选择框_系统默认分组, &QCheckBox::clicked, this, &MainWindow::on_system_groups_clicked);
    connect(p.选择框_自定义分组, &QCheckBox::clicked, this, &MainWindow::on_custom_groups_clicked);
    connect(p.确定分组按钮, &QPushButton::clicked, this, &MainWindow::on_confirm_groups_clicked);
    connect(p.浏览目录按钮, &QPushButton::clicked, this, &MainWindow::on_browse_directory_clicked);
    connect(p.确定密码按钮, &QPushButton::clicked, this, &MainWindow::on_confirm_password_clicked);
    // A press on the transparent label over the password frame brings up the start choice window.
    new PressFilter(p.数据库加密透明标签, [this](const QPoint &) { load_start_choice_window(); });
    // Shown before its MaskFilter is built, so the four password controls start disabled.
    p.数据库加密透明标签->show();  // no library is open at start
    new MaskFilter(p.数据库加密透明标签, {p.原密码编辑框, p.新密码编辑框, p.重密码编辑框, p.确定密码按钮});
    new MaskFilter(p.自定分组透明标签, {p.自定分组编辑框});
    // The quick-launch bar has no counterpart on this desktop.
    p.选择框_快速启动->hide();
    // Desktop and program-menu boxes share one handler that creates or removes the shortcut.
    for (QCheckBox *box : {p.选择框_桌面图标, p.选择框_程序菜单})
        connect(box, &QCheckBox::clicked, this, [this, box] { on_shortcut_box_clicked(box); });
}

// Each row maps a box to its settings section, tab index, AppState flag and whether the stored
// value is reversed; only the clicked box's row acts.
void MainWindow::on_page_box_clicked(QCheckBox *box) {
    AppState &s = app_state();
    const bool checked = box->isChecked();
    struct Entry { QCheckBox *box; const char *section; int page; int *flag; bool reversed; };
    const Entry entries[] = {
        {settings.选择框_隐藏人际, "interpersonal", kInterpersonalPage, &s.hide_interpersonal_page, true},
        {settings.选择框_隐藏客户, "customers", kCustomersPage, &s.hide_customers_page, false},
        {settings.选择框_隐藏搜索, "search", kSearchPage, &s.hide_search_page, false},
        {settings.选择框_隐藏设置, "setup", kSettingsPage, &s.hide_settings_page, false},
        {settings.选择框_隐藏打印, "Print", kPrintPage, &s.hide_print_page, false},
        {settings.选择框_隐藏工具, "tool", kToolsPage, &s.hide_tools_page, false},
    };
    for (const Entry &e : entries) {
        if (e.box != box)
            continue;
        // For five boxes "1" is written when the box is unchecked; for the interpersonal box it is
        // written when checked. Unchecking the search box: write_one is true, "search" gets "1",
        // the flag becomes 0 and the tab is shown. The flag always mirrors the checked state.
        const bool write_one = e.reversed ? checked : !checked;
        write_setting(s.run_directory, QString::fromUtf8(e.section), write_one ? QStringLiteral("1") : QString());
        *e.flag = checked ? 1 : 0;
        // The settings page itself stays until another page is chosen.
        if (e.page != kSettingsPage)
            ui::set_tab_shown(tabs(), e.page, !checked || tabs()->currentIndex() == e.page);
    }
}

// "Login" holds "1" only when the box is unchecked; an empty section means the start window is
// shown.
void MainWindow::on_popup_window_box_clicked() {
    AppState &s = app_state();
    const bool checked = settings.选择框_弹出窗口->isChecked();
    write_setting(s.run_directory, QStringLiteral("Login"), checked ? QString() : QStringLiteral("1"));
    s.show_start_window = checked ? 1 : 0;
}

void MainWindow::on_remind_box_clicked() {
    AppState &s = app_state();
    const bool checked = settings.选择框_显示提醒->isChecked();
    write_setting(s.run_directory, QStringLiteral("Remind"), checked ? QString() : QStringLiteral("1"));
    s.auto_remind = checked ? 1 : 0;
}

// Only ASCII spaces are removed, so a name of spaces alone counts as empty: the default title
// comes back and the "name" section is cleared.
void MainWindow::on_software_name_clicked() {
    AppState &s = app_state();
    const QString name = settings.软件名称编辑框->text().remove(QLatin1Char(' '));
    if (!name.isEmpty()) {
        s.window_title = name;
        setWindowTitle(name);
        write_setting(s.run_directory, QStringLiteral("name"), name);
        ui::show_message(this, QStringLiteral("软件名更新成功"), kTip);
        settings.软件名称编辑框->clear();
    } else {
        s.window_title = kDefaultTitle;
        setWindowTitle(kDefaultTitle);
        write_setting(s.run_directory, QStringLiteral("name"), QString());
        ui::show_message(this, QStringLiteral("软件名称：") + kDefaultTitle, kTip);
    }
}

// Checked quietly so no radio-button handler reacts while the colour is taken from the strip.
void MainWindow::on_colour_strip_pressed(const QPoint &pos) {
    set_checked_quietly(settings.自定义色单选框, true);
    // The colour under the pointer, as the strip itself draws it.
    const QImage strip = settings.彩条标签->grab().toImage();
    // Clamping keeps the point inside the grabbed image, so pixelColor is never asked for a pixel
    // outside it.
    const QPoint at(qBound(0, pos.x(), strip.width() - 1), qBound(0, pos.y(), strip.height() - 1));
    const QColor colour = strip.pixelColor(at);
    apply_skin_colour(colour);
    write_setting(app_state().run_directory, QStringLiteral("color"), QString::number(to_windows_colour(colour)));
}

// An empty "color" section stands for the designed colours.
void MainWindow::on_default_colour_chosen() {
    set_checked_quietly(settings.默认底色单选框, true);
    apply_skin_colour(std::nullopt);
    write_setting(app_state().run_directory, QStringLiteral("color"), QString());
}

// The built-in default groups: the custom list is forgotten.
void MainWindow::choose_system_groups() {
    AppState &s = app_state();
    settings.选择框_系统默认分组->setChecked(true);
    settings.选择框_自定义分组->setChecked(false);
    settings.自定分组透明标签->show();
    s.custom_default_groups.clear();
    write_setting(s.run_directory, QStringLiteral("group"), QString());
}

// The user's default groups: the typed list, tidied, is kept when it names any.
void MainWindow::choose_custom_groups() {
    AppState &s = app_state();
    settings.选择框_自定义分组->setChecked(true);
    settings.选择框_系统默认分组->setChecked(false);
    settings.自定分组透明标签->hide();
    const QString list = normalize_group_list(settings.自定分组编辑框->text());
    if (list.isEmpty())
        return;
    s.custom_default_groups = list;
    settings.自定分组编辑框->setText(list);
    write_setting(s.run_directory, QStringLiteral("group"), list);
}

// The two boxes act as a pair: either one's new state alone decides which choice is made.
void MainWindow::on_system_groups_clicked() {
    if (settings.选择框_系统默认分组->isChecked())
        choose_system_groups();
    else
        choose_custom_groups();
}

void MainWindow::on_custom_groups_clicked() {
    if (settings.选择框_自定义分组->isChecked()) {
        choose_custom_groups();
        // The edit is usable here because choose_custom_groups hid its mask.
        settings.自定分组编辑框->setFocus(Qt::OtherFocusReason);
    } else {
        choose_system_groups();
    }
}

// Stored only when the custom box is checked and the tidied list is not empty; any other case
// warns and empties the edit.
void MainWindow::on_confirm_groups_clicked() {
    AppState &s = app_state();
    const QString list = normalize_group_list(settings.自定分组编辑框->text());
    if (settings.选择框_自定义分组->isChecked() && !list.isEmpty()) {
        s.custom_default_groups = list;
        settings.自定分组编辑框->setText(list);
        write_setting(s.run_directory, QStringLiteral("group"), list);
        return;
    }
    ui::show_message(this, QStringLiteral("通用分阻填写格式有误。"), kTip);
    settings.自定分组编辑框->clear();
}

// A chosen folder is kept internally, shown with a trailing slash and written relative to the
// program's drive.
void MainWindow::on_browse_directory_clicked() {
    AppState &s = app_state();
    const QString folder = ui::choose_folder(this, QStringLiteral("设置数据库存放地址"), s.initial_library_directory);
    if (!folder.isEmpty()) {
        s.initial_library_directory = internal_path(folder);
        settings.数据库初始目录标签->setText(with_trailing_slash(s.initial_library_directory));
        write_setting(s.run_directory, QStringLiteral("contents"),
                      portable_directory(s.initial_library_directory, s.program_drive));
        return;
    }
    // A cancelled dialog restores the default directory, clears the section and creates the
    // default folder when it is missing.
    s.initial_library_directory.clear();
    write_setting(s.run_directory, QStringLiteral("contents"), QString());
    const QString def = default_library_directory(s.run_directory);
    settings.数据库初始目录标签->setText(with_trailing_slash(def));
    QDir().mkpath(def);
}

// The original password is compared with the one remembered at opening or at the last successful
// change; on a mismatch nothing is written.
void MainWindow::on_confirm_password_clicked() {
    AppState &s = app_state();
    auto &p = settings;
    if (p.原密码编辑框->text() != s.library_password) {
        ui::show_message(this, QStringLiteral("您输入的数据库原密码不正确。"), kTip);
        p.原密码编辑框->clear();
        p.原密码编辑框->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (p.新密码编辑框->text() != p.重密码编辑框->text()) {
        ui::show_message(this, QStringLiteral("您输入的新密码前后不同，请重新输入"), kTip);
        p.新密码编辑框->clear();
        p.重密码编辑框->clear();
        p.新密码编辑框->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString password = p.新密码编辑框->text();
    db::Engine &engine = db::engine();
    // The remembered password changes only when the engine accepts the new one, so later
    // comparisons match the file; all three fields are emptied either way.
    if (engine.set_current(library::kLibraryAlias) && engine.set_password(password)) {
        s.library_password = password;
        ui::show_message(this, QStringLiteral("数据库密码设置成功。"), kTip);
    } else {
        ui::show_message(this, QStringLiteral("数据库密码设置失败，原密码仍然有效。"), kTip);
    }
    p.原密码编辑框->clear();
    p.新密码编辑框->clear();
    p.重密码编辑框->clear();
}

// Shortcuts point at the running executable.
QString MainWindow::shortcut_target() const { return QCoreApplication::applicationFilePath(); }

// Any box but the desktop one maps to the program menu.
static QString shortcut_folder(const MainWindow *w, const QCheckBox *box) {
    return box == w->settings.选择框_桌面图标 ? ui::desktop_folder() : ui::programs_menu_folder();
}

// found receives the path of an existing shortcut to the target; unchecking removes it, checking
// creates one only when none exists, so no duplicate is made.
void MainWindow::on_shortcut_box_clicked(QCheckBox *box) {
    const QString folder = shortcut_folder(this, box);
    QString found;
    const bool exists = ui::shortcut_exists(folder, shortcut_target(), &found);
    if (!box->isChecked()) {
        if (exists)
            QFile::remove(found);
    } else if (!exists) {
        ui::create_shortcut(folder, QStringLiteral("Nexalia"), shortcut_target());
    }
}

// Boxes follow what is on disk; setChecked emits no clicked signal, so refreshing neither creates
// nor removes a shortcut.
void MainWindow::refresh_shortcut_boxes() {
    for (QCheckBox *box : {settings.选择框_桌面图标, settings.选择框_程序菜单})
        box->setChecked(ui::shortcut_exists(shortcut_folder(this, box), shortcut_target()));
}

} // namespace nexalia::app

/*
 * Binds the settings page's controls to ShellSettings and the settings file. Each handler changes
 * the in-memory setting, writes it with settings::write under the run directory, and emits a
 * signal so the shell applies it at once. show_stored_settings and the other public setters fill
 * the controls from outside. Handlers are tied to clicked, which setChecked does not emit, so the
 * page can set its own boxes without re-entering the handlers or rewriting the file. 数据库加密透明标签
 * stays shown until set_library_usable(true) hides it.
 */
#include "app/settings_page.h"

#include "ui_settings_page.h"

#include "db/record_db.h"
#include "library/person_schema.h"
#include "platform/text.h"
#include "platform/ui/event_filters.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/line_edit_display.h"
#include "platform/ui/message_box.h"
#include "platform/ui/path_label.h"
#include "platform/ui/shortcuts.h"
#include "state/app_state.h"
#include "state/paths.h"
#include "state/settings.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace nexalia::app {

namespace {

const QString kTip = QStringLiteral("提示");

// Blocks every signal of b, so no signal such as toggled reaches its connections while the radio
// is set from code.
void set_checked_quietly(QAbstractButton *b, bool checked) {
    const QSignalBlocker block(b);
    b->setChecked(checked);
}

} // namespace

SettingsPage::SettingsPage(const people::PageContext &context, ShellSettings &settings, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::SettingsPage>()), settings_(settings) {
    ui->setupUi(this);
    auto &p = *ui;
    for (QCheckBox *box : {p.选择框_隐藏人际, p.选择框_隐藏客户, p.选择框_隐藏搜索, p.选择框_隐藏设置,
                           p.选择框_隐藏打印, p.选择框_隐藏工具})
        connect(box, &QCheckBox::clicked, this, [this, box] { on_page_box_clicked(box); });
    connect(p.选择框_弹出窗口, &QCheckBox::clicked, this, &SettingsPage::on_popup_window_box_clicked);
    connect(p.选择框_显示提醒, &QCheckBox::clicked, this, &SettingsPage::on_remind_box_clicked);
    connect(p.软件名称按钮, &QPushButton::clicked, this, &SettingsPage::on_software_name_clicked);
    p.彩条标签->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #ff0000, stop:0.17 #ffff00, stop:0.33 #00ff00,"
        " stop:0.5 #00ffff, stop:0.67 #0000ff, stop:0.83 #ff00ff, stop:1 #ff0000);"));
    // Presses on the strip go to on_colour_strip_pressed together with their position.
    new ui::PressFilter(p.彩条标签, [this](const QPoint &pos) { on_colour_strip_pressed(pos); });
    connect(p.默认底色单选框, &QRadioButton::clicked, this, &SettingsPage::on_default_colour_chosen);
    new ui::PressFilter(p.默认色外形框, [this](const QPoint &) { on_default_colour_chosen(); });
    connect(p.选择框_系统默认分组, &QCheckBox::clicked, this, &SettingsPage::on_system_groups_clicked);
    connect(p.选择框_自定义分组, &QCheckBox::clicked, this, &SettingsPage::on_custom_groups_clicked);
    connect(p.确定分组按钮, &QPushButton::clicked, this, &SettingsPage::on_confirm_groups_clicked);
    connect(p.浏览目录按钮, &QPushButton::clicked, this, &SettingsPage::on_browse_directory_clicked);
    connect(p.确定密码按钮, &QPushButton::clicked, this, &SettingsPage::on_confirm_password_clicked);
    // A press on 数据库加密透明标签 asks the shell for the start choice.
    new ui::PressFilter(p.数据库加密透明标签, [this](const QPoint &) { emit start_choice_requested(); });
    p.数据库加密透明标签->show(); // no library is open at start
    new ui::MaskFilter(p.数据库加密透明标签, {p.原密码编辑框, p.新密码编辑框, p.重密码编辑框, p.确定密码按钮});
    new ui::MaskFilter(p.自定分组透明标签, {p.自定分组编辑框});
    // The quick-launch bar has no counterpart on this desktop.
    p.选择框_快速启动->hide();
    for (QCheckBox *box : {p.选择框_桌面图标, p.选择框_程序菜单})
        connect(box, &QCheckBox::clicked, this, [this, box] { on_shortcut_box_clicked(box); });
}

void SettingsPage::on_page_box_clicked(QCheckBox *box) {
    AppState &s = context().state;
    const bool checked = box->isChecked();
    struct Entry {
        QCheckBox *box;
        const settings::Entry &setting;
        int page;
        bool *flag;
        bool reversed;
    };
    const Entry entries[] = {
        {ui->选择框_隐藏人际, settings::kHideInterpersonalPage, people::kInterpersonalPage,
         &settings_.hide_interpersonal_page, true},
        {ui->选择框_隐藏客户, settings::kShowCustomersPage, people::kCustomersPage, &settings_.hide_customers_page,
         false},
        {ui->选择框_隐藏搜索, settings::kShowSearchPage, people::kSearchPage, &settings_.hide_search_page, false},
        {ui->选择框_隐藏设置, settings::kShowSettingsPage, people::kSettingsPage, &settings_.hide_settings_page, false},
        {ui->选择框_隐藏打印, settings::kShowPrintPage, people::kPrintPage, &settings_.hide_print_page, false},
        {ui->选择框_隐藏工具, settings::kShowToolsPage, people::kToolsPage, &settings_.hide_tools_page, false},
    };
    for (const Entry &e : entries) {
        if (e.box != box)
            continue;
        // Only the interpersonal entry stores a hide flag; the others store a show flag. So
        // checking 选择框_隐藏客户 writes "" to kShowCustomersPage, sets hide_customers_page to true and
        // emits page_flag_changed(kCustomersPage, true), while checking 选择框_隐藏人际 writes "1" to
        // kHideInterpersonalPage.
        const bool write_one = e.reversed ? checked : !checked;
        settings::write(s.run_directory, e.setting, write_one ? QStringLiteral("1") : QString());
        *e.flag = checked;
        // The settings page itself stays until another page is chosen.
        if (e.page != people::kSettingsPage)
            emit page_flag_changed(e.page, checked);
    }
}

void SettingsPage::on_popup_window_box_clicked() {
    AppState &s = context().state;
    const bool checked = ui->选择框_弹出窗口->isChecked();
    // The file keeps the negative: an unchecked box writes "1" to kNoStartWindow, and a checked
    // box clears it.
    settings::write(s.run_directory, settings::kNoStartWindow, checked ? QString() : QStringLiteral("1"));
    settings_.show_start_window = checked;
}

void SettingsPage::on_remind_box_clicked() {
    const AppState &s = context().state;
    const bool checked = ui->选择框_显示提醒->isChecked();
    settings::write(s.run_directory, settings::kNoAutoRemind, checked ? QString() : QStringLiteral("1"));
    emit auto_remind_changed(checked);
}

void SettingsPage::show_auto_remind(bool auto_remind) { ui->选择框_显示提醒->setChecked(auto_remind); }

void SettingsPage::on_software_name_clicked() {
    AppState &s = context().state;
    // Every ASCII space is removed. A name made only of spaces therefore counts as empty and
    // restores kDefaultTitle, which is stored as "" in the file.
    const QString name = ui->软件名称编辑框->text().remove(QLatin1Char(' '));
    if (!name.isEmpty()) {
        settings_.window_title = name;
        emit title_changed(name);
        settings::write(s.run_directory, settings::kTitle, name);
        ui::show_message(window(), QStringLiteral("软件名更新成功"), kTip);
        ui->软件名称编辑框->clear();
    } else {
        settings_.window_title = settings::kDefaultTitle;
        emit title_changed(settings::kDefaultTitle);
        settings::write(s.run_directory, settings::kTitle, QString());
        ui::show_message(window(), QStringLiteral("软件名称：") + settings::kDefaultTitle, kTip);
    }
}

void SettingsPage::on_colour_strip_pressed(const QPoint &pos) {
    set_checked_quietly(ui->自定义色单选框, true);
    // The colour under the pointer, as the strip itself draws it.
    const QImage strip = ui->彩条标签->grab().toImage();
    // grab() renders the label as it is drawn, so the picked colour matches the gradient on
    // screen. Clamping keeps a press on the edge inside the image; for example, x equal to the
    // width reads the last column.
    const QPoint at(qBound(0, pos.x(), strip.width() - 1), qBound(0, pos.y(), strip.height() - 1));
    const QColor colour = strip.pixelColor(at);
    emit skin_colour_chosen(colour);
    // The colour is stored as a Windows integer, so pure red is written as "255".
    settings::write(context().state.run_directory, settings::kSkinColour,
                    QString::number(settings::to_windows_colour(colour)));
}

void SettingsPage::on_default_colour_chosen() {
    set_checked_quietly(ui->默认底色单选框, true);
    // An invalid QColor stands for the designed colours, and the empty setting means the same in
    // the file.
    emit skin_colour_chosen(QColor());
    settings::write(context().state.run_directory, settings::kSkinColour, QString());
}

// The built-in default groups: the custom list is forgotten.
void SettingsPage::choose_system_groups() {
    AppState &s = context().state;
    // setChecked emits no clicked signal, so on_system_groups_clicked and on_custom_groups_clicked
    // are not re-entered from here.
    ui->选择框_系统默认分组->setChecked(true);
    ui->选择框_自定义分组->setChecked(false);
    ui->自定分组透明标签->show();
    settings_.custom_default_groups.clear();
    settings::write(s.run_directory, settings::kDefaultGroups, QString());
    emit default_groups_changed(QString());
}

// The user's default groups: the typed list, tidied, is kept when it names any.
void SettingsPage::choose_custom_groups() {
    AppState &s = context().state;
    ui->选择框_自定义分组->setChecked(true);
    ui->选择框_系统默认分组->setChecked(false);
    ui->自定分组透明标签->hide();
    const QString list = settings::normalize_group_list(ui->自定分组编辑框->text());
    // When nothing usable was typed, the boxes switch to custom, but the setting, the file and the
    // shell keep the previous groups.
    if (list.isEmpty())
        return;
    settings_.custom_default_groups = list;
    // The tidied list replaces what was typed, so the box shows exactly what is stored.
    ui::set_text_from_start(ui->自定分组编辑框, list);
    settings::write(s.run_directory, settings::kDefaultGroups, list);
    emit default_groups_changed(list);
}

void SettingsPage::on_system_groups_clicked() {
    // The two boxes act as one choice: unchecking either one selects the other mode.
    if (ui->选择框_系统默认分组->isChecked())
        choose_system_groups();
    else
        choose_custom_groups();
}

void SettingsPage::on_custom_groups_clicked() {
    if (ui->选择框_自定义分组->isChecked()) {
        choose_custom_groups();
        ui->自定分组编辑框->setFocus(Qt::OtherFocusReason);
    } else {
        choose_system_groups();
    }
}

void SettingsPage::on_confirm_groups_clicked() {
    AppState &s = context().state;
    const QString list = settings::normalize_group_list(ui->自定分组编辑框->text());
    // Only a custom choice with a non-empty tidied list is kept. Anything else, including a press
    // while system groups are checked, shows the message and clears the box.
    if (ui->选择框_自定义分组->isChecked() && !list.isEmpty()) {
        settings_.custom_default_groups = list;
        ui::set_text_from_start(ui->自定分组编辑框, list);
        settings::write(s.run_directory, settings::kDefaultGroups, list);
        emit default_groups_changed(list);
        return;
    }
    ui::show_message(window(), QStringLiteral("通用分阻填写格式有误。"), kTip);
    ui->自定分组编辑框->clear();
}

void SettingsPage::on_browse_directory_clicked() {
    AppState &s = context().state;
    const QString folder =
        ui::choose_folder(window(), QStringLiteral("设置数据库存放地址"), settings_.initial_library_directory);
    if (!folder.isEmpty()) {
        // Memory keeps the full path with "/" separators, while the file gets the portable form
        // with the drive replaced by "◎".
        settings_.initial_library_directory = paths::internal_path(folder);
        show_library_directory(settings_.initial_library_directory);
        settings::write(s.run_directory, settings::kLibraryDirectory,
                        paths::portable_directory(settings_.initial_library_directory, s.program_drive));
        return;
    }
    // An empty result resets to the default: the setting is cleared, and the default folder is
    // shown and created.
    settings_.initial_library_directory.clear();
    settings::write(s.run_directory, settings::kLibraryDirectory, QString());
    const QString def = paths::default_library_directory(s.run_directory);
    show_library_directory(def);
    QDir().mkpath(def);
}

void SettingsPage::on_confirm_password_clicked() {
    AppState &s = context().state;
    auto &p = *ui;
    // The checks run in order: first the old password against the one the library was opened with,
    // then the two new boxes against each other. Each failure clears only the boxes involved and
    // returns before the library is touched.
    if (p.原密码编辑框->text() != s.library_password) {
        ui::show_message(window(), QStringLiteral("您输入的数据库原密码不正确。"), kTip);
        p.原密码编辑框->clear();
        p.原密码编辑框->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (p.新密码编辑框->text() != p.重密码编辑框->text()) {
        ui::show_message(window(), QStringLiteral("您输入的新密码前后不同，请重新输入"), kTip);
        p.新密码编辑框->clear();
        p.重密码编辑框->clear();
        p.新密码编辑框->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Two empty boxes match, so the empty text is passed on as the new password.
    const QString password = p.新密码编辑框->text();
    db::Engine &engine = context().engine;
    // The state's password changes only after set_password succeeds, so after a failure the old
    // one still passes the first check.
    if (engine.set_current(library::kLibraryAlias) && engine.set_password(password)) {
        s.library_password = password;
        ui::show_message(window(), QStringLiteral("数据库密码设置成功。"), kTip);
    } else {
        ui::show_message(window(), QStringLiteral("数据库密码设置失败，原密码仍然有效。"), kTip);
    }
    // All three boxes are cleared after any attempt that reached the library.
    p.原密码编辑框->clear();
    p.新密码编辑框->clear();
    p.重密码编辑框->clear();
}

QString SettingsPage::shortcut_target() { return QCoreApplication::applicationFilePath(); }

QString SettingsPage::shortcut_folder(const QCheckBox *box) const {
    // Any box other than 选择框_桌面图标 maps to the program menu folder.
    return box == ui->选择框_桌面图标 ? ui::desktop_folder() : ui::programs_menu_folder();
}

void SettingsPage::on_shortcut_box_clicked(QCheckBox *box) {
    const QString folder = shortcut_folder(box);
    QString found;
    const bool exists = ui::shortcut_exists(folder, shortcut_target(), &found);
    // found holds the existing shortcut's path. An unchecked box deletes it, and a checked box
    // creates a shortcut only when none points at the program yet, so repeated clicks make no
    // duplicates.
    if (!box->isChecked()) {
        if (exists)
            QFile::remove(found);
    } else if (!exists) {
        ui::create_shortcut(folder, QStringLiteral("Nexalia"), shortcut_target());
    }
}

void SettingsPage::refresh_shortcut_boxes() {
    for (QCheckBox *box : {ui->选择框_桌面图标, ui->选择框_程序菜单})
        box->setChecked(ui::shortcut_exists(shortcut_folder(box), shortcut_target()));
}

SettingsPage::~SettingsPage() = default;

QWidget *SettingsPage::page_shown(bool) {
    refresh_shortcut_boxes();
    // While no library path is shown, 数据库加密透明标签 is shown again.
    if (ui->数据库全路径标签->text().isEmpty())
        ui->数据库加密透明标签->show();
    return nullptr;
}

void SettingsPage::show_stored_settings(const QString &stored_directory) {
    ui->选择框_弹出窗口->setChecked(settings_.show_start_window);
    ui->选择框_隐藏工具->setChecked(settings_.hide_tools_page);
    ui->选择框_隐藏打印->setChecked(settings_.hide_print_page);
    ui->选择框_隐藏设置->setChecked(settings_.hide_settings_page);
    ui->选择框_隐藏搜索->setChecked(settings_.hide_search_page);
    ui->选择框_隐藏客户->setChecked(settings_.hide_customers_page);
    ui->选择框_隐藏人际->setChecked(settings_.hide_interpersonal_page);
    // A stored custom list selects custom mode and enables its edit box. An empty list means
    // system groups, with 自定分组透明标签 shown and the edit box disabled.
    const bool custom = !settings_.custom_default_groups.isEmpty();
    ui->选择框_系统默认分组->setChecked(!custom);
    ui->选择框_自定义分组->setChecked(custom);
    ui->自定分组透明标签->setVisible(!custom);
    ui->自定分组编辑框->setEnabled(custom);
    if (custom)
        ui::set_text_from_start(ui->自定分组编辑框, settings_.custom_default_groups);
    // An empty stored directory leaves "" here, which means the default folder;
    // resolve_library_directory creates and shows that folder.
    settings_.initial_library_directory = resolve_library_directory(stored_directory);
}

void SettingsPage::set_skin_radio(bool custom) {
    ui->默认底色单选框->setChecked(!custom);
    ui->自定义色单选框->setChecked(custom);
}

QString SettingsPage::resolve_library_directory(const QString &stored) {
    const AppState &s = context().state;
    QString dir = paths::resolve_stored_directory(stored, s.program_drive);
    // resolve_stored_directory returns "" only for an empty setting. In that case the default
    // folder is created and shown, and "" is returned so the remembered directory still means the
    // default.
    if (dir.isEmpty()) {
        const QString def = paths::default_library_directory(s.run_directory);
        QDir().mkpath(def);
        show_library_directory(def);
        return QString();
    }
    show_library_directory(dir);
    return dir;
}

void SettingsPage::show_library(const QString &path) { ui::show_path(ui->数据库全路径标签, path); }

void SettingsPage::show_library_directory(const QString &directory) {
    // with_trailing_slash makes "/data" show as "/data/" and leaves "/" as it is.
    ui::show_path(ui->数据库初始目录标签, paths::with_trailing_slash(directory));
}

void SettingsPage::set_library_usable(bool usable) { ui->数据库加密透明标签->setVisible(!usable); }

void SettingsPage::uncheck_start_window_box() { ui->选择框_弹出窗口->setChecked(false); }

void SettingsPage::place(int W, int H) {
    // Example: W = 800 gives fw = 721. The name edit is then 521 wide, the four buttons sit at x =
    // 625, the path label is 611 wide and 数据库加密透明标签 717. The directory label, the group edit and
    // its label are 591 wide, and the colour strip 361.
    const int fw = W - 79; // the eight frames, and what sits at their right ends
    ui::set_width({ui->登陆设置外形框, ui->快捷方式设置外形框, ui->软件名称设置外形框, ui->选择夹设置外形框,
                   ui->数据库设密外形框, ui->数据库初始目录外形框, ui->默认分组外形框, ui->皮肤颜色外形框},
                  fw);
    ui::set_width({ui->软件名称编辑框}, fw - 200);
    ui::set_left({ui->软件名称按钮, ui->确定密码按钮, ui->浏览目录按钮, ui->确定分组按钮}, fw - 96);
    ui::set_width({ui->数据库全路径标签}, fw - 110);
    ui::set_width({ui->数据库加密透明标签}, fw - 4);
    ui::set_width({ui->数据库初始目录标签, ui->自定分组编辑框, ui->自定分组透明标签}, fw - 130);
    ui::set_width({ui->彩条标签}, fw - 360);
    (void)H;
}

} // namespace nexalia::app

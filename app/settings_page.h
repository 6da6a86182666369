// The settings page: every control writes its value of "SET.DLL" at once and
// updates the running program; the open library's password, the library
// directory, the default groups, the skin colour, the title and the shortcuts.
#pragma once

#include "app/shell_settings.h"
#include "people/ui/main_page.h"

#include <QColor>

#include <memory>

class QCheckBox;
namespace Ui {
class SettingsPage;
}

namespace nexalia::app {

class SettingsPage : public people::MainPage {
    Q_OBJECT

public:
    // settings: what the shell keeps of the settings file; the page changes it.
    SettingsPage(const people::PageContext &context, ShellSettings &settings, QWidget *parent = nullptr);
    ~SettingsPage() override;

    QWidget *page_shown(bool edit_mode) override;
    void place(int W, int H) override;

    // Shows the settings the start-up read;
    // stored_directory is the stored library directory.
    void show_stored_settings(const QString &stored_directory);
    // The library directory setting resolved ("" for the default folder, which is created).
    QString resolve_library_directory(const QString &stored);
    // The skin colour radios: the designed colours or a custom one.
    void set_skin_radio(bool custom);
    // A library was opened or created at path (its password frame usable) or none is open.
    void show_library(const QString &path);
    void set_library_usable(bool usable);
    // The start window was turned off from the start window itself.
    void uncheck_start_window_box();
    // 选择框_显示提醒 as automatic reminding now stands (read at start-up, changed in the reminder window).
    void show_auto_remind(bool auto_remind);

    void on_page_box_clicked(QCheckBox *box);
    void on_popup_window_box_clicked();
    void on_remind_box_clicked();
    void on_software_name_clicked();
    void on_colour_strip_pressed(const QPoint &pos);
    void on_default_colour_chosen();
    void on_system_groups_clicked();
    void on_custom_groups_clicked();
    void on_confirm_groups_clicked();
    void on_browse_directory_clicked();
    void on_confirm_password_clicked();
    void on_shortcut_box_clicked(QCheckBox *box);
    void refresh_shortcut_boxes();
    static QString shortcut_target();

signals:
    void skin_colour_chosen(const QColor &colour); // invalid colour: the designed colours
    void title_changed(const QString &title);
    // A page's hide setting changed; the page goes or comes at once unless it is current.
    void page_flag_changed(int page, bool hidden);
    void start_choice_requested();
    // 选择框_显示提醒 changed automatic reminding.
    void auto_remind_changed(bool auto_remind);
    // The default groups of new libraries and of 添加常用分组 changed ("" for the built-in ones).
    void default_groups_changed(const QString &groups);

private:
    void choose_system_groups();
    void choose_custom_groups();
    QString shortcut_folder(const QCheckBox *box) const;
    // The library directory on its label, with a trailing "/".
    void show_library_directory(const QString &directory);

    std::unique_ptr<Ui::SettingsPage> ui;
    ShellSettings &settings_;
};

} // namespace nexalia::app

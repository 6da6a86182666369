// The main window: trees on the left, the tab control of eleven pages on the
// right, menu bar and toolbar on top, the status bar below. Handlers keep the
// names under which the program has always known them.
#pragma once

#include "app/instance_lock.h"
#include "app/start_choice_window.h"
#include "people/tree_edit.h"
#include "ui_main_window.h"
#include "ui_page_customers.h"
#include "ui_page_export.h"
#include "ui_page_general.h"
#include "ui_page_interpersonal.h"
#include "ui_page_materials.h"
#include "ui_page_occupation.h"
#include "ui_page_personal.h"
#include "ui_page_print.h"
#include "ui_page_search.h"
#include "ui_page_settings.h"
#include "ui_page_tools.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QSystemTrayIcon;
class QToolBar;

namespace nexalia::app {

class RecordLock;

// Pages of 操作高级选择夹.
enum Page {
    kGeneralPage = 0, kPersonalPage, kOccupationPage, kMaterialsPage, kInterpersonalPage,
    kCustomersPage, kSearchPage, kSettingsPage, kPrintPage, kToolsPage, kExportPage, kPageCount
};

class MainWindow : public QWidget {
    Q_OBJECT

public:
    // program_directory: where the program lives (the run directory is chosen
    // from it); empty means the directory of the running executable.
    explicit MainWindow(const QString &program_directory = QString(), QWidget *parent = nullptr);
    ~MainWindow() override;

    // The screen size the start-up question reads; tests replace it.
    static void set_screen_size_provider(std::function<QSize()> provider);

    // Creation: the screen question (false when the user declines to go on),
    // the run directory, the style, maximised, focus to the sink.
    bool on_main_window_created();
    // First activation: runs once (also called by the first show).
    void on_main_window_first_activated();
    bool first_activated() const { return first_activated_; }

    // Library entry points (toolbar buttons 1 and 2, the file menu, the start choice).
    void create_new_library();
    void open_library();

    // Record pages: the shown person's part of the program fills these in.
    // show_person_record shows the record of tree item n (its tree path in
    // the status bar; a person becomes the current person).
    void show_person_record(int n);
    void clear_record_pages();
    // The reminder window, loaded after every successful opening of a library.
    void load_reminder_window();

    // Tree view 1 (树型框1) over the records of the open library.
    PersonTreeWidget *tree1() const { return ui.树型框1; }
    PersonTreeWidget *tree2() const { return ui.树型框2; }
    void rebuild_tree();
    void on_tree1_selection_changed(int reason);
    void on_tree1_right_click(const QPoint &global_pos);
    void on_tree1_right_released(const QPoint &global_pos);
    void on_tree1_item_expanded(int n);
    void on_tree1_item_collapsed(int n);
    bool on_tree1_label_edit_end(int n, const QString &text);
    void on_add_child(people::NodeKind kind);
    void on_add_sibling(people::NodeKind kind);
    void on_add_first(people::NodeKind kind);
    void on_rename_item();
    void on_add_common_groups();
    void on_copy_subtree();
    void on_cut_subtree();
    void on_paste_after();
    void on_paste_before();
    void on_paste_as_child();
    void on_delete_subtree();
    void on_set_male();
    void on_set_female();
    void on_tree2_right_click(const QPoint &global_pos);
    void on_tree2_item_expanded(QTreeWidgetItem *item);
    void on_tree2_item_collapsed(QTreeWidgetItem *item);
    // The popup menus 右键1 (an item of tree view 1), 右键2 (its empty tree) and 右键3 (tree view 2).
    QMenu *tree1_item_menu() const { return tree1_item_menu_; }
    QMenu *tree1_empty_menu() const { return tree1_empty_menu_; }
    QMenu *tree2_menu() const { return tree2_menu_; }
    const people::TreeClipboard &tree_clipboard() const { return clipboard_; }

    // Pages and commands.
    QTabWidget *tabs() const { return ui.操作高级选择夹; }
    QWidget *page(int index) const;
    void apply_page_flags(int keep_visible);
    void on_toolbar_button(int button);
    void on_main_tab_changed();
    void on_tree_panel_toggle_clicked();
    void layout_pages(int W, int H);
    QAction *toolbar_action(int button) const;  // nullptr for a separator or none
    QMenu *file_menu() const { return file_menu_; }
    QMenu *help_menu() const { return help_menu_; }
    QMenu *tray_menu() const { return tray_menu_; }
    QLabel *status_part(int part) const;

    // Tray (or, without a tray, the minimised window).
    void hide_to_tray(bool with_start_window);
    bool hidden_to_tray() const { return hidden_to_tray_; }
    void on_tray_menu_show();
    void on_tray_menu_exit();
    void on_file_menu_exit();
    void on_help_menu_help();
    void on_help_menu_about();

    // The view-mode lock of the 58 tagged record boxes.
    QWidget *record_box(int tag) const;
    void lock_record_boxes();
    void unlock_record_boxes();
    bool record_box_locked(int tag) const;

    // Skin colour: a colour, or nothing for the designed colours.
    void apply_skin_colour(std::optional<QColor> colour);
    QString resolve_library_directory(const QString &stored);

    // Start choice window (exists while shown or hidden with the main window).
    void load_start_choice_window();
    StartChoiceWindow *start_choice_window() const {
        return start_choice_ && !start_choice_->closed() ? start_choice_.data() : nullptr;
    }

    // Tools page.
    void show_reference_page(const QString &file_name);
    QString shown_reference_file() const { return shown_reference_file_; }
    void on_capitals_radio_clicked();
    void on_intl_codes_radio_clicked();
    void on_province_abbrev_radio_clicked();
    void on_help_phones_radio_clicked();
    void on_postcode_radio_clicked();
    void on_province_selected(int item);

    // Settings page.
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
    QString shortcut_target() const;

    // Designer forms: the window and its pages.
    Ui::MainWindow ui;
    Ui::GeneralPage general;
    Ui::PersonalPage personal;
    Ui::OccupationPage occupation;
    Ui::MaterialsPage materials;
    Ui::InterpersonalPage interpersonal;
    Ui::CustomersPage customers;
    Ui::SearchPage search;
    Ui::SettingsPage settings;
    Ui::PrintPage print;
    Ui::ToolsPage tools;
    Ui::ExportPage exports;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void choose_system_groups();
    void choose_custom_groups();
    void build_pages();
    void build_toolbar_and_menus();
    void connect_settings_page();
    void connect_tools_page();
    void apply_first_colours();
    void apply_stored_settings();
    void show_tree_one();
    void select_tools_capitals();
    void show_reference_page_file(const QString &path);
    void hide_mail_panel_and_tree_two();
    void restore_from_tray();
    void run_exit_sequence(bool from_tray);
    void on_main_window_resized();
    void refill_print_grids_if_current();
    QWidget *skin_targets(int i) const;
    void build_tree_menus();
    void connect_trees();
    std::optional<QString> choose_library_file(bool create);
    void reset_for_library(const QString &path);
    void library_failed(const QString &message);
    void show_loaded_library();
    bool begin_add(int parent_index, people::NodeKind kind, const QString &code);
    void paste(people::PastePlace place);
    void finish_subtree_removal(const people::DeleteResult &result);
    void set_gender(int gender);
    QPoint tree_menu_position(QWidget *tree, const QPoint &global_pos, int dx) const;

    QString program_directory_;
    bool first_activated_ = false;
    bool exiting_ = false;
    bool hidden_to_tray_ = false;
    bool restoring_ = false;
    QMenuBar *menu_bar_ = nullptr;   // 菜单工具条
    QToolBar *toolbar_ = nullptr;    // 工具条1
    QStatusBar *status_bar_ = nullptr;  // 状态条1
    QLabel *status_parts_[2] = {nullptr, nullptr};
    QList<QAction *> toolbar_actions_;  // by button index; separators included
    QMenu *file_menu_ = nullptr;
    QMenu *help_menu_ = nullptr;
    QMenu *tray_menu_ = nullptr;
    QSystemTrayIcon *tray_ = nullptr;
    RecordLock *lock_ = nullptr;
    QPointer<StartChoiceWindow> start_choice_;
    QString shown_reference_file_;
    QPalette default_palettes_[5];
    QMenu *tree1_item_menu_ = nullptr;
    QMenu *tree1_empty_menu_ = nullptr;
    QMenu *tree2_menu_ = nullptr;
    QAction *common_groups_action_ = nullptr;
    QAction *gender_menu_action_ = nullptr;
    QAction *gender_separator_ = nullptr;
    people::TreeClipboard clipboard_;
    InstanceLock instance_lock_;
};

// The process's main window (nullptr when none).
MainWindow *main_window();

} // namespace nexalia::app

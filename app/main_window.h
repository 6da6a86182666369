// The main window: trees on the left, the tab control of eleven pages on the
// right, menu bar and toolbar on top, the status bar below. It composes the
// pages, the trees and the record session and carries the few calls that
// cross them; every page owns its own form and handlers.
#pragma once

#include "app/instance_lock.h"
#include "app/shell_settings.h"
#include "app/start_choice_window.h"
#include "people/ui/main_page.h"
#include "people/ui/person_tree_widget.h"
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <memory>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QSystemTrayIcon;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace nexalia::people {
class ContactPairs;
class GeneralPage;
class PersonalPage;
class OccupationPage;
class MaterialsPage;
class LibraryTree;
class SelectionTree;
class RecordSession;
} // namespace nexalia::people
namespace nexalia::relations {
class InterpersonalPage;
class RelationWindows;
} // namespace nexalia::relations
namespace nexalia::customers {
class CustomersPage;
}
namespace nexalia::search {
class SearchPage;
}
namespace nexalia::printing {
class PrintPage;
}
namespace nexalia::exchange {
class ExportPage;
}

namespace Ui {
class MainWindow;
}

namespace nexalia::app {

class SettingsPage;
class ToolsPage;

using enum people::Page;
using people::PersonTreeWidget;

class MainWindow : public QWidget {
    Q_OBJECT

public:
    // run_directory: where the program keeps its files (tests and benchmarks
    // give their own); empty means the one this start chooses at creation
    // (run_directory_for the executable's directory and the command line).
    explicit MainWindow(const QString &run_directory = QString(), QWidget *parent = nullptr);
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
    // The reminder window, loaded after every successful opening of a library.
    void load_reminder_window();
    relations::RelationWindows *relation_windows() const { return relation_windows_; }

    people::RecordSession *session() const { return session_; }
    people::LibraryTree *library_tree() const { return library_tree_; }
    people::SelectionTree *selection_tree() const { return selection_tree_; }
    PersonTreeWidget *tree1() const;
    PersonTreeWidget *tree2() const;

    // Pages and commands.
    QTabWidget *tabs() const;
    QWidget *page(int index) const;
    exchange::ExportPage *export_page() const;
    SettingsPage *settings_page() const { return settings_page_; }
    ToolsPage *tools_page() const { return tools_page_; }
    void apply_page_flags(int keep_visible);
    void on_toolbar_button(int button);
    void on_main_tab_changed();
    void on_tree_panel_toggle_clicked();
    void layout_pages(int W, int H);
    QAction *toolbar_action(int button) const; // nullptr for a separator or none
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

    // Skin colour: a colour, or an invalid one for the designed colours.
    void apply_skin_colour(const QColor &colour);

    // What the shell keeps of the settings file.
    ShellSettings &shell_settings() { return settings_; }
    bool tree_panel_widened() const { return tree_panel_widened_; }

    // Start choice window (exists while shown or hidden with the main window).
    void load_start_choice_window();
    StartChoiceWindow *start_choice_window() const {
        return start_choice_ && !start_choice_->closed() ? start_choice_.data() : nullptr;
    }

    // The focus sink 焦点框 and the tree panel's toggle.
    QWidget *focus_sink() const;
    QToolButton *tree_panel_toggle() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::MainWindow> ui;
    void build_pages();
    void build_toolbar_and_menus();
    void connect_pages();
    void apply_first_colours();
    void apply_stored_settings();
    void show_tree_one();
    void show_person_path();
    void restore_from_tray();
    void show_for_later_start();
    void run_exit_sequence(bool from_tray);
    void on_main_window_resized();
    void on_jump_requested(int position);
    QWidget *skin_targets(int i) const;
    std::optional<QString> choose_library_file(bool create);
    void reset_for_library(const QString &path);
    void library_failed(const QString &message);
    void show_loaded_library();

    QString run_directory_;
    ShellSettings settings_;
    bool tree_panel_widened_ = false;
    bool first_activated_ = false;
    bool exiting_ = false;
    bool hidden_to_tray_ = false;
    bool restoring_ = false;
    QMenuBar *menu_bar_ = nullptr;     // 菜单工具条
    QToolBar *toolbar_ = nullptr;      // 工具条1
    QStatusBar *status_bar_ = nullptr; // 状态条1
    QLabel *status_parts_[2] = {nullptr, nullptr};
    QList<QAction *> toolbar_actions_; // by button index; separators included
    QMenu *file_menu_ = nullptr;
    QMenu *help_menu_ = nullptr;
    QMenu *tray_menu_ = nullptr;
    QSystemTrayIcon *tray_ = nullptr;
    QPointer<StartChoiceWindow> start_choice_;
    QPalette default_palettes_[5];
    people::RecordSession *session_ = nullptr;
    people::LibraryTree *library_tree_ = nullptr;
    people::SelectionTree *selection_tree_ = nullptr;
    QList<people::MainPage *> pages_; // in tab order
    people::ContactPairs *contact_pairs_ = nullptr;
    people::GeneralPage *general_page_ = nullptr;
    people::PersonalPage *personal_page_ = nullptr;
    relations::InterpersonalPage *interpersonal_page_ = nullptr;
    relations::RelationWindows *relation_windows_ = nullptr; // the reminder and relationship-level windows
    customers::CustomersPage *customers_page_ = nullptr;
    search::SearchPage *search_page_ = nullptr;
    printing::PrintPage *print_page_ = nullptr;
    SettingsPage *settings_page_ = nullptr;
    ToolsPage *tools_page_ = nullptr;
    InstanceLock instance_lock_;
};

// The process's main window (nullptr when none).
MainWindow *main_window();

} // namespace nexalia::app

/*
 * MainWindow builds the shell of the program: the menus, the toolbar, the status bar, one tab per
 * page, the two person trees and the session that shows and saves records. connect_pages then
 * wires signals between all of these. Start-up runs in two steps. on_main_window_created checks
 * the screen and takes the instance lock of the run directory. on_main_window_first_activated runs
 * once, after showing or activation, and adds the exit button, reads the stored settings and
 * creates the clipboard library. Resizing lays the frame out again through shell_geometry. Tray
 * hiding, restoring and exiting share the flags hidden_to_tray_, restoring_ and exiting_.
 */
#include "app/main_window.h"

#include "ui_main_window.h"

#include "app/about_window.h"
#include "app/exit_sequence.h"
#include "app/layout.h"
#include "app/program.h"
#include "app/settings_page.h"
#include "app/start_choice_window.h"
#include "app/tools_page.h"
#include "customers/ui/customers_page.h"
#include "exchange/ui/export_page.h"
#include "exchange/ui/import_commands.h"
#include "library/person_schema.h"
#include "mailing/ui/mass_mail_panel.h"
#include "people/library_files.h"
#include "people/ui/contact_pairs.h"
#include "people/ui/general_page.h"
#include "people/ui/library_tree.h"
#include "people/ui/materials_page.h"
#include "people/ui/occupation_page.h"
#include "people/ui/person_tree_widget.h"
#include "people/ui/personal_page.h"
#include "people/ui/record_session.h"
#include "people/ui/selection_tree.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "platform/ui/password_box.h"
#include "platform/ui/path_label.h"
#include "platform/ui/tabs.h"
#include "printing/ui/print_page.h"
#include "relations/ui/interpersonal_page.h"
#include "relations/ui/relation_windows.h"
#include "resources/reference_pages.h"
#include "search/ui/search_page.h"
#include "state/app_state.h"
#include "state/paths.h"
#include "state/settings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>

#include <utility>

namespace nexalia::app {

namespace {

// Set at the end of the constructor. The destructor clears it only while it still points at that
// window, so main_window() returns null before construction and after destruction.
MainWindow *g_main_window = nullptr;

// A function-local static, so it exists on first use. It stays empty until
// set_screen_size_provider fills it.
std::function<QSize()> &screen_size_provider() {
    static std::function<QSize()> provider;
    return provider;
}

// The run directory a window was given, else the one this start chooses.
QString given_or_chosen(const QString &run_directory) {
    // An empty argument means no directory was given. The directory is then derived from the
    // executable's folder and the command-line arguments.
    return run_directory.isEmpty()
               ? run_directory_for(QCoreApplication::applicationDirPath(), QCoreApplication::arguments())
               : run_directory;
}

// Tab i gets caption i, so this order must match the order of pages_ in build_pages and the page
// index constants.
const char *const kPageCaptions[kPageCount] = {"一般信息", "个人信息", "职业信息", "相关资料", "人际处理", "客户处理",
                                               "搜索",     "设置",     "打印",     "工具",     "导出"};

// The hide flag of a page; pages 0-3 are never hidden, 10 always unless current.
bool page_hidden_by_flag(const ShellSettings &s, int page) {
    switch (page) {
    case kInterpersonalPage: return s.hide_interpersonal_page;
    case kCustomersPage: return s.hide_customers_page;
    case kSearchPage: return s.hide_search_page;
    case kSettingsPage: return s.hide_settings_page;
    case kPrintPage: return s.hide_print_page;
    case kToolsPage: return s.hide_tools_page;
    // Because the export page always reports hidden, apply_page_flags shows it only while it is
    // the page kept visible.
    case kExportPage: return true;
    default: return false;
    }
}

// Produces a Qt style sheet with a vertical gradient from top to bottom, using the #rrggbb form
// given by QColor::name.
QString gradient_style(const QColor &top, const QColor &bottom) {
    return QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);")
        .arg(top.name(), bottom.name());
}

} // namespace

MainWindow *main_window() { return g_main_window; }

void MainWindow::set_screen_size_provider(std::function<QSize()> provider) {
    // Replaces the size source that on_main_window_created checks against 1024 × 768. An empty
    // function brings back the primary-screen lookup.
    screen_size_provider() = std::move(provider);
}

MainWindow::MainWindow(const QString &run_directory, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::MainWindow>()), run_directory_(run_directory) {
    ui->setupUi(this);
    ui->焦点框->setReadOnly(true); // nothing typed may vanish into the invisible box
    // The session must exist before build_pages and the library tree, because both take *session_.
    session_ = new people::RecordSession(db::engine(), this);
    session_->set_dialog_parent(this);
    // This has to run before build_pages: it creates status_parts_, and the page context captures
    // status_parts_[0].
    build_toolbar_and_menus();
    build_pages();
    // The trees are made after the pages but before connect_pages, which connects to both of them.
    library_tree_ = new people::LibraryTree(ui->树型框1, *session_, db::engine(), this);
    selection_tree_ = new people::SelectionTree(ui->树型框2, this);
    ui->开合按钮->raise();
    connect(ui->开合按钮, &QToolButton::clicked, this, &MainWindow::on_tree_panel_toggle_clicked);
    connect(tabs(), &QTabWidget::currentChanged, this, &MainWindow::on_main_tab_changed);
    connect_pages();
    // The palettes are copied once all five targets exist. apply_skin_colour always starts from
    // these copies, so an invalid colour brings the defaults back.
    for (int i = 0; i < 5; ++i)
        default_palettes_[i] = skin_targets(i)->palette();
    g_main_window = this;
}

MainWindow::~MainWindow() {
    // The read-only notice callback set at first activation captures this window, so it is cleared
    // here.
    if (first_activated_)
        settings::set_read_only_notice({});
    if (start_choice_)
        delete start_choice_.data();
    if (g_main_window == this)
        g_main_window = nullptr;
}

void MainWindow::build_pages() {
    // Every page gets the same context: the engine, the application state, the session, the focus
    // box and the first status label.
    const people::PageContext context{db::engine(), app_state(), *session_, ui->焦点框, status_parts_[0]};
    general_page_ = new people::GeneralPage(context);
    personal_page_ = new people::PersonalPage(context);
    auto *occupation = new people::OccupationPage(context);
    auto *materials = new people::MaterialsPage(context);
    interpersonal_page_ = new relations::InterpersonalPage(context);
    customers_page_ = new customers::CustomersPage(context);
    print_page_ = new printing::PrintPage(context);
    settings_page_ = new SettingsPage(context, settings_);
    tools_page_ = new ToolsPage(context);
    search_page_ = new search::SearchPage(context);
    // The position in this list is the tab index, which the k…Page constants and kPageCaptions
    // rely on.
    pages_ = {general_page_,
              personal_page_,
              occupation,
              materials,
              interpersonal_page_,
              customers_page_,
              search_page_,
              settings_page_,
              print_page_,
              tools_page_,
              new exchange::ExportPage(context)};
    for (int i = 0; i < kPageCount; ++i) {
        tabs()->addTab(pages_[i], QString::fromUtf8(kPageCaptions[i]));
        pages_[i]->setMinimumSize(0, 0); // the designed page size is only the design's
    }
    // The contact pairs of the first three pages work as one.
    contact_pairs_ = new people::ContactPairs(
        db::engine(), session_->contact_edits(), [this] { return tabs()->currentIndex(); }, this);
    // The pairs get the current tab index through the lambda, so they can tell which attached page
    // is in front.
    contact_pairs_->attach_page(kGeneralPage, general_page_);
    contact_pairs_->attach_page(kPersonalPage, personal_page_);
    contact_pairs_->attach_page(kOccupationPage, occupation);
    connect(occupation, &people::OccupationPage::occupation_type_changed, contact_pairs_,
            &people::ContactPairs::apply_vocabulary);
    connect(occupation, &people::OccupationPage::occupation_type_chosen, contact_pairs_,
            &people::ContactPairs::relabel_for_chosen_occupation);
    // The record pages take part in showing and saving a person, in page order.
    for (people::RecordPart *part :
         std::initializer_list<people::RecordPart *>{general_page_, personal_page_, occupation, contact_pairs_,
                                                     materials, interpersonal_page_, customers_page_})
        session_->add_part(part);
}

exchange::ExportPage *MainWindow::export_page() const {
    // pages_ stores the base type. The kExportPage slot holds the ExportPage made in build_pages,
    // which makes this cast valid.
    return static_cast<exchange::ExportPage *>(pages_[kExportPage]);
}

// The calls that cross pages, trees and the session.
void MainWindow::connect_pages() {
    // Only a new person switches to the general page. In both cases the tabs are shown and the
    // status bar gets the person's path.
    connect(session_, &people::RecordSession::person_shown, this, [this](int, bool new_person) {
        if (new_person) // another person always starts on the general page
            tabs()->setCurrentIndex(kGeneralPage);
        tabs()->show();
        show_person_path();
    });
    connect(session_, &people::RecordSession::person_saved, library_tree_, &people::LibraryTree::refresh_item_images);
    connect(session_, &people::RecordSession::edit_mode_changed, this,
            [this](bool editing) { ui->树型框1->setEnabled(!editing); });
    connect(session_, &people::RecordSession::jump_requested, this, &MainWindow::on_jump_requested);
    connect(session_, &people::RecordSession::start_choice_requested, this, &MainWindow::load_start_choice_window);
    // A gender change from the tree goes to both twin pages without any current-page check.
    connect(library_tree_, &people::LibraryTree::gender_changed, this, [this](int gender) {
        general_page_->show_gender(gender);
        personal_page_->show_gender(gender);
    });
    // The name, the gender and the birthday stand on two pages: the page in
    // front leads, and the change goes no further than its twin.
    auto when_current = [this](int page, auto &&act) {
        // The returned lambda copies page and act and forwards any signal arguments. When the twin
        // is updated it is not the current tab, so a signal it sends back is dropped here, which
        // stops the two pages from echoing each other.
        return [this, page, act](auto &&...args) {
            if (tabs()->currentIndex() == page)
                act(args...);
        };
    };
    connect(general_page_, &people::GeneralPage::name_changed, this,
            when_current(kGeneralPage, [this](const QString &n) { personal_page_->show_name(n); }));
    connect(personal_page_, &people::PersonalPage::name_changed, this,
            when_current(kPersonalPage, [this](const QString &n) { general_page_->show_name(n); }));
    connect(general_page_, &people::GeneralPage::gender_chosen, this,
            when_current(kGeneralPage, [this](int g) { personal_page_->show_gender(g); }));
    connect(personal_page_, &people::PersonalPage::gender_chosen, this,
            when_current(kPersonalPage, [this](int g) { general_page_->show_gender(g); }));
    connect(general_page_, &people::GeneralPage::age_edited, this,
            when_current(kGeneralPage, [this](const QString &age) { personal_page_->move_birth_date_to_age(age); }));
    connect(personal_page_, &people::PersonalPage::birth_date_edited, this,
            when_current(kPersonalPage, [this](double date) { general_page_->show_age_for(date); }));
    // The customer icon of the general page opens the customer page, also where the settings hide it.
    connect(general_page_, &people::GeneralPage::customer_icon_double_clicked, this, [this] {
        // set_tab_shown makes the tab visible first; switching to a tab that is still hidden would
        // not show it.
        ui::set_tab_shown(tabs(), kCustomersPage, true);
        tabs()->setCurrentIndex(kCustomersPage);
    });
    connect(general_page_, &people::GeneralPage::customer_icon_hovered, this,
            [this] { status_parts_[0]->setText(QStringLiteral(" 注：双击此图标可显示客户处理子选择夹")); });
    // Made here because the connections below need it. apply_stored_settings, run at first
    // activation, also calls set_auto_remind on it.
    relation_windows_ =
        new relations::RelationWindows({db::engine(), app_state(), *session_, status_parts_[1], this}, this);
    // Auto-remind is kept in step in both directions: between the windows and the settings page.
    connect(relation_windows_, &relations::RelationWindows::auto_remind_set, settings_page_,
            &SettingsPage::show_auto_remind);
    connect(settings_page_, &SettingsPage::auto_remind_changed, relation_windows_,
            &relations::RelationWindows::set_auto_remind);
    connect(interpersonal_page_, &relations::InterpersonalPage::relation_level_window_requested, relation_windows_,
            &relations::RelationWindows::open_relation_level_window);
    connect(relation_windows_, &relations::RelationWindows::star_level_written, this, [this](int number, int level) {
        // A written star level is shown only when it belongs to the record that is open now.
        if (app_state().current_record_id == number)
            interpersonal_page_->show_star_level(level);
    });
    // The star level shows on the general page too; the contact icon opens 人际处理.
    interpersonal_page_->attach_general_stars(general_page_->stars());
    connect(general_page_, &people::GeneralPage::contact_double_clicked, this, [this] {
        ui::set_tab_shown(tabs(), kInterpersonalPage, true);
        tabs()->setCurrentIndex(kInterpersonalPage);
    });
    connect(settings_page_, &SettingsPage::skin_colour_chosen, this, &MainWindow::apply_skin_colour);
    connect(settings_page_, &SettingsPage::title_changed, this, &QWidget::setWindowTitle);
    connect(settings_page_, &SettingsPage::default_groups_changed, library_tree_,
            &people::LibraryTree::set_default_groups);
    connect(settings_page_, &SettingsPage::page_flag_changed, this, [this](int page, bool hidden) {
        // A page whose flag hides it stays shown while it is the current tab.
        ui::set_tab_shown(tabs(), page, !hidden || tabs()->currentIndex() == page);
    });
    connect(settings_page_, &SettingsPage::start_choice_requested, this, &MainWindow::load_start_choice_window);
    connect(tools_page_, &ToolsPage::tree_one_requested, this, &MainWindow::show_tree_one);
    connect(search_page_, &search::SearchPage::person_jump_prepared, this, [this] {
        tabs()->setCurrentIndex(kGeneralPage);
        interpersonal_page_->hide_my_relation_energy();
    });
    // command_chosen has two receivers: this export slot and the mail lambda below. Both run for
    // every command, and the lambda ignores the codes it does not handle.
    connect(selection_tree_, &people::SelectionTree::command_chosen, export_page(),
            &exchange::ExportPage::on_selection_command);
    connect(export_page()->imports(), &exchange::ImportCommands::tree_changed, library_tree_,
            &people::LibraryTree::rebuild_tree);
    connect(tools_page_, &ToolsPage::tree_two_requested, this, [this] {
        // Tree two is filled from tree one for mailing; show_tree_one switches back and empties
        // it.
        ui->树型框1->hide();
        selection_tree_->set_use(people::SelectionTree::Use::Mailing);
        selection_tree_->fill_from(ui->树型框1);
        ui->树型框2->show();
    });
    connect(selection_tree_, &people::SelectionTree::command_chosen, this, [this](int command, int position) {
        mailing::MassMailPanel *panel = tools_page_->mail_panel();
        using T = people::SelectionTree;
        switch (command) {
        case T::kAddPersonPrimaryMail: panel->add_person_primary_mail(position); break;
        case T::kAddPersonAllMails: panel->add_person_all_mails(position); break;
        case T::kAddGroupPrimaryMails: panel->add_group_primary_mails(position); break;
        case T::kAddGroupAllMails: panel->add_group_all_mails(position); break;
        default: break;
        }
    });
}

void MainWindow::show_person_path() {
    ui::show_path(status_parts_[0], QStringLiteral(" 当前资料人物路径：") + app_state().current_person_path);
}

void MainWindow::on_jump_requested(int position) {
    // A position with no tree item does nothing. Otherwise every ancestor is expanded so the item
    // can be seen; then it is selected, scrolled to, and opened through the session.
    PersonTreeWidget *tree = tree1();
    QTreeWidgetItem *item = tree->item_at(position);
    if (!item)
        return;
    for (QTreeWidgetItem *p = item; p; p = p->parent())
        p->setExpanded(true);
    tree->select_item(item);
    tree->scrollToItem(item);
    session_->show_person_record(position);
}

void MainWindow::build_toolbar_and_menus() {
    menu_bar_ = new QMenuBar(this);
    menu_bar_->setObjectName(QStringLiteral("菜单工具条"));
    menu_bar_->setNativeMenuBar(false);
    menu_bar_->setAutoFillBackground(true);
    file_menu_ = menu_bar_->addMenu(QStringLiteral("文件&F"));
    file_menu_->setObjectName(QStringLiteral("文件&F"));
    help_menu_ = menu_bar_->addMenu(QStringLiteral("帮助&H"));
    help_menu_->setObjectName(QStringLiteral("帮助&H"));

    // Each action's object name is 菜单_ followed by its text, so actions can be found by name.
    auto item = [](QMenu *menu, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QStringLiteral("菜单_") + text);
        return a;
    };
    connect(item(file_menu_, QStringLiteral("新建人际数据库")), &QAction::triggered, this,
            &MainWindow::create_new_library);
    connect(item(file_menu_, QStringLiteral("打开人际数据库")), &QAction::triggered, this, &MainWindow::open_library);
    file_menu_->addSeparator();
    // The menu passes false, so the start choice window stays; the toolbar's hide button passes
    // true.
    connect(item(file_menu_, QStringLiteral("隐藏到托盘")), &QAction::triggered, this, [this] { hide_to_tray(false); });
    // The search page comes up even when the settings hide it; the settings,
    // print and tools pages follow their flags.
    connect(item(file_menu_, QStringLiteral("搜索联系人")), &QAction::triggered, this, [this] {
        for (int page : {kSettingsPage, kPrintPage, kToolsPage})
            ui::set_tab_shown(tabs(), page, !page_hidden_by_flag(settings_, page));
        ui::set_tab_shown(tabs(), kSearchPage, true);
        tabs()->setCurrentIndex(kSearchPage);
    });
    connect(item(file_menu_, QStringLiteral("今日提醒")), &QAction::triggered, this,
            [this] { relation_windows_->open_todays_reminders(); });
    file_menu_->addSeparator();
    connect(item(file_menu_, QStringLiteral("导入CSV通讯簿")), &QAction::triggered, this,
            [this] { export_page()->imports()->import_csv_address_book(); });
    connect(item(file_menu_, QStringLiteral("导入Excel名单")), &QAction::triggered, this,
            [this] { export_page()->imports()->import_excel_person_list(); });
    connect(item(file_menu_, QStringLiteral("导出EXCEL 、CSV文件")), &QAction::triggered, this, [this] {
        // The export page's flag always hides it, so it has to be kept visible explicitly before
        // it becomes current.
        apply_page_flags(kExportPage);
        tabs()->setCurrentIndex(kExportPage);
    });
    file_menu_->addSeparator();
    connect(item(file_menu_, QStringLiteral("退出")), &QAction::triggered, this, &MainWindow::on_file_menu_exit);
    connect(item(help_menu_, QStringLiteral("使用帮助")), &QAction::triggered, this, &MainWindow::on_help_menu_help);
    connect(item(help_menu_, QStringLiteral("关于")), &QAction::triggered, this, &MainWindow::on_help_menu_about);

    tray_menu_ = new QMenu(this);
    tray_menu_->setObjectName(QStringLiteral("托盘"));
    connect(item(tray_menu_, QStringLiteral("显示")), &QAction::triggered, this, &MainWindow::on_tray_menu_show);
    connect(item(tray_menu_, QStringLiteral("退出")), &QAction::triggered, this, &MainWindow::on_tray_menu_exit);

    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("工具条1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(24, 24));
    toolbar_->setMovable(false);
    toolbar_->setAutoFillBackground(true);
    struct Button {
        const char *caption, *tip;
        QStyle::StandardPixmap icon;
    };
    // A null caption makes a separator. The array index is the button number that
    // on_toolbar_button switches on and the suffix of the object name, so 0, 4 and 9 are
    // separators. Number 11 is the exit button added at first activation.
    const Button buttons[] = {
        {nullptr, nullptr, {}},
        {"新建", "新建一个人际库", QStyle::SP_FileIcon},
        {"打开", "打开现有人际库", QStyle::SP_DialogOpenButton},
        {"隐藏", "隐藏到托盘", QStyle::SP_TitleBarMinButton},
        {nullptr, nullptr, {}},
        {"搜索", "搜索联系人", QStyle::SP_FileDialogContentsView},
        {"设置", "自定义设置", QStyle::SP_FileDialogDetailedView},
        {"打印", "打印人际资料", QStyle::SP_DriveFDIcon},
        {"工具", "", QStyle::SP_DirHomeIcon},
        {nullptr, nullptr, {}},
        {"帮助", "详细使用帮助", QStyle::SP_DialogHelpButton},
    };
    for (int i = 0; i < int(std::size(buttons)); ++i) {
        if (!buttons[i].caption) {
            // Separators are stored too, so list positions stay equal to button numbers.
            // toolbar_action returns null for them.
            toolbar_actions_ << toolbar_->addSeparator();
            continue;
        }
        QAction *a = toolbar_->addAction(style()->standardIcon(buttons[i].icon), QString::fromUtf8(buttons[i].caption));
        a->setToolTip(QString::fromUtf8(buttons[i].tip));
        a->setObjectName(QStringLiteral("工具条1_") + QString::number(i));
        // i is captured by value, so each action calls on_toolbar_button with its own number.
        connect(a, &QAction::triggered, this, [this, i] { on_toolbar_button(i); });
        toolbar_actions_ << a;
    }

    status_bar_ = new QStatusBar(this);
    status_bar_->setObjectName(QStringLiteral("状态条1"));
    status_bar_->setSizeGripEnabled(false);
    status_bar_->setAutoFillBackground(true);
    for (int i = 0; i < 2; ++i) {
        status_parts_[i] = new QLabel(status_bar_);
        status_parts_[i]->setObjectName(QStringLiteral("状态条1_") + QString::number(i));
        // The second argument is the stretch factor: part 0 gets 0 and part 1 gets 1, so part 1
        // takes the spare width. Part 0's width is fixed on each resize.
        status_bar_->addWidget(status_parts_[i], i);
    }
}

PersonTreeWidget *MainWindow::tree1() const { return ui->树型框1; }
PersonTreeWidget *MainWindow::tree2() const { return ui->树型框2; }
QTabWidget *MainWindow::tabs() const { return ui->操作高级选择夹; }
QWidget *MainWindow::focus_sink() const { return ui->焦点框; }
QToolButton *MainWindow::tree_panel_toggle() const { return ui->开合按钮; }

QWidget *MainWindow::page(int index) const { return tabs()->widget(index); }

QAction *MainWindow::toolbar_action(int button) const {
    // Out-of-range numbers and separators give null. Before first activation, 11 is out of range.
    if (button < 0 || button >= toolbar_actions_.size() || toolbar_actions_[button]->isSeparator())
        return nullptr;
    return toolbar_actions_[button];
}

// Any part number other than 0 gives part 1.
QLabel *MainWindow::status_part(int part) const { return status_parts_[part == 0 ? 0 : 1]; }

QWidget *MainWindow::skin_targets(int i) const {
    // The order is the skin label, menu bar, toolbar, tab widget and status bar; i must be in 0 to
    // 4, the same indices used for default_palettes_.
    QWidget *const targets[5] = {ui->皮肤标签, menu_bar_, toolbar_, ui->操作高级选择夹, status_bar_};
    return targets[i];
}

// ---- creation and first activation -------------------------------------------------

bool MainWindow::on_main_window_created() {
    // The provider comes first, then the primary screen. Without either, 1024 × 768 is assumed,
    // which passes the check below.
    const QSize screen = screen_size_provider()             ? screen_size_provider()()
                         : QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size()
                                                            : QSize(1024, 768);
    // A screen that is too small still lets the user go on; answering No ends creation with false.
    if (screen.width() < 1024 || screen.height() < 768) {
        if (!ui::ask_yes_no(nullptr,
                            QStringLiteral("屏幕分辩率设置过低，运行本软件需要1024×768像素以上分辩率\r\n"
                                           "才能显示全部界面，请问是否继续？"),
                            QStringLiteral("询问")))
            return false;
    }
    // The lock and its socket are named after the run directory, so the directory is fixed first.
    app_state().run_directory = given_or_chosen(run_directory_);
    // The scratch libraries of a program directory serve one running copy
    // only. The message comes first, above every window, and the running
    // copy's window is called back only after its OK: called first, it would
    // come up over the message this process waits on.
    if (!instance_lock_.acquire(app_state().run_directory)) {
        ui::show_message_on_top(QStringLiteral("本程序已经在运行，不能重复启动。"), QStringLiteral("提示"));
        InstanceLock::ask_holder_to_show(app_state().run_directory);
        return false;
    }
    // Failing to listen is not fatal: the lock still holds, but later starts cannot call this
    // window back.
    instance_lock_.listen([this] { show_for_later_start(); });
    // Qt is switched to Fusion only when another style is active.
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setWindowState(windowState() | Qt::WindowMaximized);
    ui->焦点框->setFocus(Qt::OtherFocusReason);
    return true;
}

void MainWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The zero timer runs first activation from the event loop after the show completes.
    // changeEvent may get there first, and the first_activated_ check in the slot then makes the
    // timer call do nothing.
    if (!first_activated_)
        QTimer::singleShot(0, this, [this] { on_main_window_first_activated(); });
}

void MainWindow::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !first_activated_)
        on_main_window_first_activated();
    // Without a tray, hiding only minimizes the window. When the window is later un-minimized
    // while still marked hidden, restore_from_tray runs, deferred until the state change
    // completes, and skipped while a restore is running.
    if (event->type() == QEvent::WindowStateChange && hidden_to_tray_ && !tray_ && !isMinimized() && !restoring_)
        QTimer::singleShot(0, this, [this] { restore_from_tray(); });
}

void MainWindow::apply_first_colours() {
    // Both colours are stored as Windows colour numbers and converted with from_windows_colour.
    const QColor first = settings::from_windows_colour(16710908), second = settings::from_windows_colour(16119800);
    // The labels 底色标签1 to 底色标签7 are looked up by name; any that are missing are skipped.
    for (int i = 1; i <= 7; ++i)
        if (auto *label = findChild<QLabel *>(QStringLiteral("底色标签") + QString::number(i)))
            label->setStyleSheet(gradient_style(first, second));
}

void MainWindow::on_main_window_first_activated() {
    if (first_activated_)
        return;
    // The flag is set before any step that can open a dialog, so an activation change during those
    // steps returns early.
    first_activated_ = true;
    AppState &s = app_state();
    if (s.run_directory.isEmpty()) // created without the creation step (tests)
        s.run_directory = given_or_chosen(run_directory_);
    // Colours first, then the exit button the toolbar gets only now.
    apply_first_colours();
    QAction *exit = toolbar_->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("退出"));
    exit->setToolTip(QStringLiteral("退出程序"));
    exit->setObjectName(QStringLiteral("工具条1_11"));
    // Number 11 routes the exit button through on_toolbar_button, where it closes the window.
    connect(exit, &QAction::triggered, this, [this] { on_toolbar_button(11); });
    toolbar_actions_ << exit;
    // The settings, whose library directory may name the program drive.
    s.program_drive = paths::program_drive_of(s.run_directory);
    apply_stored_settings();
    // A read-only settings file keeps its old settings; the user hears of it once a run.
    settings::set_read_only_notice([this, told = false](const QString &file) mutable {
        // std::exchange returns the old value: the first call sees false and shows the message,
        // and later calls return at once.
        if (std::exchange(told, true))
            return;
        ui::show_message(this,
                         QStringLiteral("设置文件“%1”是只读文件，更改的设置不能保存，只在本次运行中有效。").arg(file),
                         QStringLiteral("提示"));
    });
    // The reference pages, written when their folder is missing.
    s.tools_directory = s.run_directory + QStringLiteral("/相关工具");
    // The pages are written only when the folder is missing; an existing folder is left as it is.
    if (!QDir(s.tools_directory).exists())
        resources::write_all_reference_pages(s.tools_directory);
    tools_page_->show_reference_page_file(s.tools_directory + QStringLiteral("/各国首都.htm"));
    // View mode, no thumbnails, and the scratch libraries: the tree clipboard opened.
    session_->refresh_edit_mode();
    s.sort_library_path = library::sort_library_path(s.run_directory);
    s.temp_library_path = library::temp_library_path(s.run_directory);
    // The clipboard may hold records of an encrypted library: it is encrypted
    // with a key of this run alone.
    library::create_clipboard_library(db::engine(), s.temp_library_path, library::new_clipboard_key());
    // show_start_window was read from the settings just above by apply_stored_settings.
    if (settings_.show_start_window)
        load_start_choice_window();
}

// Reads every setting of "SET.DLL" into the application state and shows them.
void MainWindow::apply_stored_settings() {
    AppState &s = app_state();
    // Every entry is read from the settings of the current run directory.
    auto stored = [&s](const settings::Entry &entry) { return settings::read(s.run_directory, entry); };
    // A skin number of 0 turns the radio off and passes an invalid QColor, which restores the
    // default palettes.
    const int skin = settings::colour_number(stored(settings::kSkinColour));
    settings_.custom_default_groups = settings::normalize_group_list(stored(settings::kDefaultGroups));
    library_tree_->set_default_groups(settings_.custom_default_groups);
    settings_page_->set_skin_radio(skin != 0);
    apply_skin_colour(skin != 0 ? settings::from_windows_colour(skin) : QColor());
    const int bars = settings::colour_number(stored(settings::kBarColour));
    // A stored bar colour of 0 falls back to the number 255 before conversion.
    customers_page_->set_bar_colour(settings::from_windows_colour(bars == 0 ? 255 : bars));
    const QString title = stored(settings::kTitle);
    // An empty stored title falls back to kDefaultTitle.
    settings_.window_title = title.isEmpty() ? settings::kDefaultTitle : title;
    setWindowTitle(settings_.window_title);
    // These entries work by presence. An empty kNoStartWindow shows the start window, and an empty
    // Show…Page entry hides that page. kHideInterpersonalPage is the reverse: only a non-empty
    // value hides the page.
    settings_.show_start_window = stored(settings::kNoStartWindow).isEmpty();
    relation_windows_->set_auto_remind(stored(settings::kNoAutoRemind).isEmpty());
    settings_.hide_tools_page = stored(settings::kShowToolsPage).isEmpty();
    settings_.hide_print_page = stored(settings::kShowPrintPage).isEmpty();
    settings_.hide_settings_page = stored(settings::kShowSettingsPage).isEmpty();
    settings_.hide_search_page = stored(settings::kShowSearchPage).isEmpty();
    settings_.hide_customers_page = stored(settings::kShowCustomersPage).isEmpty();
    settings_.hide_interpersonal_page = !stored(settings::kHideInterpersonalPage).isEmpty();
    settings_page_->show_stored_settings(stored(settings::kLibraryDirectory));
    // The current tab stays visible even when its flag now hides it.
    apply_page_flags(tabs()->currentIndex());
}

void MainWindow::apply_skin_colour(const QColor &colour) {
    for (int i = 0; i < 5; ++i) {
        QWidget *w = skin_targets(i);
        // Starting from the saved default each time means an earlier colour does not linger when
        // the new one is invalid.
        QPalette p = default_palettes_[i];
        if (colour.isValid()) {
            p.setColor(QPalette::Window, colour);
            p.setColor(QPalette::Button, colour);
        }
        w->setPalette(p);
    }
}

// ---- layout --------------------------------------------------------------------------

void MainWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    on_main_window_resized();
}

void MainWindow::on_main_window_resized() {
    // The smallest outer size, whatever the window frame takes.
    const QSize frame = isWindow() ? frameGeometry().size() - size() : QSize();
    const QSize minimum = QSize(kMinimumOuterWidth, kMinimumOuterHeight) - frame;
    if (minimumSize() != minimum)
        setMinimumSize(minimum);
    if (width() < minimum.width() || height() < minimum.height()) {
        // Growing the widget sends a new resize event, which does the layout; returning here skips
        // laying out the size that is too small.
        resize(size().expandedTo(minimum));
        return;
    }
    const int CW = width(), CH = height();
    const ShellGeometry g = shell_geometry(CW, CH, tree_panel_widened_);
    status_parts_[0]->setFixedWidth(g.status_part0_width);
    menu_bar_->setGeometry(g.menu_bar);
    toolbar_->setGeometry(g.toolbar);
    status_bar_->setGeometry(g.status_bar);
    ui->皮肤标签->setGeometry(g.skin);
    ui->开合按钮->setGeometry(g.toggle);
    ui->操作高级选择夹->setGeometry(g.tabs);
    ui->树型框1->setGeometry(g.tree);
    // Both trees share one rectangle; show_tree_one and the tree-two handlers keep only one of
    // them shown.
    ui->树型框2->setGeometry(g.tree);
    // The widened trees lie over the pages; narrowed, the pages are on top again.
    if (tree_panel_widened_) {
        ui->树型框1->raise();
        ui->树型框2->raise();
    } else {
        ui->操作高级选择夹->raise();
    }
    // The toggle is raised last so it stays above both the trees and the pages.
    ui->开合按钮->raise();
    if (!tree_panel_widened_) {
        // Pages are placed only when the panel is narrowed. While widened, the pages keep their
        // old placement under the trees. The print page's grids are refilled only when it is
        // current.
        layout_pages(g.tabs.width(), g.tabs.height());
        if (tabs()->currentIndex() == kPrintPage)
            print_page_->refill_grids();
    }
}

void MainWindow::layout_pages(int W, int H) {
    // The x is reset to 250 and y is kept, matching the tabs rectangle of shell_geometry.
    ui->操作高级选择夹->setGeometry(250, ui->操作高级选择夹->y(), W, H);
    for (people::MainPage *page : pages_)
        page->place(W, H);
}

void MainWindow::on_tree_panel_toggle_clicked() {
    // The flag flips and the frame is laid out again at once at the current size.
    tree_panel_widened_ = !tree_panel_widened_;
    on_main_window_resized();
    ui->树型框1->setFocus(Qt::OtherFocusReason);
}

// ---- pages and toolbar ---------------------------------------------------------------

void MainWindow::apply_page_flags(int keep_visible) {
    // Pages below kInterpersonalPage are never touched here, so they stay shown.
    for (int page = kInterpersonalPage; page < kPageCount; ++page)
        ui::set_tab_shown(tabs(), page, page == keep_visible || !page_hidden_by_flag(settings_, page));
}

void MainWindow::show_tree_one() {
    ui->树型框1->show();
    ui->树型框2->hide();
    // Tree two is emptied whenever tree one comes back.
    ui->树型框2->clear();
}

void MainWindow::on_toolbar_button(int button) {
    switch (button) {
    case 1: create_new_library(); break;
    case 2: open_library(); break;
    case 3: hide_to_tray(true); break;
    case 5:
    case 6:
    case 7:
    case 8: {
        // Buttons 5, 6 and 7 map to page button + 1, and button 8 to the tools page. For example,
        // 5 (搜索) goes to page 6, captioned 搜索, and 7 (打印) goes to page 8, 打印.
        const int page = button == 8 ? kToolsPage : button + 1;
        apply_page_flags(page);
        tabs()->setCurrentIndex(page);
        if (page == kToolsPage)
            tools_page_->select_capitals();
        show_tree_one();
        break;
    }
    case 10: on_help_menu_help(); break;
    // close() leads to closeEvent, which runs the exit sequence.
    case 11: close(); break;
    default: break;
    }
}

void MainWindow::on_main_tab_changed() {
    const int page = tabs()->currentIndex();
    // Every page hears of the change, not only the new current one.
    for (people::MainPage *p : pages_)
        p->main_page_changed();
    show_person_path();
    apply_page_flags(page);
    // The export page works with tree two, filled from tree one; every other page gets tree one
    // back.
    if (page == kExportPage) {
        ui->树型框1->hide();
        selection_tree_->set_use(people::SelectionTree::Use::Export);
        selection_tree_->fill_from(ui->树型框1);
        ui->树型框2->show();
    } else {
        show_tree_one();
    }
    // currentIndex is −1 when there is no tab. Then, or when the page offers no widget, focus goes
    // to the focus box.
    QWidget *focus = page >= 0 ? pages_[page]->page_shown(app_state().edit_mode) : nullptr;
    (focus ? focus : ui->焦点框)->setFocus(Qt::OtherFocusReason);
}

// ---- tray ----------------------------------------------------------------------------

void MainWindow::hide_to_tray(bool with_start_window) {
    // Only the toolbar's hide button also hides the start choice window.
    if (with_start_window && start_choice_)
        start_choice_->hide();
    relation_windows_->hide_windows();
    hidden_to_tray_ = true;
    // The tray icon is made on first use and reused after that.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        if (!tray_) {
            tray_ = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_ComputerIcon), this);
            tray_->setToolTip(QStringLiteral("Nexalia"));
            tray_->setContextMenu(tray_menu_);
            connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
                // Only a plain click restores; other activations, such as the context menu, do
                // not.
                if (r == QSystemTrayIcon::Trigger)
                    restore_from_tray();
            });
        }
        tray_->show();
        hide();
    } else {
        // Without a tray the window is only minimized, and changeEvent notices when it is
        // restored.
        showMinimized();
    }
}

void MainWindow::restore_from_tray() {
    // The guard stops a second restore, for example a tray click or a state change, while the
    // password question is open.
    if (!hidden_to_tray_ || restoring_)
        return;
    restoring_ = true;
    const AppState &s = app_state();
    bool allowed = true;
    // With a library open, the answer must equal the library password. value_or turns a cancelled
    // question into an empty string before the comparison.
    if (s.library_open)
        allowed = ui::ask_password(this).value_or(QString()) == s.library_password;
    if (allowed) {
        hidden_to_tray_ = false;
        if (tray_)
            tray_->hide();
        showMaximized();
    } else if (!tray_) {
        showMinimized();
    }
    // restoring_ is cleared before the other windows are shown again.
    restoring_ = false;
    if (allowed && start_choice_window())
        start_choice_->show();
    if (allowed)
        relation_windows_->show_windows();
}

void MainWindow::on_tray_menu_show() { restore_from_tray(); }

// A later start asked for the window: back from the tray (with the password
// question of a restore), from the task bar, or from under other windows.
void MainWindow::show_for_later_start() {
    // Once exiting has begun, requests from later starts are ignored.
    if (exiting_)
        return;
    if (hidden_to_tray_) {
        restore_from_tray();
    } else {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    }
    // hidden_to_tray_ is checked again because a wrong password leaves it set; then nothing is
    // raised.
    if (!hidden_to_tray_) {
        raise();
        activateWindow();
    }
    // A question already waiting for an answer comes to the front as well.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void MainWindow::on_tray_menu_exit() {
    // This passes from_tray so the icon is hidden. Because exiting_ is now set, the closeEvent
    // that follows does not run the sequence a second time.
    run_exit_sequence(true);
    close();
}

void MainWindow::on_file_menu_exit() { close(); }

void MainWindow::closeEvent(QCloseEvent *event) {
    // Closing by the title bar, the menu or the toolbar reaches the exit sequence here.
    if (!exiting_)
        run_exit_sequence(false);
    event->accept();
}

void MainWindow::run_exit_sequence(bool from_tray) {
    // The flag is set first, so the closeEvent and later-start requests that follow skip their
    // work.
    exiting_ = true;
    AppState &s = app_state();
    library_tree_->finish_label_edit(); // a name being typed is kept
    // Every way out asks, so that no typed change vanishes with the window.
    if (s.library_open && s.edit_mode
        && ui::ask_yes_no(this, QStringLiteral("是否保存对当前资料的修改？"), QStringLiteral("询问")))
        session_->toggle_edit_mode();
    if (from_tray && tray_)
        tray_->hide();
    relation_windows_->close_windows();
    // finish_program runs after the relation windows are closed, and it resets the tree state
    // before any database is closed.
    finish_program(s, db::engine());
    if (start_choice_)
        start_choice_->close();
    // quit ends the event loop that program_entry presumably runs.
    QCoreApplication::quit();
}

// ---- help and about ------------------------------------------------------------------

void MainWindow::on_help_menu_help() {
    const QString dir = app_state().run_directory;
    // The help file is written again on every request, just before it is opened.
    resources::write_help_file(dir);
    const QString file = dir + QLatin1Char('/') + QString::fromUtf16(resources::help_file_name);
    // When no program opens the file, the message gives its path instead.
    if (!ui::open_with_desktop(file))
        ui::show_message(this, QStringLiteral("没有能打开帮助页的浏览器。帮助页是文件：\n%1").arg(file),
                         QStringLiteral("提示"));
}

void MainWindow::on_help_menu_about() {
    // The dialog lives on the stack, and exec blocks until its button accepts it.
    AboutWindow about(settings_.window_title, this);
    about.exec();
}

// ---- start choice --------------------------------------------------------------------

void MainWindow::load_start_choice_window() {
    // The window is made and wired once, then reused; later calls only show and raise it.
    if (!start_choice_window()) {
        start_choice_ = new StartChoiceWindow(settings_.show_start_window, this);
        connect(start_choice_, &StartChoiceWindow::new_library_requested, this, &MainWindow::create_new_library);
        connect(start_choice_, &StartChoiceWindow::open_library_requested, this, &MainWindow::open_library);
        // Turning the start window off stores 1 under kNoStartWindow, unticks the settings box and
        // updates settings_, so the change takes effect for the rest of this run.
        connect(start_choice_, &StartChoiceWindow::start_window_disabled, this, [this] {
            settings::write(app_state().run_directory, settings::kNoStartWindow, QStringLiteral("1"));
            settings_page_->uncheck_start_window_box();
            settings_.show_start_window = false;
        });
    }
    start_choice_->show();
    start_choice_->raise();
}

} // namespace nexalia::app

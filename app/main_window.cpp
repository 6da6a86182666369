#include "app/main_window.h"

#include "app/about_window.h"
#include "app/app_state.h"
#include "app/exit_sequence.h"
#include "app/layout.h"
#include "app/record_lock.h"
#include "app/settings.h"
#include "app/start_choice_window.h"
#include "library/person_schema.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "platform/ui/password_box.h"
#include "platform/ui/tabs.h"
#include "resources/reference_pages.h"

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

namespace nexalia::app {

namespace {

MainWindow *g_main_window = nullptr;

std::function<QSize()> &screen_size_provider() {
    static std::function<QSize()> provider;
    return provider;
}

const char *const kPageCaptions[kPageCount] = {"一般信息", "个人信息", "职业信息", "相关资料", "人际处理", "客户处理",
                                               "搜索",     "设置",     "打印",     "工具",     "导出"};

// The hide flag of a page; pages 0-3 are never hidden, 10 always unless current.
bool page_hidden_by_flag(int page) {
    const AppState &s = app_state();
    switch (page) {
    case kInterpersonalPage: return s.hide_interpersonal_page == 1;
    case kCustomersPage: return s.hide_customers_page == 1;
    case kSearchPage: return s.hide_search_page == 1;
    case kSettingsPage: return s.hide_settings_page == 1;
    case kPrintPage: return s.hide_print_page == 1;
    case kToolsPage: return s.hide_tools_page == 1;
    case kExportPage: return true;
    default: return false;
    }
}

QString gradient_style(const QColor &top, const QColor &bottom) {
    return QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);")
        .arg(top.name(), bottom.name());
}

} // namespace

MainWindow *main_window() { return g_main_window; }

void MainWindow::set_screen_size_provider(std::function<QSize()> provider) {
    screen_size_provider() = std::move(provider);
}

MainWindow::MainWindow(const QString &program_directory, QWidget *parent)
    : QWidget(parent), program_directory_(program_directory) {
    ui.setupUi(this);
    build_pages();
    build_toolbar_and_menus();
    ui.焦点框->setReadOnly(true);  // nothing typed may vanish into the invisible box
    lock_ = new RecordLock(ui.焦点框, this);
    ui.开合按钮->raise();
    connect(ui.开合按钮, &QToolButton::clicked, this, &MainWindow::on_tree_panel_toggle_clicked);
    connect(tabs(), &QTabWidget::currentChanged, this, &MainWindow::on_main_tab_changed);
    connect_settings_page();
    connect_tools_page();
    build_tree_menus();
    connect_trees();
    for (int i = 0; i < 5; ++i)
        default_palettes_[i] = skin_targets(i)->palette();
    g_main_window = this;
}

MainWindow::~MainWindow() {
    if (start_choice_)
        delete start_choice_.data();
    if (g_main_window == this)
        g_main_window = nullptr;
}

void MainWindow::build_pages() {
    QWidget *pages[kPageCount];
    for (QWidget *&p : pages)
        p = new QWidget;
    general.setupUi(pages[0]);
    personal.setupUi(pages[1]);
    occupation.setupUi(pages[2]);
    materials.setupUi(pages[3]);
    interpersonal.setupUi(pages[4]);
    customers.setupUi(pages[5]);
    search.setupUi(pages[6]);
    settings.setupUi(pages[7]);
    print.setupUi(pages[8]);
    tools.setupUi(pages[9]);
    exports.setupUi(pages[10]);
    for (int i = 0; i < kPageCount; ++i)
        tabs()->addTab(pages[i], QString::fromUtf8(kPageCaptions[i]));
    for (QWidget *p : pages)  // the designed page size is only the design's
        p->setMinimumSize(0, 0);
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

    auto item = [](QMenu *menu, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QStringLiteral("菜单_") + text);
        return a;
    };
    connect(item(file_menu_, QStringLiteral("新建人际数据库")), &QAction::triggered, this, &MainWindow::create_new_library);
    connect(item(file_menu_, QStringLiteral("打开人际数据库")), &QAction::triggered, this, &MainWindow::open_library);
    file_menu_->addSeparator();
    connect(item(file_menu_, QStringLiteral("隐藏到托盘")), &QAction::triggered, this, [this] { hide_to_tray(false); });
    // Search, reminders, import and export items: their parts of the program connect them.
    item(file_menu_, QStringLiteral("搜索联系人"));
    item(file_menu_, QStringLiteral("今日提醒"));
    file_menu_->addSeparator();
    item(file_menu_, QStringLiteral("导入CSV通讯簿"));
    item(file_menu_, QStringLiteral("导入Excel名单"));
    item(file_menu_, QStringLiteral("导出EXCEL 、CSV文件"));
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
    struct Button { const char *caption, *tip; QStyle::StandardPixmap icon; };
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
            toolbar_actions_ << toolbar_->addSeparator();
            continue;
        }
        QAction *a = toolbar_->addAction(style()->standardIcon(buttons[i].icon), QString::fromUtf8(buttons[i].caption));
        a->setToolTip(QString::fromUtf8(buttons[i].tip));
        a->setObjectName(QStringLiteral("工具条1_") + QString::number(i));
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
        status_bar_->addWidget(status_parts_[i], i);
    }
}

QWidget *MainWindow::page(int index) const { return tabs()->widget(index); }

QAction *MainWindow::toolbar_action(int button) const {
    if (button < 0 || button >= toolbar_actions_.size() || toolbar_actions_[button]->isSeparator())
        return nullptr;
    return toolbar_actions_[button];
}

QLabel *MainWindow::status_part(int part) const { return status_parts_[part == 0 ? 0 : 1]; }

QWidget *MainWindow::skin_targets(int i) const {
    QWidget *const targets[5] = {ui.皮肤标签, menu_bar_, toolbar_, ui.操作高级选择夹, status_bar_};
    return targets[i];
}

// ---- creation and first activation -------------------------------------------------

bool MainWindow::on_main_window_created() {
    const QSize screen = screen_size_provider() ? screen_size_provider()()
                         : QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size()
                                                            : QSize(1024, 768);
    if (screen.width() < 1024 || screen.height() < 768) {
        if (!ui::ask_yes_no(nullptr,
                            QStringLiteral("屏幕分辩率设置过低，运行本软件需要1024×768像素以上分辩率\r\n"
                                           "才能显示全部界面，请问是否继续？"),
                            QStringLiteral("询问")))
            return false;
    }
    const QString dir = program_directory_.isEmpty() ? QCoreApplication::applicationDirPath() : program_directory_;
    app_state().run_directory = choose_run_directory(dir);
    // The scratch libraries of a program directory serve one running copy only.
    if (!instance_lock_.acquire(app_state().run_directory)) {
        ui::show_message(nullptr, QStringLiteral("本程序已经在运行，不能重复启动。"), QStringLiteral("提示"));
        return false;
    }
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setWindowState(windowState() | Qt::WindowMaximized);
    ui.焦点框->setFocus(Qt::OtherFocusReason);
    return true;
}

void MainWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!first_activated_)
        QTimer::singleShot(0, this, [this] { on_main_window_first_activated(); });
}

void MainWindow::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !first_activated_)
        on_main_window_first_activated();
    if (event->type() == QEvent::WindowStateChange && hidden_to_tray_ && !tray_ && !isMinimized() && !restoring_)
        QTimer::singleShot(0, this, [this] { restore_from_tray(); });
}

void MainWindow::apply_first_colours() {
    const QColor first = from_windows_colour(16710908), second = from_windows_colour(16119800);
    for (int i = 1; i <= 6; ++i)
        if (auto *label = findChild<QLabel *>(QStringLiteral("底色标签") + QString::number(i)))
            label->setStyleSheet(gradient_style(first, second));
    for (QWidget *radio : {static_cast<QWidget *>(search.所有记录单选框), static_cast<QWidget *>(search.一般信息单选框),
                           static_cast<QWidget *>(search.个人信息单选框), static_cast<QWidget *>(search.职业信息单选框),
                           static_cast<QWidget *>(search.相关资料单选框)}) {
        QPalette p = radio->palette();
        p.setColor(QPalette::Window, from_windows_colour(16514043));
        radio->setPalette(p);
        radio->setAutoFillBackground(true);
    }
}

void MainWindow::on_main_window_first_activated() {
    if (first_activated_)
        return;
    first_activated_ = true;
    AppState &s = app_state();
    if (s.run_directory.isEmpty())  // created without the creation step (tests)
        s.run_directory = choose_run_directory(program_directory_.isEmpty() ? QCoreApplication::applicationDirPath()
                                                                            : program_directory_);
    apply_first_colours();                                                    // 1
    QAction *exit = toolbar_->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("退出"));
    exit->setToolTip(QStringLiteral("退出程序"));                              // 2
    exit->setObjectName(QStringLiteral("工具条1_11"));
    connect(exit, &QAction::triggered, this, [this] { on_toolbar_button(11); });
    toolbar_actions_ << exit;
    s.program_drive = program_drive_of(s.run_directory);                      // 3
    apply_stored_settings();                                                  // 4-11
    s.tools_directory = s.run_directory + QStringLiteral("/相关工具");         // 12
    if (!QDir(s.tools_directory).exists())
        resources::write_all_reference_pages(s.tools_directory);
    show_reference_page_file(s.tools_directory + QStringLiteral("/各国首都.htm"));
    lock_record_boxes();                                                      // 13
    s.thumbnail_images.clear();                                               // 14
    s.sort_library_path = library::sort_library_path(s.run_directory);        // 15
    s.temp_library_path = library::temp_library_path(s.run_directory);
    library::create_library_file(db::engine(), s.temp_library_path);          // 16
    db::engine().open(s.temp_library_path, library::kTempAlias);
    if (s.show_start_window == 1)                                             // 17
        load_start_choice_window();
}

void MainWindow::apply_stored_settings() {
    AppState &s = app_state();
    const StoredSettings st = read_stored_settings(s.run_directory);
    const int skin = colour_number(st.color);
    s.custom_default_groups = normalize_group_list(st.group);
    s.initial_library_directory = resolve_library_directory(st.contents);
    settings.默认底色单选框->setChecked(skin == 0);
    settings.自定义色单选框->setChecked(skin != 0);
    apply_skin_colour(skin != 0 ? std::optional<QColor>(from_windows_colour(skin)) : std::nullopt);
    const int bars = colour_number(st.zzt_color);
    customers.客户评估柱状图控件->setProperty("bar_colour", from_windows_colour(bars == 0 ? 255 : bars));
    s.window_title = st.name.isEmpty() ? kDefaultTitle : st.name;
    setWindowTitle(s.window_title);
    s.show_start_window = st.login.isEmpty() ? 1 : 0;
    settings.选择框_弹出窗口->setChecked(s.show_start_window == 1);
    s.auto_remind = st.remind.isEmpty() ? 1 : 0;
    settings.选择框_显示提醒->setChecked(s.auto_remind == 1);
    s.hide_tools_page = st.tool.isEmpty() ? 1 : 0;
    s.hide_print_page = st.print.isEmpty() ? 1 : 0;
    s.hide_settings_page = st.setup.isEmpty() ? 1 : 0;
    s.hide_search_page = st.search.isEmpty() ? 1 : 0;
    s.hide_customers_page = st.customers.isEmpty() ? 1 : 0;
    s.hide_interpersonal_page = st.interpersonal.isEmpty() ? 0 : 1;
    settings.选择框_隐藏工具->setChecked(s.hide_tools_page == 1);
    settings.选择框_隐藏打印->setChecked(s.hide_print_page == 1);
    settings.选择框_隐藏设置->setChecked(s.hide_settings_page == 1);
    settings.选择框_隐藏搜索->setChecked(s.hide_search_page == 1);
    settings.选择框_隐藏客户->setChecked(s.hide_customers_page == 1);
    settings.选择框_隐藏人际->setChecked(s.hide_interpersonal_page == 1);
    apply_page_flags(tabs()->currentIndex());
    const bool custom = !s.custom_default_groups.isEmpty();
    settings.选择框_系统默认分组->setChecked(!custom);
    settings.选择框_自定义分组->setChecked(custom);
    settings.自定分组透明标签->setVisible(!custom);
    settings.自定分组编辑框->setEnabled(custom);
    if (custom)
        settings.自定分组编辑框->setText(s.custom_default_groups);
}

QString MainWindow::resolve_library_directory(const QString &stored) {
    const AppState &s = app_state();
    QString dir = resolve_stored_directory(stored, s.program_drive);
    if (dir.isEmpty()) {
        const QString def = default_library_directory(s.run_directory);
        QDir().mkpath(def);
        settings.数据库初始目录标签->setText(with_trailing_slash(def));
        return QString();
    }
    settings.数据库初始目录标签->setText(with_trailing_slash(dir));
    return dir;
}

void MainWindow::apply_skin_colour(std::optional<QColor> colour) {
    for (int i = 0; i < 5; ++i) {
        QWidget *w = skin_targets(i);
        QPalette p = default_palettes_[i];
        if (colour) {
            p.setColor(QPalette::Window, *colour);
            p.setColor(QPalette::Button, *colour);
        }
        w->setPalette(p);
    }
}

// ---- view-mode lock ------------------------------------------------------------------

QWidget *MainWindow::record_box(int tag) const {
    for (QWidget *w : tabs()->findChildren<QWidget *>()) {
        const QVariant t = w->property("tag");
        if (t.isValid() && t.toInt() == tag)
            return w;
    }
    return nullptr;
}

void MainWindow::lock_record_boxes() {
    QList<QWidget *> boxes;
    for (int tag = 1; tag <= 58; ++tag)
        boxes << record_box(tag);
    lock_->lock(boxes);
}

void MainWindow::unlock_record_boxes() { lock_->unlock(); }

bool MainWindow::record_box_locked(int tag) const { return lock_->is_locked(record_box(tag)); }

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
        resize(size().expandedTo(minimum));
        return;
    }
    const int CW = width(), CH = height();
    const AppState &s = app_state();
    const ShellGeometry g = shell_geometry(CW, CH, s.tree_panel_widened == 1);
    status_parts_[0]->setFixedWidth(g.status_part0_width);
    menu_bar_->setGeometry(g.menu_bar);
    toolbar_->setGeometry(g.toolbar);
    status_bar_->setGeometry(g.status_bar);
    ui.皮肤标签->setGeometry(g.skin);
    ui.开合按钮->setGeometry(g.toggle);
    ui.操作高级选择夹->setGeometry(g.tabs);
    QPalette age = general.年龄外形框->palette();
    age.setColor(QPalette::WindowText, from_windows_colour(12426875));
    general.年龄外形框->setPalette(age);
    materials.画板1->setProperty("pen_colour", from_windows_colour(14215660));
    ui.树型框1->setGeometry(g.tree);
    ui.树型框2->setGeometry(g.tree);
    if (s.tree_panel_widened != 1) {
        layout_pages(g.tabs.width(), g.tabs.height());
        refill_print_grids_if_current();
    }
}

void MainWindow::layout_pages(int W, int H) {
    ui.操作高级选择夹->setGeometry(250, ui.操作高级选择夹->y(), W, H);
    for (const Placement &p : page_placements(W, H))
        if (QWidget *w = tabs()->findChild<QWidget *>(p.name))
            w->setGeometry(p.applied_to(w->geometry()));
}

void MainWindow::refill_print_grids_if_current() {
    if (tabs()->currentIndex() == kPrintPage && app_state().library_open == 1) {
        // The print page refills its two grids here once the printing part exists.
    }
}

void MainWindow::on_tree_panel_toggle_clicked() {
    AppState &s = app_state();
    s.tree_panel_widened = s.tree_panel_widened == 1 ? 0 : 1;
    on_main_window_resized();
    ui.树型框1->setFocus(Qt::OtherFocusReason);
}

// ---- pages and toolbar ---------------------------------------------------------------

void MainWindow::apply_page_flags(int keep_visible) {
    for (int page = kInterpersonalPage; page < kPageCount; ++page)
        ui::set_tab_shown(tabs(), page, page == keep_visible || !page_hidden_by_flag(page));
}

void MainWindow::show_tree_one() {
    ui.树型框1->show();
    ui.树型框2->hide();
    ui.树型框2->clear();
}

void MainWindow::select_tools_capitals() {
    tools.各国首都单选框->setChecked(true);
    for (QRadioButton *r : {tools.国际区号单选框, tools.省巿简称单选框, tools.求助电话单选框, tools.邮编区号单选框,
                            tools.邮件群发单选框}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    tools.邮件群发外形框->hide();
}

void MainWindow::on_toolbar_button(int button) {
    switch (button) {
    case 1: create_new_library(); break;
    case 2: open_library(); break;
    case 3: hide_to_tray(true); break;
    case 5: case 6: case 7: case 8: {
        const int page = button == 8 ? kToolsPage : button + 1;
        apply_page_flags(page);
        tabs()->setCurrentIndex(page);
        if (page == kToolsPage)
            select_tools_capitals();
        show_tree_one();
        break;
    }
    case 10: on_help_menu_help(); break;
    case 11: close(); break;
    default: break;
    }
}

void MainWindow::on_main_tab_changed() {
    AppState &s = app_state();
    const int page = tabs()->currentIndex();
    const bool edit = s.edit_mode == 1;
    customers.客户评估颜色选择器->hide();
    status_parts_[0]->setText(QStringLiteral(" 当前资料人物路径：") + s.current_person_path);
    apply_page_flags(page);
    QWidget *focus = ui.焦点框;
    switch (page) {
    case kGeneralPage: if (edit) focus = general.姓名编辑框1; break;
    case kPersonalPage: if (edit) focus = personal.姓名编辑框2; break;
    case kOccupationPage: if (edit) focus = occupation.职业类型组合框; break;
    case kMaterialsPage:
        materials.相关资料组合框->setCurrentIndex(0);
        // The related-materials part loads the list here while a database is current.
        materials.等候透明标签->hide();
        break;
    case kInterpersonalPage: {
        const bool me = s.current_item_name == QStringLiteral("我");
        QTabWidget *inner = interpersonal.人际选择夹;
        for (int i = 0; i < inner->count(); ++i)
            ui::set_tab_shown(inner, i, me ? (i == 1 || i == 2) : (i == 4 || i == 5));
        if (edit)
            focus = me ? interpersonal.角色主题编辑框 : interpersonal.交往主题编辑框;
        break;
    }
    case kCustomersPage: if (edit) focus = customers.客户概况编辑框; break;
    case kSearchPage: focus = search.搜索编辑框; break;
    case kSettingsPage:
        refresh_shortcut_boxes();
        if (settings.数据库全路径标签->text().isEmpty())
            settings.数据库加密透明标签->show();
        break;
    case kPrintPage: refill_print_grids_if_current(); break;
    case kToolsPage: select_tools_capitals(); break;
    case kExportPage: {
        ui.树型框1->hide();
        ui.树型框2->clear();
        for (int i = 0; i < ui.树型框1->topLevelItemCount(); ++i)
            ui.树型框2->addTopLevelItem(ui.树型框1->topLevelItem(i)->clone());
        ui.树型框2->expandAll();
        ui.树型框2->show();
        break;
    }
    default: break;
    }
    if (page != kExportPage)
        show_tree_one();
    focus->setFocus(Qt::OtherFocusReason);
}

// ---- tray ----------------------------------------------------------------------------

void MainWindow::hide_to_tray(bool with_start_window) {
    if (with_start_window && start_choice_)
        start_choice_->hide();
    hidden_to_tray_ = true;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        if (!tray_) {
            tray_ = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_ComputerIcon), this);
            tray_->setToolTip(QStringLiteral("Nexalia"));
            tray_->setContextMenu(tray_menu_);
            connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
                if (r == QSystemTrayIcon::Trigger)
                    restore_from_tray();
            });
        }
        tray_->show();
        hide();
    } else {
        showMinimized();
    }
}

void MainWindow::restore_from_tray() {
    if (!hidden_to_tray_ || restoring_)
        return;
    restoring_ = true;
    const AppState &s = app_state();
    bool allowed = true;
    if (s.library_open == 1)
        allowed = ui::ask_password(this).value_or(QString()) == s.library_password;
    if (allowed) {
        hidden_to_tray_ = false;
        if (tray_)
            tray_->hide();
        showMaximized();
    } else if (!tray_) {
        showMinimized();
    }
    restoring_ = false;
    if (allowed && s.start_window_visible == 1 && start_choice_)
        start_choice_->show();
}

void MainWindow::on_tray_menu_show() { restore_from_tray(); }

void MainWindow::on_tray_menu_exit() {
    run_exit_sequence(true);
    close();
}

void MainWindow::on_file_menu_exit() { close(); }

void MainWindow::closeEvent(QCloseEvent *event) {
    if (!exiting_)
        run_exit_sequence(false);
    event->accept();
}

void MainWindow::run_exit_sequence(bool from_tray) {
    exiting_ = true;
    AppState &s = app_state();
    if (from_tray && s.library_open == 1 && s.edit_mode == 1 &&
        ui::ask_yes_no(this, QStringLiteral("是否保存对当前资料的修改？"), QStringLiteral("询问"))) {
        // The record pages save the shown record here (toggle_edit_mode) once they exist.
    }
    if (from_tray && tray_)
        tray_->hide();
    finish_program(s, db::engine());
    if (start_choice_)
        start_choice_->close();
    QCoreApplication::quit();
}

// ---- help and about ------------------------------------------------------------------

void MainWindow::on_help_menu_help() {
    const QString dir = app_state().run_directory;
    resources::write_help_file(dir);
    ui::open_with_desktop(dir + QLatin1Char('/') + QString::fromUtf16(resources::help_file_name));
}

void MainWindow::on_help_menu_about() {
    AboutWindow about(this);
    about.exec();
}

// ---- start choice --------------------------------------------------------------------

void MainWindow::load_start_choice_window() {
    if (!start_choice_window()) {
        start_choice_ = new StartChoiceWindow(this);
        connect(start_choice_, &StartChoiceWindow::new_library_requested, this, &MainWindow::create_new_library);
        connect(start_choice_, &StartChoiceWindow::open_library_requested, this, &MainWindow::open_library);
        connect(start_choice_, &StartChoiceWindow::start_window_disabled, this, [this] {
            write_setting(app_state().run_directory, QStringLiteral("Login"), QStringLiteral("1"));
            settings.选择框_弹出窗口->setChecked(false);
            app_state().show_start_window = 0;
        });
    }
    start_choice_->show();
    start_choice_->raise();
}

} // namespace nexalia::app

/*
 * Fills the list with the files stored for the shown person under the kind chosen in the combo
 * box, building one 64×64 image per stored path and then one row per image. Loads start from the
 * event loop through a zero timer and yield with processEvents between files. While a load runs,
 * load_abort_ stops it at the next file and reload_ makes it run once more. Adding and removing
 * rewrite the stored path list inside one transaction and then reload. hot_row_, kept up to date
 * by itemEntered and the viewport filter, picks the file that opening, opening with a program and
 * the popup menu act on, and the status bar hint shows its path.
 */
#include "people/ui/materials_page.h"

#include "ui_materials_page.h"

#include "db/record_db.h"
#include "people/library_files.h"
#include "people/material_list.h"
#include "people/tree_store.h"
#include "people/ui/record_session.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/path_label.h"
#include "platform/ui/wait_cursor.h"
#include "state/app_state.h"
#include "state/settings.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace nexalia::people {

namespace {

using namespace Qt::Literals::StringLiterals;
namespace mat = materials;

// An icon drawn into the list's 64×64 square.
QImage icon_square(const QIcon &icon) {
    // The icon is painted at 48×48 with an 8-pixel inset on every side, so it sits centred in the
    // transparent square (8 + 48 + 8 = 64).
    QImage square(picture::kThumbnailSize, picture::kThumbnailSize, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    QPainter p(&square);
    icon.paint(&p, QRect(8, 8, 48, 48));
    return square;
}

} // namespace

MaterialsPage::MaterialsPage(const PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::MaterialsPage>()) {
    ui->setupUi(this);
    ui->画板1->setProperty("pen_colour", settings::from_windows_colour(14215660));
    QTreeWidget *list = ui->影音超级列表框;
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setIconSize(QSize(picture::kThumbnailSize, picture::kThumbnailSize));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setMouseTracking(true);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setFocusProxy(context.focus_sink); // the list never keeps the focus
    connect(list, &QTreeWidget::itemEntered, this,
            [this, list](QTreeWidgetItem *item) { on_hot_row_changed(list->indexOfTopLevelItem(item)); });
    // itemEntered only reports entering a row, so the viewport's own events are needed to notice
    // the mouse leaving the rows.
    list->viewport()->installEventFilter(this);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { on_open(); });
    connect(list, &QTreeWidget::customContextMenuRequested, this,
            [this, list](const QPoint &pos) { on_right_click(list->viewport()->mapToGlobal(pos)); });
    connect(ui->相关资料组合框, &QComboBox::activated, this, &MaterialsPage::on_kind_chosen);
    connect(ui->添加资料文件按钮, &QPushButton::clicked, this, &MaterialsPage::on_add_clicked);
    connect(ui->删除资料文件按钮, &QPushButton::clicked, this, &MaterialsPage::on_remove_clicked);
    menu_ = new QMenu(this);
    menu_->setObjectName(u"操作"_s);
    connect(menu_->addAction(u"打开"_s), &QAction::triggered, this, &MaterialsPage::on_open);
    connect(menu_->addAction(u"打开方式"_s), &QAction::triggered, this, &MaterialsPage::on_open_with);
    menu_->addSeparator();
    connect(menu_->addAction(u"删除"_s), &QAction::triggered, this, &MaterialsPage::on_remove_clicked);
    // Gives each action an object name made from its text, for example "操作_打开"; the separator's
    // name is built the same way.
    for (QAction *a : menu_->actions())
        a->setObjectName(u"操作_"_s + a->text());
}

MaterialsPage::~MaterialsPage() = default;

int MaterialsPage::kind() const { return ui->相关资料组合框->currentIndex(); }

QWidget *MaterialsPage::page_shown(bool) {
    // Each time the page comes in front, the first kind is chosen again. The load is deferred, and
    // without an open library only the waiting label is hidden.
    ui->相关资料组合框->setCurrentIndex(0);
    if (context().state.library_open)
        load_later();
    else
        ui->等候透明标签->hide();
    return nullptr;
}

void MaterialsPage::show_record(db::Database &, bool) {
    load_abort_ = true; // a load of the person shown before stops
    // Another person shown while this page is in front: the list follows.
    if (isVisible())
        load_later();
}

// The load lets events through between files; it starts from the event loop,
// never from inside the handler of a click or a page change.
void MaterialsPage::load_later() {
    // The checks are made again when the timer fires, because the page may have been left or the
    // library closed since the call.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && context().state.library_open)
            load_related_materials();
    });
}

bool MaterialsPage::eventFilter(QObject *watched, QEvent *event) {
    QTreeWidget *list = ui->影音超级列表框;
    if (watched == list->viewport()) {
        // Off the rows (out of the list, or over its empty part) no row is hot.
        if (event->type() == QEvent::Leave)
            on_hot_row_changed(-1);
        else if (event->type() == QEvent::MouseMove && hot_row_ != -1
                 && !list->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint()))
            on_hot_row_changed(-1);
    }
    // No event is consumed here; the viewport still receives every one.
    return MainPage::eventFilter(watched, event);
}

std::optional<QStringList> MaterialsPage::stored_paths() {
    const AppState &s = context().state;
    db::Engine &engine = context().engine;
    const int number = s.current_record_id;
    const std::optional<mat::Kind> k = mat::kind_of_item(kind());
    // There is no list when no record is shown (number 0), when the combo index maps to no kind,
    // or when no record with that number is found.
    if (number == 0 || !k || !go_to_number(engine, number))
        return std::nullopt;
    // The field named by the kind holds the whole list as one text, which read_list splits using
    // the program drive.
    return mat::read_list(engine.read(mat::kind_info(*k).field.toString()).toString(), s.program_drive);
}

QImage MaterialsPage::picture_of(const QString &path) const {
    // Pictures show a thumbnail of the file itself. Every other kind shows an icon.
    if (kind() == int(mat::Kind::Pictures))
        return picture::white_transparent(picture::file_thumbnail(path));
    const mat::FileIcon icon = mat::icon_for_file(path);
    if (icon.own_picture) {
        const QImage own = picture::read_file(path, QSize(48, 48));
        if (!own.isNull())
            return icon_square(QIcon(QPixmap::fromImage(own)));
    }
    // Falls back step by step: the file's own picture, then the theme icon by name, then by
    // generic name, then the platform's icon for the file.
    QIcon themed = QIcon::fromTheme(icon.name, QIcon::fromTheme(icon.generic_name));
    if (themed.isNull())
        themed = QFileIconProvider().icon(QFileInfo(path));
    return icon_square(themed);
}

void MaterialsPage::load_related_materials() {
    if (loading_) { // asked from inside a running load: that one stops, then this one runs
        load_abort_ = true;
        reload_ = true;
        return;
    }
    // Set before the loop, so that a call made from inside processEvents only raises the flags and
    // returns.
    loading_ = true;
    // For example, if another kind is chosen while the fourth of ten files loads, the nested call
    // sets both flags. This pass then stops at the next file and shows what it has, and the loop
    // runs again for the new kind if the page is still visible.
    do {
        reload_ = false;
        load_abort_ = false;
        ui->等候透明标签->show();
        ui->影音超级列表框->clear();
        thumbnails_.clear();
        paths_ = stored_paths().value_or(QStringList());
        for (const QString &path : std::as_const(paths_)) {
            QCoreApplication::processEvents(); // the user may leave the page or choose another person
            if (load_abort_)
                break;
            thumbnails_.append(picture_of(path));
        }
        // Rows, images and paths describe the same files: a stopped load keeps what it has.
        paths_ = paths_.mid(0, thumbnails_.size());
        ui->等候透明标签->hide();
        fill_rows();
        load_abort_ = true;
    } while (reload_ && isVisible());
    // If the page was hidden meanwhile, the pending reload is dropped; the next page_shown loads
    // the list anew.
    reload_ = false;
    loading_ = false;
}

void MaterialsPage::fill_rows() {
    QTreeWidget *list = ui->影音超级列表框;
    list->clear();
    QList<QTreeWidgetItem *> rows;
    // Relies on paths_ being at least as long as thumbnails_, which load_related_materials
    // ensures. The rows are added in one call.
    for (int k = 0; k < thumbnails_.size(); ++k) {
        auto *row = new QTreeWidgetItem(QStringList{text::file_name_of_path(paths_[k])});
        row->setIcon(0, QIcon(QPixmap::fromImage(thumbnails_[k])));
        rows << row;
    }
    list->addTopLevelItems(rows);
}

void MaterialsPage::on_kind_chosen() {
    if (context().state.library_open)
        load_related_materials();
    else
        ui->等候透明标签->hide();
    context().focus_sink->setFocus(Qt::OtherFocusReason);
}

bool MaterialsPage::store_paths(const QStringList &paths) {
    AppState &s = context().state;
    db::Engine &engine = context().engine;
    const std::optional<mat::Kind> k = mat::kind_of_item(kind());
    const std::optional<QString> text = mat::write_list(paths, s.program_drive);
    db::Database *db = open_library_db(engine);
    // Returns false without any message when the kind is unknown, the list cannot be written as
    // text, there is no library database, or no person is shown.
    if (!k || !text || !db || s.current_record_id == 0)
        return false;
    const QString name = mat::kind_info(*k).field.toString();
    const int number = s.current_record_id;
    db::Transaction tx(engine);
    bool ok = true;
    // Every record carrying the person's number gets the same list. The loop stops at the first
    // write that fails, and nothing is committed then.
    for (int i = 1; ok && i <= db->record_count(); ++i) {
        db->go_to(i);
        if (db->read_int(field::kNumber) == number)
            ok = db->write(name, *text);
    }
    if (ok && tx.commit())
        return true;
    // Only a failed write or commit gets this message; the cause comes from the database's path.
    ui::show_message(window(), u"修改未能保存："_s + library::write_failure_cause(db->path()), u"提示"_s);
    return false;
}

void MaterialsPage::on_add_clicked() {
    AppState &s = context().state;
    if (!s.library_open) {
        context().session.request_start_choice();
        return;
    }
    const std::optional<mat::Kind> k = mat::kind_of_item(kind());
    std::optional<QStringList> paths = stored_paths();
    if (!k || !paths)
        return; // nobody shown: nothing to add to
    const mat::KindInfo &info = mat::kind_info(*k);
    // The file dialog opens at the program drive, or at the run directory when no drive is set.
    const QString start = s.program_drive.isEmpty() ? s.run_directory : s.program_drive;
    const QStringList chosen = ui::run_file_dialog(
        window(), {ui::FileDialogKind::OpenMany, info.dialog_title.toString(), start, info.filter.toString()});
    if (chosen.isEmpty())
        return;
    // Paths that cannot be stored refuse the whole choice, and nothing is written.
    const QStringList refused = mat::paths_not_storable(chosen, s.program_drive);
    if (!refused.isEmpty()) {
        ui::show_message(window(), u"以下文件的路径中含有“◆”，无法记录：\n"_s + refused.join(u'\n'), u"提示"_s);
        return;
    }
    ui::WaitCursor wait;
    // The new files go after the stored ones. The reload shows the list as it is stored, whether
    // or not the write succeeded.
    store_paths(*paths + chosen);
    load_related_materials();
}

void MaterialsPage::on_remove_clicked() {
    const std::optional<QStringList> stored = stored_paths();
    if (!stored)
        return;
    QTreeWidget *list = ui->影音超级列表框;
    QList<int> rows;
    for (QTreeWidgetItem *item : list->selectedItems())
        rows << list->indexOfTopLevelItem(item);
    if (rows.isEmpty())
        return;
    // Sorting ascending is what makes the shift by i below correct.
    std::sort(rows.begin(), rows.end());
    ui::WaitCursor wait;
    // The rows stand for the first files of the stored list; each removal moves the later ones up.
    QStringList paths = *stored;
    // For example, rows 1 and 3 of [a,b,c,d,e]: removing index 1 leaves [a,c,d,e], then index
    // 3−1=2 removes d, giving [a,c,e]. Rows beyond the stored list are skipped.
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i] - i < paths.size())
            paths.removeAt(rows[i] - i);
    store_paths(paths);
    load_related_materials();
}

void MaterialsPage::on_hot_row_changed(int row) {
    AppState &s = context().state;
    hot_row_ = row;
    // A row index of -1 or out of range, as sent by the event filter, shows the shown person's
    // path instead.
    if (row >= 0 && row < paths_.size())
        ui::show_path(context().hint, u" 文件地址："_s + paths_[row]);
    else
        ui::show_path(context().hint, u" 当前资料人物路径："_s + s.current_person_path);
}

void MaterialsPage::on_open() {
    // Acts on the row under the mouse, not on the selection.
    if (hot_row_ >= 0 && hot_row_ < paths_.size())
        ui::open_with_desktop(paths_[hot_row_]);
}

void MaterialsPage::on_open_with() {
    const QStringList chosen =
        ui::run_file_dialog(window(), {ui::FileDialogKind::Open, u"选择程序"_s, u"/usr/bin"_s, u"所有文件|*"_s});
    // The row is checked after the dialog closes, so the file it names is the one under the mouse
    // at that moment.
    if (chosen.isEmpty() || hot_row_ < 0 || hot_row_ >= paths_.size())
        return;
    const QFileInfo program(chosen.first());
    if (!program.isFile() || !program.isExecutable()) {
        ui::show_message(window(), u"所选文件不是可执行的程序。"_s, u"提示"_s);
        return;
    }
    // The program gets the file's full path as its argument.
    if (!ui::start_program(program.absoluteFilePath(), paths_[hot_row_]))
        ui::show_message(window(), u"无法启动所选程序。"_s, u"提示"_s);
}

void MaterialsPage::on_right_click(const QPoint &global_pos) {
    // The menu opens only over a row and with a current item. The focus goes to the sink either
    // way.
    if (hot_row_ >= 0 && ui->影音超级列表框->currentItem())
        menu_->popup(global_pos);
    context().focus_sink->setFocus(Qt::OtherFocusReason);
}

void MaterialsPage::clear() {
    // A running load stops at its next file instead of refilling the emptied list.
    load_abort_ = true;
    ui->影音超级列表框->clear();
    thumbnails_.clear();
    paths_.clear();
}

void MaterialsPage::place(int W, int H) {
    place_frame(ui->底色标签4, nullptr, nullptr, W, H);
    ui::place(ui->影音分组框, ui::kKeep, ui::kKeep, W - 54, H - 73);
    ui::set_left({ui->添加资料文件按钮}, W - 230);
    ui::set_left({ui->删除资料文件按钮}, W - 146);
    // The list keeps its position, and its size follows the page; for example, W=800 and H=600
    // give 722×431.
    ui::place(ui->影音超级列表框, ui::kKeep, ui::kKeep, W - 78, H - 169);
    ui::set_width({ui->等候透明标签}, W - 78);
    ui::place(ui->相关资料注明透明标签, ui::kKeep, H - 60, W - 60);
}

} // namespace nexalia::people

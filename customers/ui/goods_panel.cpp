/*
 * Shows one of the three goods lists of the working CustomerFields in a list model, the one whose
 * radio button is checked, with an edit group of boxes and a picture for the selected entry. A
 * list's selected index counts from 1, and 0 means no entry is selected. Add, modify and delete
 * act on the kind set in the 商品属性组合框 combo box, which can differ from the kind shown. After each
 * change that kind's radio is checked and its list is redrawn. The picture path travels as stored
 * text in the picture button's kPictureTag property. It is converted to and from a real path
 * against the program drive when read, shown or chosen.
 */
#include "customers/ui/goods_panel.h"

#include "ui_goods_panel.h"

#include "customers/customer_edits.h"
#include "customers/ui/list_view.h"
#include "people/ui/main_page.h"
#include "platform/picture.h"
#include "platform/ui/desktop.h"
#include "platform/ui/event_filters.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/line_edit_display.h"
#include "platform/ui/list_filters.h"
#include "platform/ui/message_box.h"
#include "platform/ui/placement.h"
#include "platform/ui/view_lock.h"
#include "state/app_state.h"

namespace nexalia::customers {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kPictureFilter = u"图片|*.bmp;*.jpg;*gif;*.ico;*.cur"_s;
const QString kHint = u"提示："_s;
// The tag of 商品图片按钮: the picture path of the entry on display, as stored.
constexpr char kPictureTag[] = "tag_text";

// A goods picture through the picture decoder: only a regular file of
// bounded size is read (a FIFO or device would block or never end); anything
// else, or content that is no picture, gives the empty picture.
QImage read_picture_file(const QString &path) { return path.isEmpty() ? QImage() : picture::read_file(path); }

} // namespace

GoodsPanel::GoodsPanel(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::GoodsPanel>()) {
    ui->setupUi(this);
    // One header per column. The first column's header is empty and has no GoodsRecord member, and
    // the other six headers map in order to the six members.
    model_ = new ui::SelectedListModel<GoodsRecord>(
        nullptr, {QString(), u"商品编号"_s, u"商品名称"_s, u"规格型号"_s, u"成本价"_s, u"商品报价"_s, u"单位"_s},
        {&GoodsRecord::number, &GoodsRecord::name, &GoodsRecord::spec, &GoodsRecord::cost, &GoodsRecord::price,
         &GoodsRecord::unit},
        this);
    // The first width, 25, belongs to the column with the empty header.
    show_list_model(ui->商品超级列表框, model_, {25, 70, 160, 103, 70, 70, 70});
    // Radio k shows list k and sets the combo box to the same kind.
    for (int k = 0; k < kGoodsKindCount; ++k)
        connect(goods_radios()[k], &QRadioButton::clicked, this, [this, k] { show_goods_of_kind(k); });
    // A click on a row selects that entry and loads it into the edit group.
    new ui::ListClickFilter(ui->商品超级列表框, [this](int row) { load_goods_entry(row); });
    connect(ui->商品新增按钮, &QPushButton::clicked, this, &GoodsPanel::add_goods_entry);
    connect(ui->商品修改按钮, &QPushButton::clicked, this, &GoodsPanel::modify_goods_entry);
    connect(ui->商品删除按钮, &QPushButton::clicked, this, &GoodsPanel::delete_goods_entry);
    connect(ui->商品图片按钮, &QPushButton::clicked, this, &GoodsPanel::view_or_choose_goods_picture);
    // In edit mode a double click empties a box, or the picture.
    new ui::DoubleClickFilter(ui->商品图片框, [this] {
        if (editing_)
            clear_goods_picture();
    });
    // The boxes get this lambda rather than a flag, so each double click reads editing_ as it is
    // then.
    const auto editing = [this] { return editing_; };
    for (QLineEdit *box : {ui->商品编号编辑框, ui->商品名称编辑框, ui->商品规格编辑框, ui->商品成本编辑框,
                           ui->商品报价编辑框, ui->商品单位编辑框})
        ui::clear_on_double_click(box, editing);
    ui::clear_on_double_click(ui->商品简介编辑框, editing);
    ui->商品图片框->setScaledContents(false);
    // The mask label over the boxes and the combo box is shown only in view mode.
    new ui::MaskFilter(ui->商品掩盖透明标签,
                       {ui->商品编号编辑框, ui->商品名称编辑框, ui->商品规格编辑框, ui->商品成本编辑框,
                        ui->商品报价编辑框, ui->商品单位编辑框, ui->商品属性组合框});
}

GoodsPanel::~GoodsPanel() = default;

void GoodsPanel::attach(const people::PageContext &context, CustomerFields &fields) {
    context_ = &context;
    fields_ = &fields;
    // The description memo is locked in view mode by set_edit_mode.
    lock_ = new ui::ViewLock(context.focus_sink, {ui->商品简介编辑框}, this);
}

// ---- the record ---------------------------------------------------------------------

void GoodsPanel::show_record(db::Database &, bool new_person) {
    // Only a new person resets the kind. The record argument is not read.
    if (!new_person)
        return; // the same person again: the list on show, its selection and radio stay
    // The first goods list that has entries, else the empty 需求 list.
    int kind = kDemandGoods;
    // The loop runs downward, so the last assignment wins and picks the lowest kind with entries.
    // For example, kind 0 empty and kinds 1 and 2 filled gives 1.
    for (int k = kGoodsKindCount - 1; k >= 0; --k)
        if (!fields_->goods[k].working.items.isEmpty())
            kind = k;
    goods_radios()[kind]->setChecked(true);
    ui->商品属性组合框->setCurrentIndex(kind);
    show_goods_list(kind);
}

void GoodsPanel::redisplay() {
    // With no radio checked, nothing is redrawn.
    if (const int kind = shown_goods_kind(); kind >= 0)
        show_goods_list(kind);
}

void GoodsPanel::set_edit_mode(bool editing) {
    editing_ = editing;
    lock_->set_locked(!editing);
    for (QPushButton *b : {ui->商品新增按钮, ui->商品修改按钮, ui->商品删除按钮})
        b->setEnabled(editing);
    ui->商品掩盖透明标签->setVisible(!editing);
    // The button text also selects what a click does: 查看大图 opens the picture, and either of the
    // other texts opens the file dialog.
    ui->商品图片按钮->setText(!editing ? u"查看大图"_s : has_picture_ ? u"更换图片"_s : u"导入图片"_s);
}

void GoodsPanel::clear() {
    clear_goods_group();
    ui->商品属性组合框->setCurrentIndex(-1);
    // The page clears its fields before its panels, so the refresh shows empty lists.
    model_->refresh(); // the page's lists are empty now
}

// ---- the lists ----------------------------------------------------------------------

SelectedList<GoodsRecord> &GoodsPanel::goods_of_kind(int kind) { return fields_->goods[kind].working; }

std::array<QRadioButton *, kGoodsKindCount> GoodsPanel::goods_radios() const {
    return {ui->需求商品单选框, ui->经销商品单选框, ui->供货商品单选框};
}

// Returns -1 when no radio is checked.
int GoodsPanel::shown_goods_kind() const {
    for (int k = 0; k < kGoodsKindCount; ++k)
        if (goods_radios()[k]->isChecked())
            return k;
    return -1;
}

void GoodsPanel::show_goods_of_kind(int kind) {
    show_goods_list(kind);
    ui->商品属性组合框->setCurrentIndex(kind);
}

void GoodsPanel::show_goods_list(int kind) {
    const SelectedList<GoodsRecord> &goods = goods_of_kind(kind);
    model_->show_list(&goods);
    // A selected index of 0 or less means no entry, so the group is emptied. If current() gives
    // nothing, the group keeps its contents.
    if (goods.items.isEmpty() || goods.selected <= 0)
        clear_goods_group();
    else if (const GoodsRecord *selected = goods.current())
        load_goods_into_group(*selected);
}

void GoodsPanel::load_goods_entry(int row) {
    const int kind = shown_goods_kind();
    // An empty list resets the shown kind's selection to 0 and empties the group, whatever row was
    // reported.
    if (model_->rowCount() == 0) {
        if (kind >= 0)
            goods_of_kind(kind).selected = 0;
        clear_goods_group();
        return;
    }
    if (row < 0 || kind < 0)
        return;
    SelectedList<GoodsRecord> &goods = goods_of_kind(kind);
    if (row >= goods.items.size())
        return;
    // Rows count from 0 and the selected index from 1, so row 2 gives 3.
    goods.selected = row + 1;
    model_->redraw_marks();
    load_goods_into_group(goods.items.at(row));
}

int GoodsPanel::chosen_goods_kind() {
    const int kind = ui->商品属性组合框->currentIndex();
    if (kind >= 0 && kind < kGoodsKindCount)
        return kind;
    // Reached when the combo box has no kind, as after clear sets its index to -1.
    ui::show_message(window(), u" 请选择商品属性"_s, kHint);
    return -1;
}

void GoodsPanel::add_goods_entry() {
    // The record is read before the kind check. Nothing changes if no kind is chosen.
    const GoodsRecord record = goods_from_group();
    const int kind = chosen_goods_kind();
    if (kind < 0)
        return;
    goods_of_kind(kind).append(record);
    goods_radios()[kind]->setChecked(true);
    show_goods_list(kind);
}

void GoodsPanel::modify_goods_entry() {
    const GoodsRecord record = goods_from_group();
    const int kind = chosen_goods_kind();
    if (kind < 0)
        return;
    SelectedList<GoodsRecord> &to = goods_of_kind(kind);
    const int shown = shown_goods_kind();
    // There are three cases. Same list: the selected entry is replaced in place, and a failed
    // replace leaves everything unshown and unchanged. Another list shown: its selected entry
    // moves to the chosen list with the new values. No list shown: the record is appended.
    if (shown == kind) {
        if (!to.replace_selected(record))
            return;
    } else if (shown >= 0) {
        goods_of_kind(shown).move_selected_to(to, record);
    } else {
        to.append(record);
    }
    goods_radios()[kind]->setChecked(true);
    show_goods_list(kind);
    ui->商品属性组合框->setCurrentIndex(kind);
}

void GoodsPanel::delete_goods_entry() {
    const int kind = shown_goods_kind();
    // The list is redrawn only when an entry was actually removed.
    if (kind >= 0 && goods_of_kind(kind).remove_selected())
        show_goods_list(kind);
}

// ---- the edit group -----------------------------------------------------------------

void GoodsPanel::set_goods_picture(const QImage &picture) {
    // has_picture_ follows the image, and the button text in edit mode reads it.
    has_picture_ = !picture.isNull();
    if (!has_picture_) {
        ui->商品图片框->clear();
        return;
    }
    // The image is scaled to the label's size, keeping its aspect ratio. The label does not scale
    // its contents itself.
    ui->商品图片框->setPixmap(
        QPixmap::fromImage(picture.scaled(ui->商品图片框->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void GoodsPanel::clear_goods_group() {
    set_goods_picture(QImage());
    for (QLineEdit *box : {ui->商品名称编辑框, ui->商品单位编辑框, ui->商品编号编辑框, ui->商品规格编辑框,
                           ui->商品成本编辑框, ui->商品报价编辑框})
        box->clear();
    ui->商品简介编辑框->clear();
    // With the tag emptied, goods_from_group gives an entry with no picture path.
    ui->商品图片按钮->setProperty(kPictureTag, QString());
}

void GoodsPanel::load_goods_into_group(const GoodsRecord &g) {
    ui::set_text_from_start(ui->商品编号编辑框, g.number);
    ui::set_text_from_start(ui->商品名称编辑框, g.name);
    ui::set_text_from_start(ui->商品规格编辑框, g.spec);
    ui::set_text_from_start(ui->商品成本编辑框, g.cost);
    ui::set_text_from_start(ui->商品报价编辑框, g.price);
    ui::set_text_from_start(ui->商品单位编辑框, g.unit);
    ui->商品简介编辑框->setPlainText(g.description);
    // The file is read from the resolved path, but the tag keeps the stored form, which is what
    // goods_from_group saves.
    set_goods_picture(read_picture_file(goods_picture_from_stored(g.picture_path, context_->state.program_drive)));
    ui->商品图片按钮->setProperty(kPictureTag, g.picture_path);
}

GoodsRecord GoodsPanel::goods_from_group() const {
    // The box order here must match goods_from_boxes: number, name, spec, cost, price, unit,
    // picture tag, description.
    return goods_from_boxes({ui->商品编号编辑框->text(), ui->商品名称编辑框->text(), ui->商品规格编辑框->text(),
                             ui->商品成本编辑框->text(), ui->商品报价编辑框->text(), ui->商品单位编辑框->text(),
                             ui->商品图片按钮->property(kPictureTag).toString(), ui->商品简介编辑框->toPlainText()});
}

void GoodsPanel::view_or_choose_goods_picture() {
    const AppState &s = context_->state;
    // The button's text decides between viewing and choosing.
    if (ui->商品图片按钮->text() == u"查看大图"_s) {
        // Only an existing file that holds a picture is handed to the desktop:
        // a stored path could name a program.
        const QString path =
            goods_picture_from_stored(ui->商品图片按钮->property(kPictureTag).toString(), s.program_drive);
        // A path that is empty, missing or does not decode as a picture is not opened, and nothing
        // is shown.
        if (!read_picture_file(path).isNull())
            ui::open_with_desktop(path);
        return;
    }
    // The dialog starts at the program drive, or at the run directory when the drive is empty.
    const QString start = s.program_drive.isEmpty() ? s.run_directory : s.program_drive;
    const QStringList chosen =
        ui::run_file_dialog(window(), {ui::FileDialogKind::Open, u"打开图片"_s, start, kPictureFilter, QString()});
    if (chosen.isEmpty())
        return;
    const QString path = chosen.first();
    // Each check shows its message and returns, leaving the picture and the tag as they were.
    if (!picture_path_storable(path)) {
        ui::show_message(window(), u"图片路径中不能含有“■”或“◎”，请更换图片。"_s, kHint);
        return;
    }
    if (!goods_picture_reads_back(path, s.program_drive)) {
        ui::show_message(window(), u"以下文件的路径中含有“\\”，无法记录：\n"_s + path, kHint);
        return;
    }
    set_goods_picture(read_picture_file(path));
    // The tag gets the stored form of the path, so it reads back through
    // goods_picture_from_stored.
    ui->商品图片按钮->setProperty(kPictureTag, goods_picture_to_stored(path, s.program_drive));
    ui->商品图片按钮->setText(u"更换图片"_s);
}

void GoodsPanel::clear_goods_picture() {
    set_goods_picture(QImage());
    // Emptying the tag means the next add or modify saves no picture path.
    ui->商品图片按钮->setProperty(kPictureTag, QString());
}

void GoodsPanel::place(int W, int H) {
    const int inner = W - 52; // the inner tab control's pages
    // The list and the edit group below it share the height. For H = 700 the list is 232 high and
    // the group's top is at 272.
    ui::place(ui->商品超级列表框, ui::kKeep, ui::kKeep, inner - 40, H - 468);
    ui::place(ui->编辑商品分组框, ui::kKeep, H - 428, inner - 40);
}

} // namespace nexalia::customers

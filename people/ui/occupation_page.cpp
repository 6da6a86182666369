/*
 * Shows and writes the occupation part of a record: the occupation type combo, ten text fields
 * driven by kTextFields, and the notes box. set_edit_mode locks fifteen editors through the view
 * lock and shows a transparent mask over the combo while not editing. Choosing a type relabels the
 * page and emits occupation_type_chosen. Showing a record applies the labels of the stored type
 * and emits occupation_type_changed. The two foot buttons go straight to the session's
 * toggle_edit_mode and cancel_editing.
 */
#include "people/ui/occupation_page.h"

#include "ui_occupation_page.h"

#include "db/record_db.h"
#include "people/occupation_labels.h"
#include "people/ui/record_session.h"
#include "people/ui/text_fields.h"
#include "platform/ui/event_filters.h"
#include "platform/ui/view_lock.h"
#include "state/app_state.h"

namespace nexalia::people {

namespace {

using namespace Qt::Literals::StringLiterals;

// One table serves the limit, show, write and clear helpers, so an entry added here is handled by
// all four.
constexpr TextField kTextFields[] = {
    {u"单位名称", u"单位名称编辑框"}, {u"单位邮编", u"单位邮编编辑框"}, {u"单位地址", u"单位地址编辑框"},
    {u"职业", u"职业编辑框"},         {u"职位", u"职位编辑框"},         {u"部门", u"部门编辑框"},
    {u"办公室", u"办公室编辑框"},     {u"领导", u"领导编辑框"},         {u"同事", u"同事编辑框"},
    {u"工作内容", u"工作内容编辑框"},
};

} // namespace

OccupationPage::OccupationPage(const PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::OccupationPage>()) {
    ui->setupUi(this);
    lock_ =
        new ui::ViewLock(context.focus_sink,
                         {ui->单位名称编辑框, ui->单位邮编编辑框, ui->单位地址编辑框, ui->职业编辑框, ui->职位编辑框,
                          ui->部门编辑框, ui->办公室编辑框, ui->领导编辑框, ui->同事编辑框, ui->工作内容编辑框,
                          ui->单电编辑框2, ui->单邮编辑框2, ui->单传编辑框2, ui->单主编辑框2, ui->职业备注编辑框},
                         this);
    limit_text_fields(this, kTextFields);
    new ui::MaskFilter(ui->掩盖职业类型透明标签, {ui->职业类型组合框});
    // A choice relabels the page at once. The record is changed only later, through write_record.
    connect(ui->职业类型组合框, &QComboBox::activated, this, [this](int type) {
        relabel_occupation_page(type);
        emit occupation_type_chosen(type);
    });
    // The list closed: the focus goes back to the sink, so no key changes the type unseen.
    connect(ui->职业类型组合框, &QComboBox::activated, this,
            [this] { MainPage::context().focus_sink->setFocus(Qt::OtherFocusReason); });
    connect(ui->开始修改3, &QPushButton::clicked, &context.session, &RecordSession::toggle_edit_mode);
    connect(ui->取消3, &QPushButton::clicked, &context.session, &RecordSession::cancel_editing);
    // The page starts read-only and empty.
    set_edit_mode(false);
    clear();
}

OccupationPage::~OccupationPage() = default;

// In edit mode the type combo takes the focus; otherwise the focus sink does.
QWidget *OccupationPage::page_shown(bool edit_mode) { return edit_mode ? ui->职业类型组合框 : nullptr; }

void OccupationPage::show_fields(const db::Database &rec) {
    ui->职业类型组合框->setCurrentIndex(rec.read_int(u"职业类型"_s));
    show_text_fields(this, kTextFields, rec);
    ui->职业备注编辑框->setPlainText(rec.read_text(u"职业备注"_s));
}

void OccupationPage::show_record(db::Database &rec, bool) {
    show_fields(rec);
    // The labels follow the type just read from the record.
    apply_occupation_labels(ui->职业类型组合框->currentIndex());
    emit occupation_type_changed(ui->职业类型组合框->currentIndex());
}

void OccupationPage::redisplay() {
    if (db::Database *rec = context().engine.current()) {
        show_fields(*rec);
        // The page is named for the stored type again, not for a discarded choice.
        apply_occupation_labels(ui->职业类型组合框->currentIndex());
    }
}

void OccupationPage::set_edit_mode(bool editing) {
    lock_->set_locked(!editing);
    ui->掩盖职业类型透明标签->setVisible(!editing);
    ui->开始修改3->setText(editing ? u"保存"_s : u"开始修改"_s);
}

bool OccupationPage::write_record(db::Database &rec, bool) {
    // An index of -1 (nothing chosen) is stored as 0. The && chain stops at the first failed
    // write, so later fields are left untouched.
    bool ok = rec.write(u"职业类型"_s, std::max(ui->职业类型组合框->currentIndex(), 0))
              && rec.write(u"职业备注"_s, ui->职业备注编辑框->toPlainText());
    ok = ok && write_text_fields(this, kTextFields, rec);
    return ok;
}

void OccupationPage::clear() {
    ui->职业类型组合框->setCurrentIndex(0);
    clear_text_fields(this, kTextFields);
    ui->职业备注编辑框->clear();
    // Type 0 matches the combo index reset above.
    apply_occupation_labels(0);
}

void OccupationPage::apply_occupation_labels(int type) {
    // Types outside 0..7, such as -1 from an empty combo, leave the labels as they are.
    if (type < 0 || type > 7)
        return;
    for (const OccupationFieldCaption &f : occupation_field_labels(type).fields)
        if (auto *label = findChild<QLabel *>(f.label.toString()))
            label->setText(f.caption.toString());
}

void OccupationPage::place(int W, int H) {
    place_frame(ui->底色标签3, ui->开始修改3, ui->取消3, W, H);
    // For example, W=900 puts the right-hand column at 484 and its editors 64 pixels further
    // right, at 548.
    const int right = W - 416; // the right-hand column
    ui::set_width({ui->单位名称编辑框}, W - 340);
    ui::set_left({ui->单位邮编标签}, W - 250);
    ui::set_left({ui->单位邮编编辑框}, W - 186);
    ui::set_width({ui->单位地址编辑框, ui->工作内容编辑框}, W - 167);
    ui::set_width({ui->职业编辑框, ui->部门编辑框, ui->领导编辑框}, W - 517);
    ui::set_left({ui->职位标签, ui->单位办公室标签, ui->单位同事标签, ui->单邮按钮2, ui->单主按钮2}, right);
    ui::set_left({ui->职位编辑框, ui->办公室编辑框, ui->同事编辑框, ui->单邮编辑框2, ui->单主编辑框2}, right + 64);
    ui::place(ui->职业备注编辑框, ui::kKeep, ui::kKeep, W - 64, H - 401);
}

} // namespace nexalia::people

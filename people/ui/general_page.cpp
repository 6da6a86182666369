/*
 * Builds and runs the 一般信息 record page, which shows and edits a person's name, gender, marriage,
 * age, photo, addresses and notes. The page's record cycle runs through show_record or redisplay
 * to fill it, set_edit_mode to lock or unlock the boxes, write_record to store them and clear to
 * empty them. The flag showing_ is set around every programmatic fill so that the name and age
 * boxes report only the user's typing, through name_changed and age_edited. The photo is held
 * twice: as shown and as read. Only a difference between the two makes write_record store it. Age
 * shows beside a 岁 label that is repositioned after each change and hidden while the 未知 cover is
 * shown.
 */
#include "people/ui/general_page.h"

#include "ui_general_page.h"

#include "db/record_db.h"
#include "people/ui/indicator_images.h"
#include "people/ui/record_session.h"
#include "people/ui/star_widget.h"
#include "people/ui/text_fields.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "platform/ui/event_filters.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/line_edit_display.h"
#include "platform/ui/message_box.h"
#include "platform/ui/path_label.h"
#include "platform/ui/view_lock.h"
#include "relations/birthdays.h"
#include "relations/plan_reminders.h"
#include "state/app_state.h"
#include "state/settings.h"

#include <QFontMetrics>
#include <QImage>
#include <QRegularExpressionValidator>
#include <QSaveFile>

namespace nexalia::people {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kPictureFilter = u"图片|*.bmp;*.jpg;*gif;*.ico;*.cur"_s;

// The plain text fields of this page and their boxes.
constexpr TextField kTextFields[] = {
    {u"称呼称谓", u"称呼称谓编辑框"}, {u"与己关系", u"与己关系编辑框"}, {u"居住地址", u"居住地址编辑框"},
    {u"工作地址", u"工作地址编辑框"}, {u"通讯地址", u"通讯地址编辑框"},
};

} // namespace

GeneralPage::GeneralPage(const PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::GeneralPage>()) {
    // The generated widgets must exist before any of the lines below reach them through ui.
    ui->setupUi(this);
    // The lock holds every box that a record fills. set_edit_mode unlocks them together only while
    // editing.
    lock_ = new ui::ViewLock(context.focus_sink,
                             {ui->姓名编辑框1, ui->年龄编辑框, ui->家电编辑框1, ui->网讯编辑框1, ui->移电编辑框1,
                              ui->个邮编辑框1, ui->单电编辑框1, ui->个主编辑框1, ui->单邮编辑框1, ui->单主编辑框1,
                              ui->称呼称谓编辑框, ui->与己关系编辑框, ui->居住地址编辑框, ui->工作地址编辑框,
                              ui->通讯地址编辑框, ui->常规备注编辑框},
                             this);
    limit_text_fields(this, kTextFields);
    limit_to_field(ui->姓名编辑框1, u"姓名"_s);
    // The age frame gets its own text colour, converted from a Windows colour value.
    QPalette age = ui->年龄外形框->palette();
    age.setColor(QPalette::WindowText, settings::from_windows_colour(12426875));
    ui->年龄外形框->setPalette(age);
    // Ages are whole numbers up to the spinner's bound.
    ui->年龄编辑框->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,3}"_s), ui->年龄编辑框));
    // 未知岁 is laid over the age box, so an unknown age shows that word instead of the digits.
    ui::cover_box_text(ui->未知岁标签, ui->年龄编辑框);
    ui->头像图片框->setAlignment(Qt::AlignCenter);
    // In view mode the transparent mask covers the gender, age and marriage controls, so they
    // cannot be changed. set_edit_mode shows it and hides it.
    new ui::MaskFilter(ui->掩盖透明标签a, {ui->性别组合框1, ui->年龄外形框, ui->婚姻组合框});
    new ui::DoubleClickFilter(ui->头像图片框, [this] { on_photo_double_clicked(); });
    new ui::DoubleClickFilter(ui->客户图片框, [this] { emit customer_icon_double_clicked(); });
    new ui::MouseMoveFilter(ui->客户图片框, [this] { emit customer_icon_hovered(); });
    // Moving the mouse over the mask or the background shows the current person's path as the
    // hint.
    for (QWidget *w : {static_cast<QWidget *>(ui->掩盖透明标签a), static_cast<QWidget *>(ui->底色标签1)})
        new ui::MouseMoveFilter(w, [this] { show_path_hint(); });
    stars_ = new StarWidget(ui->星级图片框1, ui->星级图片框2, ui->星级图片框3, this);
    new ui::DoubleClickFilter(ui->联系图片框, [this] { emit contact_double_clicked(); });
    new ui::MouseMoveFilter(ui->联系图片框,
                            [this] { this->context().hint->setText(u" 注：双击此图标可显示人际处理子选择夹"_s); });
    // Fills of the name box by show_fields, show_name or clear set showing_ and are not reported.
    // Only the user's typing reaches the main window.
    connect(ui->姓名编辑框1, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!showing_)
            emit name_changed(t);
    });
    // QComboBox::activated fires only on a user choice, so setCurrentIndex in show_fields or
    // show_gender does not emit gender_chosen.
    connect(ui->性别组合框1, &QComboBox::activated, this, &GeneralPage::gender_chosen);
    connect(ui->年龄编辑框, &QLineEdit::textChanged, this, &GeneralPage::on_age_text_changed);
    connect(ui->年龄调节器, &ui::Spinner::pressed, this, &GeneralPage::on_age_spinner_pressed);
    connect(ui->头像操作按钮, &QPushButton::clicked, this, &GeneralPage::on_photo_button_clicked);
    connect(ui->开始修改1, &QPushButton::clicked, &context.session, &RecordSession::toggle_edit_mode);
    connect(ui->取消1, &QPushButton::clicked, &context.session, &RecordSession::cancel_editing);
    // Starts the page in its empty state: no photo, 未知 shown and the default indicators.
    clear();
}

GeneralPage::~GeneralPage() = default;

// In edit mode, focus goes to the name box when the page is shown.
QWidget *GeneralPage::page_shown(bool edit_mode) { return edit_mode ? ui->姓名编辑框1 : nullptr; }

void GeneralPage::show_fields(const db::Database &rec) {
    // The guard covers every box filled below, so the age and name text changes caused by this
    // fill emit no signals.
    showing_ = true;
    ui::set_text_from_start(ui->姓名编辑框1, rec.read_text(u"姓名"_s));
    ui->性别组合框1->setCurrentIndex(rec.read_int(u"性别"_s));
    ui->婚姻组合框->setCurrentIndex(rec.read_int(u"婚姻"_s));
    show_age(rec.read(u"出生日"_s).toDouble());
    show_text_fields(this, kTextFields, rec);
    ui->常规备注编辑框->setPlainText(rec.read_text(u"常规备注"_s));
    // Kept as read so write_record can tell whether the photo changed.
    stored_photo_ = rec.read(u"照片"_s).toByteArray();
    set_photo(stored_photo_);
    showing_ = false;
}

void GeneralPage::show_record(db::Database &rec, bool) {
    show_fields(rec);
    relations::PlanList pending;
    // The plan list is stored as text. The contact icon turns to its due form when any parsed plan
    // is due.
    relations::parse_plan_list(rec.read_text(u"事件提醒"_s), pending);
    ui->联系图片框->setPixmap(
        indicator_image(relations::has_due_plan(pending) ? Indicator::ContactDue : Indicator::Contact));
    // Any non-empty 客户类别 marks the person as a customer.
    ui->客户图片框->setPixmap(
        indicator_image(rec.read_text(u"客户类别"_s).isEmpty() ? Indicator::NotCustomer : Indicator::Customer));
}

void GeneralPage::redisplay() {
    // Does nothing when the engine has no current record.
    if (db::Database *rec = context().engine.current())
        show_fields(*rec);
}

void GeneralPage::show_age(double birth_date) {
    // The age is still written into the box when the birth date is unknown. The 未知 cover hides it.
    ui->未知岁标签->setVisible(relations::age_is_unknown(birth_date));
    ui::set_text_from_start(ui->年龄编辑框, QString::number(relations::age_in_years(birth_date)));
    place_age_unit();
}

void GeneralPage::show_age_for(double birth_date) {
    showing_ = true; // the birth date leads here: the age must not move it back
    show_age(birth_date);
    showing_ = false;
}

// 岁 a pixel after the digits as the box draws them; under 未知 there are no
// digits to follow (a long age would reach past the cover).
void GeneralPage::place_age_unit() {
    // 岁 shows only when there are digits and 未知 is not covering them. For example, an emptied box
    // or an unknown age hides it.
    const bool shown = !ui->年龄编辑框->text().isEmpty() && ui->未知岁标签->isHidden();
    ui->岁标签->setVisible(shown);
    if (shown) // a blank column, then the ink of 岁
        ui->岁标签->move(ui::text_end_x(ui->年龄编辑框) + 1 - QFontMetrics(ui->岁标签->font()).leftBearing(u'岁'),
                         ui->岁标签->y());
}

void GeneralPage::on_age_text_changed(const QString &text) {
    place_age_unit();
    if (!showing_)
        emit age_edited(text);
}

void GeneralPage::on_age_spinner_pressed(bool up) {
    // The spinner changes nothing in view mode.
    if (!context().state.edit_mode)
        return;
    ui->未知岁标签->hide();
    // Counting starts from the typed text. The 1e-7 margins keep the age within 0 to 999. For
    // example, "45" up gives 46, "999" up stays, and "0" down stays.
    const double age = text::text_to_number(ui->年龄编辑框->text());
    // int() truncates the value, so a fractional value such as 12.7 steps to 13 or 11.
    if (up && age < 999 - 1e-7)
        ui->年龄编辑框->setText(QString::number(int(age) + 1));
    else if (!up && age >= 1 - 1e-7)
        ui->年龄编辑框->setText(QString::number(int(age) - 1));
    // The cursor goes to the end, so further typing appends to the digits.
    ui->年龄编辑框->setCursorPosition(ui->年龄编辑框->text().size());
    place_age_unit(); // 未知 is gone even when the age stays
}

void GeneralPage::set_photo(const QByteArray &bytes) {
    photo_ = bytes;
    // The picture is decoded at the size of the photo box.
    const QImage image = picture::decode(bytes, ui->头像图片框->size());
    if (image.isNull()) { // none, or bytes that are no picture: shown empty, kept as they are
        ui->头像图片框->clear();
        return;
    }
    ui->头像图片框->setPixmap(QPixmap::fromImage(image));
}

void GeneralPage::on_photo_button_clicked() {
    const AppState &s = context().state;
    // Both dialogs start in the program drive, or in the run directory when no drive is known.
    const QString start = s.program_drive.isEmpty() ? s.run_directory : s.program_drive;
    // In edit mode the button imports a picture into the page. The photo reaches the record only
    // through write_record. In view mode the button exports the shown bytes.
    if (s.edit_mode) {
        const QStringList chosen =
            ui::run_file_dialog(window(), {ui::FileDialogKind::Open, u"导入图片"_s, start, kPictureFilter});
        if (chosen.isEmpty())
            return;
        const std::optional<QByteArray> bytes = picture::read_picture_file(chosen.first());
        if (!bytes) {
            ui::show_message(window(), u"无法读取此图片文件，请选择其它图片。"_s, u"提示"_s);
            return;
        }
        // After an import the caption becomes 更换图片, matching what set_edit_mode gives a page with
        // a photo.
        set_photo(*bytes);
        ui->头像操作按钮->setText(u"更换图片"_s);
        return;
    }
    // With no photo there is nothing to export, so a note is shown instead of a dialog.
    if (photo_.isEmpty()) {
        ui::show_message(window(), u"尚未加入图片。"_s, u"提示"_s);
        return;
    }
    ui::FileDialogRequest request{ui::FileDialogKind::Save, u"保存图片"_s, start,
                                  u"图片(*.bmp;*.jpg;*gif;*.ico;*.cur)|*.bmp;*.jpg;*gif;*.ico;*.cur"_s};
    // A name typed without a suffix is saved as .bmp.
    request.default_suffix = u"bmp"_s;
    const QStringList chosen = ui::run_file_dialog(window(), request);
    if (chosen.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // a short write or a failed commit leaves any earlier file as it was, and each of these shows
    // the message.
    QSaveFile out(chosen.first());
    if (!out.open(QIODevice::WriteOnly) || out.write(photo_) != photo_.size() || !out.commit())
        ui::show_message(window(), u"无法写入文件“%1”，图片未能导出。"_s.arg(chosen.first()), u"提示"_s);
}

void GeneralPage::on_photo_double_clicked() {
    if (!context().state.edit_mode)
        return;
    // Double-clicking removes the photo in edit mode only. The empty photo then differs from
    // stored_photo_, so write_record stores the removal.
    set_photo(QByteArray());
    ui->头像操作按钮->setText(u"导入图片"_s);
}

void GeneralPage::show_path_hint() {
    const AppState &s = context().state;
    // With no library open the hint is emptied.
    ui::show_path(context().hint, s.library_open ? u" 当前资料人物路径："_s + s.current_person_path : QString());
}

void GeneralPage::set_edit_mode(bool editing) {
    lock_->set_locked(!editing);
    ui->掩盖透明标签a->setVisible(!editing);
    ui->开始修改1->setText(editing ? u"保存"_s : u"开始修改"_s);
    // The caption has three states: 导出图片 when viewing, and 导入图片 or 更换图片 when editing, depending on
    // whether a photo is present.
    ui->头像操作按钮->setText(!editing ? u"导出图片"_s : photo_.isEmpty() ? u"导入图片"_s : u"更换图片"_s);
}

bool GeneralPage::write_record(db::Database &rec, bool) {
    const int gender = ui->性别组合框1->currentIndex();
    // Gender 2 gives image 2 and selected image 3. Any other gender gives 0 and 1.
    const int image = gender == 2 ? 2 : 0; // not stated counts as male
    // The && chain stops at the first failed write, and false is returned. Fields after a failure
    // are not written.
    bool ok = rec.write(u"图片索引"_s, image) && rec.write(u"选中图片索引"_s, image + 1)
              && rec.write(u"姓名"_s, ui->姓名编辑框1->text()) && rec.write(u"性别"_s, gender)
              && rec.write(u"婚姻"_s, ui->婚姻组合框->currentIndex())
              && rec.write(u"常规备注"_s, ui->常规备注编辑框->toPlainText());
    ok = ok && write_text_fields(this, kTextFields, rec);
    // The photo is written only when it differs from what show_fields read, so an unchanged photo
    // costs no write.
    if (ok && photo_ != stored_photo_)
        ok = rec.write(u"照片"_s, photo_);
    return ok;
}

void GeneralPage::clear() {
    // The guard keeps the clearing of the name and age boxes from being reported as edits.
    showing_ = true;
    set_photo(QByteArray());
    // With stored_photo_ emptied too, a later write stores a photo only if one was imported.
    stored_photo_.clear();
    ui->性别组合框1->setCurrentIndex(0);
    ui->婚姻组合框->setCurrentIndex(0);
    clear_text_fields(this, kTextFields);
    ui->姓名编辑框1->clear();
    ui->年龄编辑框->clear();
    ui->常规备注编辑框->clear();
    ui->未知岁标签->show();
    ui->岁标签->hide();
    ui->联系图片框->setPixmap(indicator_image(Indicator::Contact));
    ui->客户图片框->setPixmap(indicator_image(Indicator::NotCustomer));
    showing_ = false;
}

void GeneralPage::show_name(const QString &name) {
    // The name comes from the personal page. Guarding it keeps name_changed from echoing it back.
    showing_ = true;
    ui::set_text_from_start(ui->姓名编辑框1, name);
    showing_ = false;
}

void GeneralPage::show_gender(int gender) { ui->性别组合框1->setCurrentIndex(gender); }

void GeneralPage::place(int W, int H) {
    // Positions follow the window size: the photo and its button keep a fixed distance from the
    // right edge, the text boxes widen with W, and the notes box takes the remaining height.
    place_frame(ui->底色标签1, ui->开始修改1, ui->取消1, W, H);
    ui::set_left({ui->头像图片框}, W - 216);
    ui::set_left({ui->头像操作按钮}, W - 156);
    ui::set_width({ui->称呼称谓编辑框, ui->与己关系编辑框, ui->居住地址编辑框, ui->工作地址编辑框}, W - 317);
    ui::set_width({ui->通讯地址编辑框}, W - 123);
    ui::place(ui->常规备注编辑框, ui::kKeep, ui::kKeep, W - 64, H - 499);
}

} // namespace nexalia::people

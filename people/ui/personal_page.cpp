/*
 * Shows and edits the personal page of the shown person: name, gender, text fields, one of three
 * further names, notes and the birthday panel. show_record and redisplay fill the boxes with
 * showing_ set, so that filling the name box sends no name_changed. write_record writes notes,
 * text fields and the birth date into the record the session hands it. The calendar switch and the
 * exact-birthday box act outside edit mode and write straight into every copy of the person
 * through write_to_every_copy. In edit mode the further-name box reads and writes the session's
 * contact edits instead of the library.
 */
#include "people/ui/personal_page.h"

#include "ui_personal_page.h"

#include "db/record_db.h"
#include "people/library_files.h"
#include "people/tree_store.h"
#include "people/ui/record_session.h"
#include "people/ui/text_fields.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/ui/event_filters.h"
#include "platform/ui/line_edit_display.h"
#include "platform/ui/message_box.h"
#include "platform/ui/view_lock.h"
#include "relations/birthdays.h"
#include "state/app_state.h"

namespace nexalia::people {

namespace {

using namespace Qt::Literals::StringLiterals;

// kTextFields is shared by limit_text_fields, show_text_fields, write_text_fields and
// clear_text_fields, so adding a field here covers limiting, showing, writing and clearing at
// once.
constexpr TextField kTextFields[] = {
    {u"身高体重", u"身高体重编辑框"}, {u"爱好", u"爱好编辑框"},         {u"特长", u"特长编辑框"},
    {u"学历", u"学历编辑框"},         {u"毕业院校", u"毕业院校编辑框"}, {u"配偶", u"配偶编辑框"},
    {u"家庭成员", u"家庭成员编辑框"}, {u"家址邮编", u"家邮编辑框"},     {u"国家地区", u"国家地区编辑框"},
    {u"家庭住址", u"家庭住址编辑框"},
};

// The further names in the order their label cycles upwards.
const QString kAliases[3] = {u"英文名"_s, u"昵称"_s, u"网名"_s};

// Turns a date box value into the double date that records store and the relations functions take.
double date_value(const QDateTime &dt) { return dates::from_qdatetime(dt); }

} // namespace

PersonalPage::PersonalPage(const PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::PersonalPage>()) {
    ui->setupUi(this);
    // The lock is parented to the page and locks these boxes in view mode; set_edit_mode, called
    // below, needs it to exist already.
    lock_ = new ui::ViewLock(context.focus_sink,
                             {ui->姓名编辑框2, ui->英文名编辑框, ui->身高体重编辑框, ui->爱好编辑框, ui->特长编辑框,
                              ui->学历编辑框, ui->配偶编辑框, ui->毕业院校编辑框, ui->家庭成员编辑框, ui->家电编辑框2,
                              ui->网讯编辑框2, ui->移电编辑框2, ui->个邮编辑框2, ui->家传编辑框, ui->个主编辑框2,
                              ui->家邮编辑框, ui->国家地区编辑框, ui->家庭住址编辑框, ui->个人备注编辑框},
                             this);
    limit_text_fields(this, kTextFields);
    limit_to_field(ui->姓名编辑框2, u"姓名"_s);
    limit_to_field(ui->英文名编辑框, kAliases[0]); // the three further names hold as much
    new ui::MaskFilter(ui->掩盖透明标签b, {ui->性别组合框2});
    // Presses on this mask reach on_zodiac_mask_pressed, which in edit mode tells the user that
    // zodiac and constellation follow the birth date.
    new ui::PressFilter(ui->掩盖透明标签, [this](const QPoint &) { on_zodiac_mask_pressed(); });
    connect(ui->姓名编辑框2, &QLineEdit::textChanged, this, [this](const QString &t) {
        // showing_ is true while the page fills the box itself, so only the user's typing goes out
        // as name_changed.
        if (!showing_)
            emit name_changed(t);
    });
    connect(ui->性别组合框2, &QComboBox::activated, this, &PersonalPage::gender_chosen);
    connect(ui->生日日期框, &ui::DateBox::changed_by_user, this, &PersonalPage::on_birth_date_changed);
    connect(ui->公历农历调节器, &ui::Spinner::pressed, this, &PersonalPage::on_calendar_spinner_pressed);
    connect(ui->准确生日选择框, &QCheckBox::clicked, this, &PersonalPage::on_exact_box_clicked);
    connect(ui->英文名调节器, &ui::Spinner::pressed, this, &PersonalPage::on_alias_spinner_pressed);
    connect(ui->英文名编辑框, &QLineEdit::textEdited, this, &PersonalPage::on_alias_edited);
    connect(ui->开始修改2, &QPushButton::clicked, &context.session, &RecordSession::toggle_edit_mode);
    connect(ui->取消2, &QPushButton::clicked, &context.session, &RecordSession::cancel_editing);
    // The page starts in view mode and empty, before any record is shown.
    set_edit_mode(false);
    clear();
}

PersonalPage::~PersonalPage() = default;

// In edit mode the name box is the widget to focus; in view mode there is none.
QWidget *PersonalPage::page_shown(bool edit_mode) { return edit_mode ? ui->姓名编辑框2 : nullptr; }

void PersonalPage::show_fields(const db::Database &rec) {
    showing_ = true;
    ui::set_text_from_start(ui->姓名编辑框2, rec.read_text(u"姓名"_s));
    ui->性别组合框2->setCurrentIndex(rec.read_int(u"性别"_s));
    show_text_fields(this, kTextFields, rec);
    ui->个人备注编辑框->setPlainText(rec.read_text(u"个人备注"_s));
    // The birth date is read once and passed to both the date box and the calendar panel.
    const double birth = rec.read(u"出生日"_s).toDouble();
    show_birth_date(birth);
    show_birthday_calendar(rec.read(u"显示农历"_s).toBool(), birth);
    showing_ = false;
}

void PersonalPage::show_record(db::Database &rec, bool) {
    show_fields(rec);
    // The first further name that is filled in, else 英文名.
    QString label = kAliases[0];
    // This search order (英文名, 网名, 昵称) differs from the spinner order in kAliases; e.g. with only
    // 昵称 and 网名 filled in, 网名 is shown.
    for (const QString &alias : {u"英文名"_s, u"网名"_s, u"昵称"_s})
        if (!rec.read_text(alias).isEmpty()) {
            label = alias;
            break;
        }
    ui->英文名标签->setText(label);
    ui::set_text_from_start(ui->英文名编辑框, rec.read_text(label));
    const double birth = rec.read(u"出生日"_s).toDouble();
    // An unknown date shows 未知 for zodiac and constellation and leaves the exact box unticked,
    // whatever 生日准确 holds.
    const bool unknown = dates::is_unknown_date(birth);
    ui::set_text_from_start(ui->生肖编辑框, unknown ? u"未知"_s : relations::zodiac_of_date(birth));
    ui::set_text_from_start(ui->星座编辑框, unknown ? u"未知"_s : relations::constellation_of_date(birth));
    ui->准确生日选择框->setChecked(!unknown && rec.read(u"生日准确"_s).toBool());
}

void PersonalPage::redisplay() {
    // The session has made the shown person's record current before calling; with no current
    // record nothing changes.
    db::Database *rec = context().engine.current();
    if (!rec)
        return;
    show_fields(*rec);
    // The further name last chosen stays on the label and its stored text is reloaded; a label the
    // contact edits do not know gives null and leaves the box as it is.
    const QString label = ui->英文名标签->text();
    if (alias_member(label))
        ui::set_text_from_start(ui->英文名编辑框, rec->read_text(label));
    // The zodiac and constellation of the stored date, not of a discarded edit.
    const double birth = rec->read(u"出生日"_s).toDouble();
    const bool unknown = dates::is_unknown_date(birth);
    ui::set_text_from_start(ui->生肖编辑框, unknown ? u"未知"_s : relations::zodiac_of_date(birth));
    ui::set_text_from_start(ui->星座编辑框, unknown ? u"未知"_s : relations::constellation_of_date(birth));
}

void PersonalPage::show_birth_date(double birth_date) { ui->生日日期框->set_value(dates::to_qdatetime(birth_date)); }

void PersonalPage::show_birthday_calendar(bool show_lunar, double birth_date) {
    const relations::BirthdayCalendarTexts t = relations::birthday_calendar_texts(show_lunar, birth_date);
    // set_edit_mode reads birthday_known_ later to show the calendar spinner only for a known
    // birthday.
    birthday_known_ = t.known;
    // The spinner is hidden in edit mode, where the date box takes the panel's place.
    ui->公历农历调节器->setVisible(t.known && !context().state.edit_mode);
    ui->准确生日选择框->setEnabled(t.known);
    // An unknown birthday cannot be exact, so the box is unticked as well as disabled.
    if (!t.known)
        ui->准确生日选择框->setChecked(false);
    ui->公历农历标签->setText(t.calendar_caption);
    ui->年标签->setText(t.year_text);
    ui->月标签->setText(t.month_text);
    ui->日标签->setText(t.day_text);
}

void PersonalPage::show_lunar_date_label() {
    ui->农历标签->setText(relations::lunar_date_label(date_value(ui->生日日期框->dateTime())));
}

// Works on the date now in the box, before anything is saved, so the lunar label, zodiac and
// constellation preview the edit.
void PersonalPage::on_birth_date_changed() {
    const double date = date_value(ui->生日日期框->dateTime());
    show_lunar_date_label();
    emit birth_date_edited(date);
    ui::set_text_from_start(ui->生肖编辑框, relations::zodiac_of_date(date));
    ui::set_text_from_start(ui->星座编辑框, relations::constellation_of_date(date));
}

void PersonalPage::move_birth_date_to_age(const QString &age_text) {
    // birth_date_for_age derives the new date from the date in the box and the typed age; the
    // lunar label is visible only in edit mode, so it is refreshed only then.
    const double moved = relations::birth_date_for_age(date_value(ui->生日日期框->dateTime()), age_text);
    ui->生日日期框->set_value(dates::to_qdatetime(moved));
    if (context().state.edit_mode)
        show_lunar_date_label();
}

// All records of a person carry the same number, and the loop writes the flag into each one inside
// one transaction. With no shown person (number 0) or no library database it returns false without
// a message.
bool PersonalPage::write_to_every_copy(const QString &name, bool value) {
    const int number = context().state.current_record_id;
    db::Database *db = open_library_db(context().engine);
    if (number == 0 || !db)
        return false;
    db::Transaction tx(context().engine);
    bool ok = true;
    // Records count from 1, and the loop stops at the first failed write; the uncommitted
    // transaction then rolls back.
    for (int i = 1; ok && i <= db->record_count(); ++i) {
        db->go_to(i);
        if (db->read_int(field::kNumber) == number)
            ok = db->write(name, value);
    }
    if (ok && tx.commit())
        return true;
    // Both a failed write and a failed commit end here, with the cause taken from the library
    // file.
    ui::show_message(window(), u"修改未能保存："_s + library::write_failure_cause(db->path()), u"提示"_s);
    return false;
}

void PersonalPage::on_calendar_spinner_pressed() {
    const AppState &s = context().state;
    if (s.current_record_id == 0)
        return;
    // The label names the calendar now shown, and a press switches it; e.g. while it reads 公历,
    // 显示农历 is written as true.
    const bool lunar = ui->公历农历标签->text() == u"公历"_s;
    write_to_every_copy(u"显示农历"_s, lunar);
    db::Engine &engine = context().engine;
    const int number = s.current_record_id;
    // write_to_every_copy moves the cursor, so the person's first record is found again and the
    // panel is drawn from what the library holds.
    if (go_to_number(engine, number))
        show_birthday_calendar(engine.read(u"显示农历"_s).toBool(), engine.read(u"出生日"_s).toDouble());
}

void PersonalPage::on_exact_box_clicked() {
    // With no person shown, the tick is taken back at once.
    if (context().state.current_record_id == 0) {
        ui->准确生日选择框->setChecked(false);
        return;
    }
    if (!write_to_every_copy(u"生日准确"_s, ui->准确生日选择框->isChecked()))
        ui->准确生日选择框->setChecked(!ui->准确生日选择框->isChecked()); // shows what the library holds
}

void PersonalPage::on_zodiac_mask_pressed() {
    if (context().state.edit_mode)
        ui::show_message(window(), u"请通过修改出生日来设置生肖和星座。"_s, u"提示"_s);
}

// Returns a pointer into the session's contact edits for a further-name label; edit-mode changes
// are read and written through it.
QString *PersonalPage::alias_member(const QString &label) const {
    return context().session.contact_edits().further_name(label);
}

// Up steps forward through kAliases and down steps back by adding 2 mod 3; e.g. from 昵称 (1), up
// gives 网名 (2) and down gives 英文名 (0). An unknown label changes nothing.
void PersonalPage::on_alias_spinner_pressed(bool up) {
    const QString current = ui->英文名标签->text();
    int i = 0;
    while (i < 3 && kAliases[i] != current)
        ++i;
    if (i == 3)
        return;
    const QString next = kAliases[(i + (up ? 1 : 2)) % 3];
    ui->英文名标签->setText(next);
    if (context().state.edit_mode) {
        // In edit mode the box shows the unsaved text held in the contact edits, so switching
        // names keeps what was typed.
        ui::set_text_from_start(ui->英文名编辑框, *alias_member(next));
        return;
    }
    db::Engine &engine = context().engine;
    const int number = context().state.current_record_id;
    // In view mode the text comes from the person's first record; with none, the box is emptied.
    const bool found = number != 0 && go_to_number(engine, number);
    ui::set_text_from_start(ui->英文名编辑框, found ? engine.read(next).toString() : QString());
}

void PersonalPage::on_alias_edited(const QString &text) {
    // Only edits made in edit mode are kept; the session writes them on save.
    if (!context().state.edit_mode)
        return;
    if (QString *member = alias_member(ui->英文名标签->text()))
        *member = text;
}

void PersonalPage::set_edit_mode(bool editing) {
    // View mode locks the boxes and shows the mask and the calendar panel; edit mode shows the
    // date box and the lunar label in their place.
    lock_->set_locked(!editing);
    ui->掩盖透明标签b->setVisible(!editing);
    for (QWidget *w :
         std::initializer_list<QWidget *>{ui->公历农历标签, ui->准确生日选择框, ui->年标签, ui->月标签, ui->日标签})
        w->setVisible(!editing);
    ui->公历农历调节器->setVisible(!editing && birthday_known_);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->生日日期框, ui->农历底色标签, ui->农历标签})
        w->setVisible(editing);
    ui->开始修改2->setText(editing ? u"保存"_s : u"开始修改"_s);
    // The lunar label is not updated in view mode, so it is recomputed on entering edit mode.
    if (editing)
        show_lunar_date_label();
}

bool PersonalPage::write_record(db::Database &rec, bool) {
    // Each write runs only if everything before it succeeded, so the first failure stops the rest.
    bool ok = rec.write(u"个人备注"_s, ui->个人备注编辑框->toPlainText());
    ok = ok && write_text_fields(this, kTextFields, rec);
    // A date box left at today keeps the stored birth date.
    const QDate chosen = ui->生日日期框->date();
    // The comparison is by day, so a box left showing today at any time counts as untouched.
    if (ok && chosen != dates::to_qdate(clock::today()))
        ok = rec.write(u"出生日"_s, dates::from_qdate(chosen));
    return ok;
}

void PersonalPage::clear() {
    // showing_ keeps the emptied name box from sending name_changed.
    showing_ = true;
    ui->性别组合框2->setCurrentIndex(0);
    ui->姓名编辑框2->clear();
    ui->英文名编辑框->clear();
    clear_text_fields(this, kTextFields);
    ui->个人备注编辑框->clear();
    // The date box cannot be blank, so it shows the present moment, which write_record takes as no
    // change.
    ui->生日日期框->set_value(dates::to_qdatetime(clock::now()));
    ui->准确生日选择框->setChecked(false);
    ui->生肖编辑框->clear();
    ui->星座编辑框->clear();
    // kEmptyDate puts the panel into its unknown-birthday state.
    show_birthday_calendar(false, dates::kEmptyDate);
    showing_ = false;
}

void PersonalPage::show_name(const QString &name) {
    // A name from the general page is mirrored here without being sent back as name_changed.
    showing_ = true;
    ui::set_text_from_start(ui->姓名编辑框2, name);
    showing_ = false;
}

// setCurrentIndex does not emit activated, so no gender_chosen goes back.
void PersonalPage::show_gender(int gender) { ui->性别组合框2->setCurrentIndex(gender); }

void PersonalPage::place(int W, int H) {
    // Widths and left edges are derived from the page size, so the right-hand column, the text
    // boxes and the notes box stretch with it.
    place_frame(ui->底色标签2, ui->开始修改2, ui->取消2, W, H);
    const int right = W - 416; // the right-hand column
    ui::set_width({ui->英文名编辑框, ui->身高体重编辑框, ui->爱好编辑框, ui->特长编辑框, ui->学历编辑框,
                   ui->毕业院校编辑框, ui->国家地区编辑框},
                  W - 517);
    ui::set_left(
        {ui->配偶标签, ui->家庭成员标签, ui->家邮标签, ui->网讯按钮2, ui->个邮按钮2, ui->个主按钮2, ui->生日常显外形框},
        right);
    ui::set_left(
        {ui->配偶编辑框, ui->家庭成员编辑框, ui->家邮编辑框, ui->网讯编辑框2, ui->个邮编辑框2, ui->个主编辑框2},
        right + 64);
    ui::set_width({ui->家庭住址编辑框}, W - 123);
    ui::place(ui->个人备注编辑框, ui::kKeep, ui::kKeep, W - 64, H - 471);
}

} // namespace nexalia::people

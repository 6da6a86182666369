// The page 个人信息: name and gender again, the further names, personal data,
// home contacts and the birthday panel with its calendar switch, zodiac and
// constellation.
#pragma once

#include "people/record_part.h"
#include "people/ui/main_page.h"

#include <memory>

namespace nexalia::ui {
class ViewLock;
}

namespace Ui {
class PersonalPage;
}

namespace nexalia::people {

class PersonalPage : public MainPage, public RecordPart {
    Q_OBJECT

public:
    explicit PersonalPage(const PageContext &context, QWidget *parent = nullptr);
    ~PersonalPage() override;

    QWidget *page_shown(bool edit_mode) override;
    void place(int W, int H) override;

    void show_record(db::Database &rec, bool new_person) override;
    void redisplay() override;
    void set_edit_mode(bool editing) override;
    bool write_record(db::Database &rec, bool is_me) override;
    void clear() override;

    // From the general page while it is current.
    void show_name(const QString &name);
    void show_gender(int gender);
    // An age typed on the general page: the birth date follows it.
    void move_birth_date_to_age(const QString &age_text);

    // Handlers.
    void on_birth_date_changed();
    void on_calendar_spinner_pressed();
    void on_exact_box_clicked();
    void on_zodiac_mask_pressed();
    void on_alias_spinner_pressed(bool up);
    void on_alias_edited(const QString &text);
    void show_lunar_date_label();
    void show_birthday_calendar(bool show_lunar, double birth_date);

signals:
    void name_changed(const QString &name);
    void gender_chosen(int gender);
    // A birth date chosen on this page: the age follows it.
    void birth_date_edited(double birth_date);

private:
    void show_fields(const db::Database &rec);
    void show_birth_date(double birth_date);
    // Writes one flag into every record of the shown person; false when it failed.
    bool write_to_every_copy(const QString &field, bool value);
    QString *alias_member(const QString &label) const;

    std::unique_ptr<Ui::PersonalPage> ui;
    ui::ViewLock *lock_ = nullptr; // the record boxes, locked in view mode
    bool showing_ = false;
    bool birthday_known_ = false;
};

} // namespace nexalia::people

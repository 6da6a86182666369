// The page 一般信息: name, gender, marriage, age, photo, the contact pairs of
// every kind, addresses and notes of the shown person.
#pragma once

#include "people/record_part.h"
#include "people/ui/main_page.h"

#include <QByteArray>

#include <memory>

namespace nexalia::ui {
class ViewLock;
}

namespace Ui {
class GeneralPage;
}

namespace nexalia::people {

class StarWidget;

class GeneralPage : public MainPage, public RecordPart {
    Q_OBJECT

public:
    explicit GeneralPage(const PageContext &context, QWidget *parent = nullptr);
    ~GeneralPage() override;

    QWidget *page_shown(bool edit_mode) override;
    void place(int W, int H) override;

    void show_record(db::Database &rec, bool new_person) override;
    void redisplay() override;
    void set_edit_mode(bool editing) override;
    bool write_record(db::Database &rec, bool is_me) override;
    void clear() override;

    // From the personal page while it is current.
    void show_name(const QString &name);
    void show_gender(int gender);
    // The age of a birth date chosen on the personal page.
    void show_age_for(double birth_date);

    // Handlers.
    void on_age_text_changed(const QString &text);
    void on_age_spinner_pressed(bool up);
    void on_photo_button_clicked();
    void on_photo_double_clicked();
    void show_path_hint();

    // 星级图片框1-3: the star level that the interpersonal page keeps.
    StarWidget *stars() const { return stars_; }

    // The photo as stored bytes (empty: none).
    const QByteArray &photo() const { return photo_; }

signals:
    // Typed or set here while this page is current: the main window mirrors them.
    void name_changed(const QString &name);
    void gender_chosen(int gender);
    // An age typed on this page: the birth date follows it.
    void age_edited(const QString &age_text);
    // The customer icon was double-clicked / the mouse moved over it.
    void customer_icon_double_clicked();
    void customer_icon_hovered();
    // A double click on 联系图片框: the interpersonal page is wanted.
    void contact_double_clicked();

private:
    void show_fields(const db::Database &rec);
    void show_age(double birth_date);
    void set_photo(const QByteArray &bytes);
    void place_age_unit();

    std::unique_ptr<Ui::GeneralPage> ui;
    ui::ViewLock *lock_ = nullptr; // the record boxes, locked in view mode
    StarWidget *stars_ = nullptr;
    QByteArray photo_;
    QByteArray stored_photo_; // as read from the record: written back only when changed
    bool showing_ = false;    // the page is being filled: no age or name edits to report
};

} // namespace nexalia::people

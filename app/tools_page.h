// The tools page: the reference pages the program carries, written beside it
// when missing and shown in the browser, and the frame of the mass-mailing panel.
#pragma once

#include "people/ui/main_page.h"

#include <memory>

namespace Ui {
class ToolsPage;
}
namespace nexalia::mailing {
class MassMailPanel;
}

namespace nexalia::app {

class ToolsPage : public people::MainPage {
    Q_OBJECT

public:
    explicit ToolsPage(const people::PageContext &context, QWidget *parent = nullptr);
    ~ToolsPage() override;

    QWidget *page_shown(bool edit_mode) override;
    void place(int W, int H) override;

    // The first page, 各国首都, chosen and shown.
    void select_capitals();
    void show_reference_page(const QString &file_name);
    void show_reference_page_file(const QString &path);
    QString shown_reference_file() const { return shown_reference_file_; }

    void on_capitals_radio_clicked();
    void on_intl_codes_radio_clicked();
    void on_province_abbrev_radio_clicked();
    void on_help_phones_radio_clicked();
    void on_postcode_radio_clicked();
    void on_province_selected(int item);
    // 邮件群发单选框: the mailing panel in place of the reference pages, tree view 2 beside it.
    void show_mass_mail_panel();
    // The panel, made when first needed.
    mailing::MassMailPanel *mail_panel();

signals:
    // The mail panel went away: tree view 1 comes back in place of tree view 2.
    void tree_one_requested();
    // The mail panel came: tree view 2, a copy of tree view 1, takes its place.
    void tree_two_requested();

private:
    void hide_mail_panel_and_tree_two();
    void show_carried_page(const QString &file_name);

    std::unique_ptr<Ui::ToolsPage> ui;
    QString shown_reference_file_;
    mailing::MassMailPanel *mail_panel_ = nullptr;
};

} // namespace nexalia::app

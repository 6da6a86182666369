/*
 * Shows reference HTML pages in the tools browser and hosts a mass-mail panel that is built only
 * when first needed. Each reference radio goes through show_reference_page: it hides the mail
 * frame, emits tree_one_requested, hides the province combo and the cover label, then
 * show_carried_page. show_carried_page writes the file into tools_directory if it is missing and
 * loads it, decoded as GB18030. The postcode radio brings up the combo, and picking a province
 * loads that province's page. The mail radio builds the panel, shows its frame and emits
 * tree_two_requested.
 */
#include "app/tools_page.h"

#include "ui_tools_page.h"

#include "mailing/ui/mass_mail_panel.h"
#include "platform/text.h"
#include "resources/reference_pages.h"
#include "state/app_state.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>

namespace nexalia::app {

ToolsPage::ToolsPage(const people::PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::ToolsPage>()) {
    ui->setupUi(this);
    auto &p = *ui;
    p.省巿组合框->addItems(resources::province_names());
    // With both off, a clicked link only emits anchorClicked, and the browser navigates nowhere on
    // its own.
    p.工具超文本浏览框->setOpenLinks(false);
    p.工具超文本浏览框->setOpenExternalLinks(false);
    connect(p.各国首都单选框, &QRadioButton::clicked, this, &ToolsPage::on_capitals_radio_clicked);
    connect(p.国际区号单选框, &QRadioButton::clicked, this, &ToolsPage::on_intl_codes_radio_clicked);
    connect(p.省巿简称单选框, &QRadioButton::clicked, this, &ToolsPage::on_province_abbrev_radio_clicked);
    connect(p.求助电话单选框, &QRadioButton::clicked, this, &ToolsPage::on_help_phones_radio_clicked);
    connect(p.邮编区号单选框, &QRadioButton::clicked, this, &ToolsPage::on_postcode_radio_clicked);
    connect(p.省巿组合框, &QComboBox::activated, this, &ToolsPage::on_province_selected);
    connect(p.邮件群发单选框, &QRadioButton::clicked, this, &ToolsPage::show_mass_mail_panel);
}

mailing::MassMailPanel *ToolsPage::mail_panel() {
    // The panel and its layout are made together, once. The panel's Qt parent is 邮件群发外形框, which
    // owns it, so the raw pointer is never deleted here.
    if (!mail_panel_) {
        mail_panel_ = new mailing::MassMailPanel(context(), ui->邮件群发外形框);
        auto *frame_layout = new QVBoxLayout(ui->邮件群发外形框);
        frame_layout->setContentsMargins(0, 0, 0, 0);
        frame_layout->addWidget(mail_panel_);
    }
    return mail_panel_;
}

void ToolsPage::show_mass_mail_panel() {
    ui->省巿组合框->hide();
    ui->超文本掩盖标签->hide();
    mailing::MassMailPanel *panel = mail_panel();
    ui->邮件群发外形框->show();
    // The frame is shown first, then tree_two_requested is emitted, and only then is the panel
    // told to show its contents.
    emit tree_two_requested();
    panel->show_mass_mail_panel();
}

void ToolsPage::hide_mail_panel_and_tree_two() {
    ui->邮件群发外形框->hide();
    emit tree_one_requested();
}

void ToolsPage::show_reference_page_file(const QString &path) {
    QFile f(path);
    // On a failed open the browser is cleared and shown_reference_file_ is emptied, so
    // shown_reference_file() returns an empty string, not the previous page.
    if (!f.open(QIODevice::ReadOnly)) {
        ui->工具超文本浏览框->clear();
        shown_reference_file_.clear();
        return;
    }
    QTextBrowser *browser = ui->工具超文本浏览框;
    // The page's own folder becomes the search path, and its DocumentUrl is set below, so relative
    // image and link paths inside the page resolve beside the file.
    browser->setSearchPaths({QFileInfo(path).absolutePath()});
    browser->setHtml(text::from_gb18030(f.readAll()));
    browser->document()->setMetaInformation(QTextDocument::DocumentUrl, QUrl::fromLocalFile(path).toString());
    shown_reference_file_ = path;
}

void ToolsPage::show_reference_page(const QString &file_name) {
    hide_mail_panel_and_tree_two();
    ui->省巿组合框->hide();
    ui->超文本掩盖标签->hide();
    show_carried_page(file_name);
}

// A page of the tools folder, written there first when it is missing.
void ToolsPage::show_carried_page(const QString &file_name) {
    const QString dir = context().state.tools_directory;
    // write_reference_page's result is not checked. If the write fails, the open in
    // show_reference_page_file fails and the browser is cleared.
    if (!QFile::exists(dir + QLatin1Char('/') + file_name))
        resources::write_reference_page(dir, file_name);
    show_reference_page_file(dir + QLatin1Char('/') + file_name);
}

void ToolsPage::on_capitals_radio_clicked() { show_reference_page(QStringLiteral("各国首都.htm")); }
void ToolsPage::on_intl_codes_radio_clicked() { show_reference_page(QStringLiteral("国际区号.htm")); }
void ToolsPage::on_province_abbrev_radio_clicked() { show_reference_page(QStringLiteral("省巿简称.htm")); }
void ToolsPage::on_help_phones_radio_clicked() { show_reference_page(QStringLiteral("求助电话.htm")); }

void ToolsPage::on_postcode_radio_clicked() {
    hide_mail_panel_and_tree_two();
    // The cover label is shown only when the combo was hidden, that is, when arriving from another
    // radio. The index is reset under a QSignalBlocker, so no province page loads until the user
    // picks one.
    if (ui->省巿组合框->isHidden())
        ui->超文本掩盖标签->show();
    ui->省巿组合框->show();
    const QSignalBlocker block(ui->省巿组合框);
    ui->省巿组合框->setCurrentIndex(0);
}

void ToolsPage::on_province_selected(int item) {
    ui->邮件群发外形框->hide();
    // Index 0 leaves the cover label up. Only indexes 1 to province_names().size() load a page;
    // for example, item 3 loads itemText(3) + ".htm".
    ui->超文本掩盖标签->setVisible(item == 0);
    if (item < 1 || item > resources::province_names().size())
        return;
    show_carried_page(ui->省巿组合框->itemText(item) + QStringLiteral(".htm"));
}

ToolsPage::~ToolsPage() = default;

QWidget *ToolsPage::page_shown(bool) {
    select_capitals();
    return nullptr;
}

void ToolsPage::select_capitals() {
    ui->各国首都单选框->setChecked(true);
    for (QRadioButton *r :
         {ui->国际区号单选框, ui->省巿简称单选框, ui->求助电话单选框, ui->邮编区号单选框, ui->邮件群发单选框}) {
        // In an auto-exclusive group a checked button cannot be unchecked directly, so exclusivity
        // is switched off around setChecked(false).
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    ui->邮件群发外形框->hide();
}

void ToolsPage::place(int W, int H) {
    // All three widgets share one rectangle. For a 1024 x 768 page that is 964 x 658 at (30, 66),
    // so the label lies over the browser.
    for (QWidget *w : {static_cast<QWidget *>(ui->工具超文本浏览框), static_cast<QWidget *>(ui->超文本掩盖标签),
                       static_cast<QWidget *>(ui->邮件群发外形框)})
        ui::place(w, 30, 66, W - 60, H - 110);
}

} // namespace nexalia::app

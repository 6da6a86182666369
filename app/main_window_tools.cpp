// The tools page of the main window: the reference pages the program carries,
// written beside it when missing and shown in the browser.
#include "app/main_window.h"

#include "app/app_state.h"
#include "platform/text.h"
#include "resources/reference_pages.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace nexalia::app {

void MainWindow::connect_tools_page() {
    auto &p = tools;
    p.省巿组合框->addItems(resources::province_names());
    // Links in a reference page are not followed by the browser itself, internal or external, so
    // clicking one changes nothing in the browser.
    p.工具超文本浏览框->setOpenLinks(false);
    p.工具超文本浏览框->setOpenExternalLinks(false);
    connect(p.各国首都单选框, &QRadioButton::clicked, this, &MainWindow::on_capitals_radio_clicked);
    connect(p.国际区号单选框, &QRadioButton::clicked, this, &MainWindow::on_intl_codes_radio_clicked);
    connect(p.省巿简称单选框, &QRadioButton::clicked, this, &MainWindow::on_province_abbrev_radio_clicked);
    connect(p.求助电话单选框, &QRadioButton::clicked, this, &MainWindow::on_help_phones_radio_clicked);
    connect(p.邮编区号单选框, &QRadioButton::clicked, this, &MainWindow::on_postcode_radio_clicked);
    connect(p.省巿组合框, &QComboBox::activated, this, &MainWindow::on_province_selected);
}

void MainWindow::hide_mail_panel_and_tree_two() {
    tools.邮件群发外形框->hide();
    show_tree_one();
}

// On a failed open the browser is emptied and the remembered path forgotten, so
// shown_reference_file_ always holds either the file now shown or nothing.
void MainWindow::show_reference_page_file(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        tools.工具超文本浏览框->clear();
        shown_reference_file_.clear();
        return;
    }
    QTextBrowser *browser = tools.工具超文本浏览框;
    // The page's own folder becomes the search path and its file URL the document URL, so relative
    // images and links in the page resolve beside the file.
    browser->setSearchPaths({QFileInfo(path).absolutePath()});
    // The file bytes are decoded as GB18030 before being handed over as HTML.
    browser->setHtml(text::from_gb18030(f.readAll()));
    browser->document()->setMetaInformation(QTextDocument::DocumentUrl, QUrl::fromLocalFile(path).toString());
    shown_reference_file_ = path;
}

void MainWindow::show_reference_page(const QString &file_name) {
    hide_mail_panel_and_tree_two();
    tools.省巿组合框->hide();
    tools.超文本掩盖标签->hide();
    const QString dir = app_state().tools_directory;
    // A page is written only when no file of that name exists yet in the tools directory, so a
    // file already there is shown as it is.
    if (!QFile::exists(dir + QLatin1Char('/') + file_name))
        resources::write_reference_page(dir, file_name);
    show_reference_page_file(dir + QLatin1Char('/') + file_name);
}

void MainWindow::on_capitals_radio_clicked() { show_reference_page(QStringLiteral("各国首都.htm")); }
void MainWindow::on_intl_codes_radio_clicked() { show_reference_page(QStringLiteral("国际区号.htm")); }
void MainWindow::on_province_abbrev_radio_clicked() { show_reference_page(QStringLiteral("省巿简称.htm")); }
void MainWindow::on_help_phones_radio_clicked() { show_reference_page(QStringLiteral("求助电话.htm")); }

void MainWindow::on_postcode_radio_clicked() {
    hide_mail_panel_and_tree_two();
    // The mask label is shown only when the province box was hidden before, that is, when coming
    // from another page.
    if (tools.省巿组合框->isHidden())
        tools.超文本掩盖标签->show();
    tools.省巿组合框->show();
    // The box goes back to item 0 with its signals blocked, so the reset emits nothing.
    const QSignalBlocker block(tools.省巿组合框);
    tools.省巿组合框->setCurrentIndex(0);
}

void MainWindow::on_province_selected(int item) {
    tools.邮件群发外形框->hide();
    // Item 0 shows the mask label and opens no page.
    tools.超文本掩盖标签->setVisible(item == 0);
    // Only items 1 up to the number of province names open a page, named after the item's text
    // plus ".htm".
    if (item < 1 || item > resources::province_names().size())
        return;
    const QString dir = app_state().tools_directory;
    const QString file = tools.省巿组合框->itemText(item) + QStringLiteral(".htm");
    if (!QFile::exists(dir + QLatin1Char('/') + file))
        resources::write_reference_page(dir, file);
    show_reference_page_file(dir + QLatin1Char('/') + file);
}

} // namespace nexalia::app

// The reference pages and the help page the program carries and writes out
// beside itself: world capitals, dialling codes, province abbreviations,
// help-line numbers, the postcodes and area codes of each province, and the
// user's guide. Pages are written as GB18030 HTML.
#pragma once

#include <QString>
#include <QStringList>

namespace nexalia::resources {

// The 35 page file names in the order they are written: the four general
// pages, then one page per province.
const QStringList &reference_page_files();

// The 31 province names in the order of the province combo box (items 1-31);
// the page of a province is its name + ".htm".
const QStringList &province_names();

// The HTML text of a carried page; empty for a name the program does not carry.
QString reference_page_html(const QString &file_name);

// Writes one page as GB18030 into directory (replacing a file of that name).
// False for an unknown page or when the file cannot be written, e.g. because
// the directory does not exist: the directory is never created here.
bool write_reference_page(const QString &directory, const QString &file_name);

// Creates directory when missing and writes all 35 pages in order; false when
// the directory cannot be created or any page cannot be written.
bool write_all_reference_pages(const QString &directory);

// The file name of the help page in the program directory.
inline constexpr char16_t help_file_name[] = u"Nexalia使用帮助.htm";

// The user's guide as HTML text.
QString help_html();

// Writes the help page into run_directory when it is missing there; an
// existing file is left as it is. False when the file is missing and cannot
// be written.
bool write_help_file(const QString &run_directory);

} // namespace nexalia::resources

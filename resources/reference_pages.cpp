/*
 * Builds the carried reference pages and the help page from UTF-8 text in the Qt resources and
 * writes them out as GB18030 HTML files. page_from_source turns a page source into a heading, a
 * note and a table; html_document wraps that body in the shared head and style; the result is
 * encoded by text::to_gb18030 and written by write_file. reference_page_html only serves names
 * that reference_page_files lists, and that list is the four general pages followed by one page
 * per entry of province_names. The resources are registered once, on the first read.
 */
#include "resources/reference_pages.h"

#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// The resource file lives in a static library: register it explicitly so the
// linker keeps it.
static void ensure_resources_registered() {
    // The static local's initializer runs only once, even when first calls overlap, so
    // Q_INIT_RESOURCE is not repeated on later reads.
    static const bool done = [] {
        Q_INIT_RESOURCE(reference_pages);
        return true;
    }();
    (void)done;
}

namespace nexalia::resources {

using namespace Qt::StringLiterals;

namespace {

// A resource that is missing or cannot be opened gives the empty text. page_from_source turns that
// into an empty page, so the failure surfaces as false from write_reference_page.
QString read_resource(const QString &path) {
    ensure_resources_registered();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Every page shares one head and style; the charset matches the bytes written.
QString html_document(const QString &title, const QString &body) {
    // %1 receives the escaped title, but %2 inserts the body as it is. Callers must pass a body
    // that is already HTML, as page_from_source does and as the help body from the resources is.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n"
                          "<meta charset=\"gb18030\">\n<title>%1</title>\n<style>\n"
                          "body { font-family: \"SimSun\", \"宋体\", \"Noto Sans CJK SC\", sans-serif; font-size: "
                          "14px; margin: 16px; }\n"
                          "h1 { font-size: 20px; color: #1f4e79; }\n"
                          "h2 { font-size: 16px; color: #1f4e79; margin-top: 20px; }\n"
                          "p.note { color: #555555; font-size: 12px; }\n"
                          "table { border-collapse: collapse; }\n"
                          "th, td { border: 1px solid #8eaadb; padding: 3px 10px; text-align: left; }\n"
                          "th { background: #d9e2f3; }\n"
                          "tr:nth-child(even) td { background: #f2f6fc; }\n"
                          "</style>\n</head>\n<body>\n%2</body>\n</html>\n")
        .arg(title.toHtmlEscaped(), body);
}

// A page source (UTF-8 text in the resources) holds, after '#' comment lines
// and blank lines: the title, the line stating the data's date, the column
// headings separated by blanks, then one row per line. Fields of a row are
// separated by runs of blanks; the last column takes the rest of the line, so
// only it may contain blanks.
QString page_from_source(const QString &source) {
    QStringList lines;
    for (const QString &raw : source.split(u'\n')) {
        // Lines are trimmed before the comment test. An indented '#' line is therefore dropped as
        // well, and no table row can begin with '#'.
        const QString line = raw.trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines.append(line);
    }
    // A page needs at least a title, a date line and the headings. With fewer lines the empty
    // result tells the writers there is nothing to write.
    if (lines.size() < 3)
        return {};
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList headings = lines[2].split(blanks);

    QString body;
    body += QStringLiteral("<h1>%1</h1>\n").arg(lines[0].toHtmlEscaped());
    body += QStringLiteral("<p class=\"note\">%1</p>\n").arg(lines[1].toHtmlEscaped());
    body += QStringLiteral("<table>\n<tr>");
    for (const QString &h : headings)
        body += QStringLiteral("<th>%1</th>").arg(h.toHtmlEscaped());
    body += QStringLiteral("</tr>\n");
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(blanks);
        // Example with three headings: the fields a b c d give the cells a, b and "c d", and any
        // run of blanks inside the last cell becomes a single blank. A line holding only a gives
        // a, an empty cell from the empty join, and one more empty cell from the loop below.
        QStringList row = fields.mid(0, headings.size() - 1);
        row.append(fields.mid(headings.size() - 1).join(u' '));
        while (row.size() < headings.size())
            row.append(QString());
        body += QStringLiteral("<tr>");
        for (const QString &f : row)
            body += QStringLiteral("<td>%1</td>").arg(f.toHtmlEscaped());
        body += QStringLiteral("</tr>\n");
    }
    body += QStringLiteral("</table>\n");
    return html_document(lines[0], body);
}

bool write_file(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Success requires that every byte was written and that the flush succeeded. A partly written
    // file stays on disk.
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

const QStringList &province_names() {
    // The order is significant: reference_page_files appends the province pages in exactly this
    // order.
    static const QStringList names = {
        u"北京"_s, u"天津"_s, u"上海"_s, u"重庆"_s, u"安徽"_s,   u"福建"_s,   u"甘肃"_s, u"广东"_s,
        u"广西"_s, u"贵州"_s, u"海南"_s, u"河北"_s, u"河南"_s,   u"黑龙江"_s, u"湖北"_s, u"湖南"_s,
        u"吉林"_s, u"江苏"_s, u"江西"_s, u"辽宁"_s, u"内蒙古"_s, u"宁夏"_s,   u"青海"_s, u"山东"_s,
        u"山西"_s, u"陕西"_s, u"四川"_s, u"西藏"_s, u"新疆"_s,   u"云南"_s,   u"浙江"_s,
    };
    return names;
}

const QStringList &reference_page_files() {
    // Built once, on the first call. Because the four general pages come first, the page of a
    // province sits at index 4 plus its index in province_names.
    static const QStringList files = [] {
        // 省巿简称 is written with 巿 (U+5DFF), as the tools page names it.
        QStringList f = {u"各国首都.htm"_s, u"国际区号.htm"_s, u"省巿简称.htm"_s, u"求助电话.htm"_s};
        for (const QString &p : province_names())
            f.append(p + u".htm"_s);
        return f;
    }();
    return files;
}

QString reference_page_html(const QString &file_name) {
    if (!reference_page_files().contains(file_name))
        return {};
    // chopped(4) removes the ".htm" that every listed name ends with. For example, 北京.htm is read
    // from :/nexalia/pages/北京.txt.
    const QString base = file_name.chopped(4);
    return page_from_source(read_resource(u":/nexalia/pages/"_s + base + u".txt"_s));
}

bool write_reference_page(const QString &directory, const QString &file_name) {
    const QString html = reference_page_html(file_name);
    // The directory is only tested, never created. An empty page, from an unknown name or an
    // unreadable source, is not written.
    if (html.isEmpty() || !QFileInfo(directory).isDir())
        return false;
    return write_file(directory + u'/' + file_name, text::to_gb18030(html));
}

bool write_all_reference_pages(const QString &directory) {
    if (!QDir().mkpath(directory))
        return false;
    bool all = true;
    for (const QString &name : reference_page_files())
        all = write_reference_page(directory, name) && all;
    return all;
}

QString help_html() { return html_document(u"Nexalia使用帮助"_s, read_resource(u":/nexalia/help/help_body.html"_s)); }

bool write_help_file(const QString &run_directory) {
    const QString path = run_directory + u'/' + QString::fromUtf16(help_file_name);
    // An existing help file counts as success even when its content differs from help_html, and it
    // is not rewritten.
    if (QFileInfo::exists(path))
        return true;
    return write_file(path, text::to_gb18030(help_html()));
}

} // namespace nexalia::resources

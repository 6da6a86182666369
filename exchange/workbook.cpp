/*
 * Writes an export table as a one-sheet .xlsx through libxlsxwriter, and reads the first worksheet
 * of a name list into SheetCells, a sparse hash keyed by row and column. For .xlsx, the zip
 * package is opened in memory, and the root relationships lead to the workbook part. The first
 * sheet's relationship id leads to its worksheet part, and the shared strings and date styles are
 * loaded before read_sheet turns each cell into text. For .xls, freexl runs in a forked child that
 * streams cells back through a pipe as a length-prefixed report, which the parent checks before
 * using. read_name_list_workbook picks the reader from the file's first bytes, and every failure
 * on the way yields an empty SheetCells.
 */
#include "exchange/workbook.h"

#include "platform/dates.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QXmlStreamReader>

#include <freexl.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nexalia::exchange {

// ---- writing ---------------------------------------------------------------------------

bool write_person_list_workbook(const QString &path, const ExportTable &table, const std::function<void()> &tick) {
    // encodeName turns the path into the local file-system encoding that the C library's file name
    // takes.
    lxw_workbook *workbook = workbook_new(QFile::encodeName(path).constData());
    if (!workbook)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    // ok turns false at the first failed write; from then on no cell is written and the result is
    // false, yet the workbook is still closed below.
    bool ok = sheet != nullptr;
    // Writes one row at a zero-based row index; tick runs once for every cell attempted, including
    // the one whose write failed.
    const auto write_row = [&](int row, const QStringList &cells) {
        for (int k = 0; ok && k < cells.size(); ++k) {
            const QByteArray utf8 = cells[k].toUtf8();
            const lxw_error e = worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(k), utf8.constData(), nullptr);
            ok = e == LXW_NO_ERROR;
            if (tick)
                tick();
        }
    };
    write_row(0, table.titles);
    // Data rows start at index 1 under the titles and are cut to the titles' width: with 3 titles,
    // a row of 5 cells writes only its first 3.
    for (int r = 0; ok && r < table.rows.size(); ++r)
        write_row(r + 1, table.rows[r].mid(0, table.titles.size()));
    // workbook_close frees the workbook whatever it reports.
    const lxw_error closed = workbook_close(workbook);
    return ok && closed == LXW_NO_ERROR;
}

// ---- the cells read ----------------------------------------------------------------------

namespace {
constexpr int kMaxColumn = 16384;            // the columns a worksheet can have (A to XFD)
constexpr int kMaxRow = 1048576;             // the rows a worksheet can have
constexpr zip_uint64_t kMaxPart = 64u << 20; // a larger part of a workbook is taken for damage
constexpr qint64 kRowStride = kMaxColumn + 1;
// Packs row and column into one key with a stride one past the last column, so both can be
// recovered: row 2, column 3 gives 2 × 16385 + 3 = 32773, and for_each gets back 32773 / 16385 = 2
// and 32773 % 16385 = 3.
inline qint64 key(int row, int column) { return qint64(row) * kRowStride + column; }
} // namespace

QString SheetCells::cell(int row, int column) const {
    // Coordinates that set never stores read as empty without a lookup.
    if (column < 1 || column > kMaxColumn || row < 1)
        return QString();
    return cells_.value(key(row, column));
}

void SheetCells::for_each(const std::function<void(int, int, const QString &)> &f) const {
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it)
        f(int(it.key() / kRowStride), int(it.key() % kRowStride), it.value());
}

void SheetCells::set(int row, int column, const QString &text) {
    // Empty texts are not stored, so empty() and for_each see only cells with content; rows past
    // kMaxRow and columns past XFD are dropped.
    if (column < 1 || column > kMaxColumn || row < 1 || row > kMaxRow || text.isEmpty())
        return;
    // Setting the same cell again replaces its earlier text.
    cells_.insert(key(row, column), text);
}

namespace {

// %.15g keeps at most 15 significant digits and drops trailing zeros: 3.0 gives "3" and 0.1 gives
// "0.1".
QString number_text(double v) { return QString::asprintf("%.15g", v); }

// ---- .xlsx -------------------------------------------------------------------------------

struct ZipCloser {
    // zip_discard closes the archive without writing anything back, which fits a package opened
    // read-only.
    void operator()(zip_t *z) const { zip_discard(z); }
};

// The bytes of one part of the package; false when it is missing, too large or unreadable.
bool read_part(zip_t *archive, const QString &name, QByteArray *out) {
    const QByteArray n = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    // A part whose size the archive does not report, or whose size exceeds kMaxPart, is refused
    // before any buffer is sized from it.
    if (zip_stat(archive, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPart)
        return false;
    zip_file_t *file = zip_fopen(archive, n.constData(), 0);
    if (!file)
        return false;
    out->resize(qsizetype(st.size));
    zip_int64_t got = 0;
    // zip_fread may return fewer bytes than asked, so reading goes on until the declared size is
    // reached or a read returns nothing or fails.
    while (got < zip_int64_t(st.size)) {
        const zip_int64_t r = zip_fread(file, out->data() + got, st.size - zip_uint64_t(got));
        if (r <= 0)
            break;
        got += r;
    }
    char extra;
    const bool more = zip_fread(file, &extra, 1) > 0; // a size that lies is damage
    zip_fclose(file);
    // Both a short read and bytes beyond the declared size make the part count as unreadable.
    return got == zip_int64_t(st.size) && !more;
}

// A target of a relationship, as a part name from the package root.
QString resolve_target(const QString &base_folder, const QString &target) {
    // A leading slash means the target is relative to the package root.
    if (target.startsWith(u'/'))
        return target.mid(1);
    // Segments resolve against the source folder: base "xl" with "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml", and base "xl/worksheets" with "../media/a.png" gives
    // "xl/media/a.png". A ".." at the root is dropped instead of climbing out.
    QStringList parts = base_folder.isEmpty() ? QStringList() : base_folder.split(u'/');
    for (const QString &p : target.split(u'/')) {
        if (p == QStringLiteral(".."))
            !parts.isEmpty() ? parts.removeLast() : void();
        else if (p != QStringLiteral(".") && !p.isEmpty())
            parts << p;
    }
    return parts.join(u'/');
}

QString folder_of(const QString &part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// The relationships of a part sit in a _rels folder beside it: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels", and the empty part name gives "_rels/.rels", the package's root
// relationships.
QString rels_of(const QString &part) {
    const QString folder = folder_of(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

// The relationships of a .rels part: id → target (resolved), and the first target of a type ending.
QHash<QString, QString> relationships(zip_t *archive, const QString &source_part, QString *office_document = nullptr) {
    QHash<QString, QString> out;
    QByteArray bytes;
    // A missing .rels part yields an empty map, not an error.
    if (!read_part(archive, rels_of(source_part), &bytes))
        return out;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
            continue;
        const auto a = xml.attributes();
        // Targets resolve against the folder of the source part, not of the .rels file.
        const QString target = resolve_target(folder_of(source_part), a.value(QLatin1String("Target")).toString());
        out.insert(a.value(QLatin1String("Id")).toString(), target);
        // Only the first officeDocument relationship is kept; later ones find the output already
        // filled.
        if (office_document && office_document->isEmpty()
            && a.value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument")))
            *office_document = target;
    }
    return out;
}

// "_x000D_" and the like stand for the character of that code; "_x005F_" for "_".
QString decode_escapes(const QString &s) {
    // Strings without "_x" are returned as they are, without building a copy.
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // An escape needs seven characters: "_x", four hex digits and "_". In "a_x000D_b", the
        // escape at index 1 becomes a carriage return and i jumps to its closing underscore. A run
        // such as "_xZZZZ_" fails toUInt and is copied as it stands.
        if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
            bool ok = false;
            const uint code = s.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// The text of a string item (<si> or <is>): its <t> and the <t> of its runs,
// the phonetic runs <rPh> left out. The reader stands on the item's start.
QString string_item_text(QXmlStreamReader &xml) {
    QString text;
    // Counts the open <rPh> elements, so a <t> inside one, however deeply nested, is skipped.
    int phonetic_depth = 0;
    const QString item = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic_depth;
            else if (xml.name() == QLatin1String("t") && phonetic_depth == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic_depth;
            else if (xml.name() == item)
                break;
        }
    }
    // Escapes are decoded once, over the joined text of all the runs.
    return decode_escapes(text);
}

// A format code shows a date when y, m, d, h or s appears outside quotes and square brackets; a
// backslash, underscore or asterisk hides the character after it. E.g. "yyyy-mm-dd" is a date at
// its first y, while "[Red]0" is not, because its d is inside brackets.
bool is_date_format_code(const QString &code) {
    bool in_quotes = false;
    int in_brackets = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'\\' || (c == u'_' || c == u'*')) {
            ++i; // an escaped or padding character
            continue;
        }
        if (c == u'"')
            in_quotes = !in_quotes;
        else if (!in_quotes && c == u'[')
            ++in_brackets;
        else if (!in_quotes && c == u']' && in_brackets > 0)
            --in_brackets;
        else if (!in_quotes && in_brackets == 0 && QStringLiteral("ymdhsYMDHS").contains(c))
            return true;
    }
    return false;
}

// Whether each cell format (index into cellXfs) shows a date.
QList<bool> date_styles(const QByteArray &styles) {
    // Each xf inside cellXfs adds one entry in document order, so a cell's s attribute indexes
    // this list. Custom numFmt codes already seen decide for their id.
    QHash<int, QString> codes;
    QList<bool> out;
    QXmlStreamReader xml(styles);
    bool in_cell_xfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("numFmt")) {
                codes.insert(a.value(QLatin1String("numFmtId")).toInt(),
                             a.value(QLatin1String("formatCode")).toString());
            } else if (xml.name() == QLatin1String("cellXfs")) {
                in_cell_xfs = true;
            } else if (in_cell_xfs && xml.name() == QLatin1String("xf")) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                // Ids without a custom code fall back to the built-in ranges 14–22 and 45–47,
                // which count as dates; a custom code for the same id takes precedence.
                const bool builtin = (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
                out << (codes.contains(id) ? is_date_format_code(codes.value(id)) : builtin);
                // Past 1 << 20 entries the reading stops and the remaining formats are left out.
                if (out.size() > 1 << 20)
                    break;
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            // Leaving cellXfs clears the flag, so xf elements in other sections, such as
            // cellStyleXfs, are not counted.
            in_cell_xfs = false;
        }
    }
    return out;
}

// "BC12" → column 55, row 12; false when it is no cell reference.
bool parse_reference(QStringView r, int *row, int *column) {
    // Letters are read in base 26 with A as 1: "BC12" gives B = 2, then 2 × 26 + 3 = 55, and the
    // digits give row 12. Only ASCII counts, so "$A$1" fails at its first character. A reference
    // with no letters, no digits or a trailing non-digit is refused, and the limits stop the loops
    // early.
    qsizetype i = 0;
    qint64 col = 0, rw = 0;
    while (i < r.size() && r[i].isLetter() && r[i].unicode() < 128) {
        col = col * 26 + (r[i].toUpper().unicode() - 'A' + 1);
        if (col > kMaxColumn)
            return false;
        ++i;
    }
    if (i == 0 || i == r.size())
        return false;
    for (; i < r.size(); ++i) {
        if (!r[i].isDigit() || r[i].unicode() >= 128)
            return false;
        rw = rw * 10 + (r[i].unicode() - '0');
        if (rw > kMaxRow)
            return false;
    }
    *row = int(rw);
    *column = int(col);
    // A row of 0, as in "A0", makes the reference invalid.
    return rw >= 1;
}

// The number of a <row> from its "r", or the one after `previous` when "r"
// is missing or no positive number; 0 when that lies past the last row.
int row_number(QStringView r, int previous) {
    // "12" gives 12. An empty r, a non-digit one such as "x3" or "0" falls back to previous + 1.
    // The value is capped at kMaxRow + 1 while reading, so long digit strings cannot overflow, and
    // any value above kMaxRow returns 0.
    qint64 number = 0;
    for (const QChar ch : r) {
        if (!ch.isDigit() || ch.unicode() >= 128) {
            number = 0;
            break;
        }
        number = std::min<qint64>(number * 10 + (ch.unicode() - '0'), kMaxRow + 1);
    }
    if (number == 0)
        number = qint64(previous) + 1;
    return number > kMaxRow ? 0 : int(number);
}

SheetCells read_sheet(const QByteArray &sheet, const QStringList &shared, const QList<bool> &dates_by_style,
                      bool date1904) {
    SheetCells cells;
    QXmlStreamReader xml(sheet);
    // row and column carry the position of the last cell, so rows and cells without an r attribute
    // continue from it: a <c> with no r after column 3 lands in column 4.
    int row = 0, column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            row = row_number(xml.attributes().value(QLatin1String("r")), row);
            if (row == 0) // past a worksheet's last row: no workbook a program wrote
                return SheetCells();
            // A new row restarts the running column, so its first cell without an r lands in
            // column 1.
            column = 0;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        const auto a = xml.attributes();
        int r = row, c = column + 1;
        // One unparsable cell reference makes the whole sheet read as no cells.
        if (a.hasAttribute(QLatin1String("r")) && !parse_reference(a.value(QLatin1String("r")), &r, &c))
            return SheetCells();
        // An explicit r also moves the running position, so later cells without r follow on from
        // it.
        row = r, column = c;
        const QString type = a.value(QLatin1String("t")).toString();
        // A missing or unparsable s gives 0, the first cell format.
        const int style = a.value(QLatin1String("s")).toInt();
        QString value, inline_text;
        bool has_inline = false;
        // Reads the cell's children up to its own end tag. Other elements, such as a formula's
        // <f>, are skipped whole, so a formula cell keeps only the stored result in its <v>.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("v"))
                    value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                else if (xml.name() == QLatin1String("is"))
                    inline_text = string_item_text(xml), has_inline = true;
                else
                    xml.skipCurrentElement();
            } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                break;
            }
        }
        QString text;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            // A shared-string index out of range gives an empty text, which set then drops.
            text = ok && index >= 0 && index < shared.size() ? shared[index] : QString();
        } else if (type == QLatin1String("inlineStr")) {
            // An inlineStr cell without <is> falls back to its <v>.
            text = has_inline ? inline_text : value;
        } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
            text = decode_escapes(value);
        } else if (type == QLatin1String("b")) {
            // Booleans: "1" gives TRUE, an empty value gives no text, and any other value gives
            // FALSE.
            text = value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE")
                   : value.isEmpty()                     ? QString()
                                                         : QStringLiteral("FALSE");
        } else if (!value.isEmpty()) {
            bool ok = false;
            const double v = value.trimmed().toDouble(&ok);
            // Values that do not parse as finite numbers stay as written. Numbers with a date
            // style and inside the accepted serial range become date text, with 1904 workbooks
            // shifted by 1462 first. Every other number goes through number_text.
            if (!ok || !std::isfinite(v))
                text = value;
            else if (style >= 0 && style < dates_by_style.size() && dates_by_style[style] && v > -657435.0
                     && v < 2958466.0)
                text = dates::date_text(date1904 ? v + 1462 : v);
            else
                text = number_text(v);
        }
        cells.set(r, c, text);
    }
    // Malformed XML discards every cell read so far.
    if (xml.hasError())
        return SheetCells();
    return cells;
}

} // namespace

SheetCells read_xlsx(const QByteArray &bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0 the source does not free the buffer; bytes keeps owning it for the whole of
    // this function.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return SheetCells();
    }
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        // When opening fails no archive took over the source, so it is freed here; after success
        // the archive owns it and zip_discard releases both.
        zip_source_free(source);
        return SheetCells();
    }
    zip_t *z = archive.get();
    QString workbook_part;
    // The root relationships name the main workbook part; a package without them falls back to
    // xl/workbook.xml.
    relationships(z, QString(), &workbook_part);
    if (workbook_part.isEmpty())
        workbook_part = QStringLiteral("xl/workbook.xml");
    QByteArray workbook;
    if (!read_part(z, workbook_part, &workbook))
        return SheetCells();
    // The first <sheet> of the workbook, and whether its dates count from 1904.
    QString sheet_id;
    bool date1904 = false;
    {
        QXmlStreamReader xml(workbook);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("workbookPr")) {
                const auto v = xml.attributes().value(QLatin1String("date1904"));
                date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (xml.name() == QLatin1String("sheet") && sheet_id.isEmpty()) {
                // The relationship id is the sheet's id attribute that carries a namespace, not an
                // unqualified one; only the first <sheet> sets it.
                for (const QXmlStreamAttribute &a : xml.attributes())
                    if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                        sheet_id = a.value().toString();
            }
        }
        if (xml.hasError() || sheet_id.isEmpty())
            return SheetCells();
    }
    // The worksheet, shared strings and styles are all found through the workbook part's
    // relationships.
    const QHash<QString, QString> rels = relationships(z, workbook_part);
    QByteArray sheet;
    if (!rels.contains(sheet_id) || !read_part(z, rels.value(sheet_id), &sheet))
        return SheetCells();
    QStringList shared;
    QList<bool> dates_by_style;
    for (auto it = rels.cbegin(); it != rels.cend(); ++it) {
        QByteArray part;
        // Parts are recognised by the ending of their target name. A damaged shared-strings part
        // fails the whole read, while missing styles only leave no date formats, so date serials
        // stay numbers.
        if (it.value().endsWith(QLatin1String("sharedStrings.xml")) && read_part(z, it.value(), &part)) {
            QXmlStreamReader xml(part);
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("si"))
                    shared << string_item_text(xml);
            }
            if (xml.hasError())
                return SheetCells();
        } else if (it.value().endsWith(QLatin1String("styles.xml")) && read_part(z, it.value(), &part)) {
            dates_by_style = date_styles(part);
        }
    }
    return read_sheet(sheet, shared, dates_by_style, date1904);
}

// ---- .xls --------------------------------------------------------------------------------

SheetCells read_xls_in_this_process(const QString &path) {
    // Walks every cell of worksheet 0 within the dimensions freexl reports, with rows capped at
    // kMaxRow. Cells freexl cannot return are skipped, and types not listed below give no text.
    SheetCells cells;
    const void *handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        // freexl may leave a handle even when opening fails, so it is closed here too.
        if (handle)
            freexl_close(handle);
        return cells;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, 0) == FREEXL_OK
        && freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK) {
        for (unsigned int r = 0; r < rows && r < unsigned(kMaxRow); ++r)
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                    continue;
                QString text;
                switch (v.type) {
                // Doubles go through number_text, the same form the .xlsx reader gives numbers.
                case FREEXL_CELL_INT: text = QString::number(v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: text = number_text(v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: text = QString::fromUtf8(v.value.text_value); break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: {
                    QString s = QString::fromUtf8(v.value.text_value);
                    // A time-only value gets a fixed date in front before text_to_date parses it;
                    // text that does not parse keeps freexl's own wording.
                    if (v.type == FREEXL_CELL_TIME)
                        s.prepend(QStringLiteral("1899-12-30 "));
                    const dates::DateTime d = dates::text_to_date(s);
                    text = d == dates::no_date() ? s : dates::date_text(d);
                    break;
                }
                default: break;
                }
                // freexl counts from 0 and SheetCells from 1.
                cells.set(int(r) + 1, int(c) + 1, text);
            }
    }
    freexl_close(handle);
    return cells;
}

namespace {

// Loops over partial writes and retries on EINTR; any other error, or a write of 0 bytes, returns
// false.
bool write_all(int fd, const char *data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n, size -= size_t(n);
    }
    return true;
}

// The child's report: for every cell its row, its column, the length of its
// UTF-8 text and the text, then a row 0 that says the report is whole.
[[noreturn]] void report_cells(int fd, const QString &path) {
    // Runs in the child and leaves through _exit, so no exit handlers or static destructors copied
    // from the parent run there; the exit status is 0 only when every write succeeded.
    const SheetCells cells = read_xls_in_this_process(path);
    bool ok = true;
    cells.for_each([&](int row, int column, const QString &text) {
        const QByteArray utf8 = text.toUtf8();
        const quint32 head[3] = {quint32(row), quint32(column), quint32(utf8.size())};
        ok = ok && write_all(fd, reinterpret_cast<const char *>(head), sizeof head)
             && write_all(fd, utf8.constData(), size_t(utf8.size()));
    });
    const quint32 end[3] = {0, 0, 0};
    ok = ok && write_all(fd, reinterpret_cast<const char *>(end), sizeof end);
    ::_exit(ok ? 0 : 1);
}

// Reads 12-byte heads of three native-endian quint32 values. A row of 0 ends the report and must
// be its last bytes, so a report cut short, one with a length past its end, or one with bytes
// after the end gives no cells. E.g. one cell at row 1, column 1 with a 3-byte UTF-8 text takes 12
// + 3 bytes, plus 12 zero bytes: 27 in all.
SheetCells parse_report(const QByteArray &report) {
    SheetCells cells;
    qsizetype at = 0;
    for (;;) {
        quint32 head[3];
        if (report.size() - at < qsizetype(sizeof head))
            return SheetCells();
        std::memcpy(head, report.constData() + at, sizeof head);
        at += qsizetype(sizeof head);
        if (head[0] == 0)
            return at == report.size() ? cells : SheetCells();
        if (qint64(head[2]) > report.size() - at)
            return SheetCells();
        // set drops zero rows or columns and anything out of range, as it does for the other
        // readers.
        cells.set(int(head[0]), int(head[1]), QString::fromUtf8(report.constData() + at, qsizetype(head[2])));
        at += qsizetype(head[2]);
    }
}

} // namespace

SheetCells read_xls(const QString &path, int timeout_ms) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return SheetCells();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]), ::close(fds[1]);
        return SheetCells();
    }
    // report_cells never returns, so everything below runs only in the parent.
    if (child == 0) {
        ::close(fds[0]);
        report_cells(fds[1], path);
    }
    ::close(fds[1]);
    QByteArray report;
    QElapsedTimer since;
    since.start();
    bool whole = false;
    for (;;) {
        // Each poll waits only for what is left of timeout_ms, so the whole read is bounded, not
        // each wait.
        const qint64 left = timeout_ms - since.elapsed();
        pollfd p{fds[0], POLLIN, 0};
        const int ready = left > 0 ? ::poll(&p, 1, int(left)) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break; // the time is up
        char buffer[65536];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // A read of 0 is end of file, meaning the child finished writing; a read error leaves the
        // report not whole.
        if (n <= 0) {
            whole = n == 0;
            break;
        }
        report.append(buffer, n);
        if (report.size() > (qsizetype(1) << 30))
            break; // more than any name list holds
    }
    ::close(fds[0]);
    // A child still running when reading stops is killed; waitpid then reaps it in every case.
    if (!whole)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    // The report is used only when the pipe reached its end and the child exited normally with
    // status 0, which it gives only when every write succeeded.
    if (!whole || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return SheetCells();
    return parse_report(report);
}

SheetCells read_name_list_workbook(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SheetCells();
    // The first bytes decide the reader, not the file's extension.
    const QByteArray head = file.peek(8);
    // A zip signature is read as .xlsx; files over four times kMaxPart are refused before being
    // read into memory.
    if (head.startsWith("PK\x03\x04")) {
        if (file.size() > qint64(kMaxPart) * 4)
            return SheetCells();
        return read_xlsx(file.readAll());
    }
    if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
        // read_xls opens the file again by path in its child, so this handle is closed first.
        file.close();
        return read_xls(path);
    }
    // Any other content gives no cells.
    return SheetCells();
}

} // namespace nexalia::exchange

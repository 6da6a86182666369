/*
 * Writes an exported table as comma-separated text in GB18030, and reads an address-book file back
 * into lines of cells. On export, person_list_csv joins the titles and each row through joined,
 * which quotes a cell only where quoted_if_needed finds a reason. On import, address_book_text
 * turns the bytes into text, and read_address_book then walks that text once, using closing_quote
 * to find where a quoted cell ends and line_end_at to find CR LF or LF.
 */
#include "exchange/csv.h"

#include "platform/text.h"

#include <QStringDecoder>

namespace nexalia::exchange {

namespace {
// Example: a,b becomes "a,b" and say "x" becomes "say ""x""". A value with none of the four
// characters, the empty one included, comes back unchanged.
QString quoted_if_needed(const QString &value) {
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\r') && !value.contains(u'\n'))
        return value;
    QString q = value;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// There is no comma after the last cell, and an empty list gives an empty line. Example: {"a", "",
// "b,c"} gives a,,"b,c".
QString joined(const QStringList &cells) {
    QString line;
    for (int k = 0; k < cells.size(); ++k) {
        if (k > 0)
            line += u',';
        line += quoted_if_needed(cells[k]);
    }
    return line;
}
} // namespace

// A row is written with as many cells as it holds: rows are not padded or cut to the number of
// titles.
QByteArray person_list_csv(const ExportTable &table) {
    if (table.titles.isEmpty())
        return QByteArray();
    QString text = joined(table.titles);
    for (const QStringList &row : table.rows)
        text += QStringLiteral("\r\n") + joined(row);
    return text::to_gb18030(text);
}

// Example: UTF-16LE "A\n" is 41 00 0A 00, so the first NUL (1) comes before the line feed (2) and
// the result is false. A NUL right after the line feed is UTF-16LE's high byte of it, and a NUL
// with no line feed at all is also false.
bool address_book_encoding_readable(const QByteArray &bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4)))
        return false;
    const qsizetype nul = bytes.indexOf('\0');
    if (nul < 0)
        return true;
    // UTF-16 puts a NUL beside every ASCII character, its line feed's
    // included; a NUL after the first line is where a text ends.
    const qsizetype line_end = bytes.indexOf('\n');
    return line_end >= 0 && nul > line_end + 1;
}

// The byte-order mark is looked for only in the bytes before the cut. The stateless decoder sees
// the whole cut at once, so a single invalid sequence anywhere sends all of the text to GB18030.
QString address_book_text(const QByteArray &bytes) {
    qsizetype end = bytes.size();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0' || bytes[i] == '\x1a') {
            end = i;
            break;
        }
    const QByteArray cut = bytes.left(end);
    if (cut.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(cut.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(cut);
    if (!utf8.hasError())
        return decoded;
    return text::from_gb18030(cut);
}

namespace {
// The position of the quote that closes a quoted cell whose opening quote is
// at `open`; -1 when none does.
qsizetype closing_quote(const QString &s, qsizetype open) {
    // A doubled quote is skipped as a pair. Example: in "a""b" with open 0, the quote at 2 has a
    // quote after it, j moves past 3, and the quote at 5 is returned.
    for (qsizetype j = open + 1; j < s.size(); ++j) {
        if (s[j] != u'"')
            continue;
        if (j + 1 < s.size() && s[j + 1] == u'"')
            ++j;
        else
            return j;
    }
    return -1;
}
// Requires i < s.size().
bool line_end_at(const QString &s, qsizetype i, qsizetype *length) {
    if (s[i] == u'\n') {
        *length = 1;
        return true;
    }
    if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') {
        *length = 2;
        return true;
    }
    return false;
}
} // namespace

// Each pass of the outer loop reads one line; i starting on a line end gives a line with no cells.
QList<QStringList> read_address_book(const QByteArray &bytes) {
    const QString s = address_book_text(bytes);
    QList<QStringList> lines;
    const qsizetype n = s.size();
    qsizetype i = 0, eol = 0;
    while (i < n) {
        QStringList cells;
        if (!line_end_at(s, i, &eol)) {
            for (;;) {
                QString cell;
                // A quote that never closes leaves i on it, and the loop below then reads it as an
                // ordinary character.
                if (s[i] == u'"') {
                    const qsizetype close = closing_quote(s, i);
                    if (close >= 0) {
                        for (qsizetype j = i + 1; j < close; ++j) {
                            cell += s[j];
                            if (s[j] == u'"')
                                ++j; // "" inside the quotes
                        }
                        i = close + 1;
                    }
                }
                // This reads an unquoted cell, or the text after a closing quote: "a"b,c gives the
                // cells ab and c.
                while (i < n && s[i] != u',' && !line_end_at(s, i, &eol))
                    cell += s[i++];
                cells.append(cell);
                // Example: "a,,b" gives a, an empty cell and b, while "a,b," followed by a line
                // end gives only a and b.
                if (i < n && s[i] == u',') {
                    ++i;
                    if (i < n && !line_end_at(s, i, &eol))
                        continue; // another cell follows; an empty piece after a final comma is none
                }
                break;
            }
        }
        if (i < n && line_end_at(s, i, &eol))
            i += eol;
        lines.append(cells);
    }
    return lines;
}

} // namespace nexalia::exchange

/*
 * Builds the two printed sheets of a person as PersonPrintSheet tables: the data sheet from a
 * FieldReader and the ticked labels, and the picture sheet from up to kMaxSheetPictures picture
 * byte arrays. printable_field_value turns each label into its printed text, mapping occupation
 * captions back to their fields and codes to words. build_data_sheet starts from six rows beside a
 * photo block in column 4 and walks the labels with a row cursor, inserting rows past row 5.
 * Because insert_row shifts cells, merges and formats together, merges placed earlier stay aligned
 * as the sheet grows.
 */
#include "printing/person_print_sheet.h"

#include "people/occupation_labels.h"
#include "platform/dates.h"
#include "relations/birthdays.h"

#include <cmath>

namespace nexalia::printing {

using namespace Qt::StringLiterals;

void PersonPrintSheet::set_rows(int count, int height) { row_heights = QList<int>(count, height); }

void PersonPrintSheet::insert_row(int at) {
    // A new row copies row 0's height, or 55 on an empty sheet; appending needs no shifting
    // because nothing lies at or past the end.
    const int height = row_heights.isEmpty() ? 55 : row_heights.first();
    if (at >= rows()) {
        row_heights.append(height);
        return;
    }
    at = std::max(at, 0);
    row_heights.insert(at, height);
    // The keys change, so cells are copied into a new map with rows at or below `at` moved down by
    // one.
    QMap<QPair<int, int>, SheetCell> moved;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        moved.insert({it.key().first >= at ? it.key().first + 1 : it.key().first, it.key().second}, it.value());
    cells = moved;
    // A merge that starts at or below `at` moves down whole, and one that spans `at` grows; e.g.
    // the photo block rows 0–5 becomes rows 0–6 when a row is inserted at 4, but stays as it is
    // for an insert at 6.
    for (SheetRect &m : merges) {
        if (m.row >= at) {
            ++m.row;
            ++m.last_row;
        } else if (m.last_row >= at) {
            ++m.last_row;
        }
    }
    for (SheetFormat &f : formats) {
        if (f.area.row >= at) {
            ++f.area.row;
            ++f.area.last_row;
        } else if (f.area.last_row >= at) {
            ++f.area.last_row;
        }
    }
}

void PersonPrintSheet::merge(int row, int column, int last_row, int last_column) {
    merges.append({row, column, last_row, last_column});
}

std::optional<SheetRect> PersonPrintSheet::merge_at(int row, int column) const {
    for (const SheetRect &m : merges) {
        if (m.contains(row, column))
            return m;
    }
    return std::nullopt;
}

SheetFormat PersonPrintSheet::format_at(int row, int column) const {
    // Every covering format is applied in list order: wrap and bold are ORed, and the last
    // positive font height wins, so 0 keeps the renderer's default.
    SheetFormat out;
    for (const SheetFormat &f : formats) {
        if (!f.area.contains(row, column))
            continue;
        out.wrap = out.wrap || f.wrap;
        if (f.font_height > 0)
            out.font_height = f.font_height;
        out.bold = out.bold || f.bold;
    }
    return out;
}

PrintSheetKind print_sheet_kind(int kind) { return kind == 1 ? kDataSheet : kind == 2 ? kPictureSheet : kNoSheet; }

namespace {

// The field of a label that names an occupation field under any type.
QString occupation_field_of(const QString &label) {
    // Types are searched in order and the first match wins; a caption naming 工作地址 is skipped, so
    // that label stays a fixed item. A five-character label starting with a type's contact prefix
    // and ending in a digit maps to 单位 plus its last three characters.
    for (int type = 0; type < people::kOccupationTypeCount; ++type) {
        const people::OccupationFieldLabels &labels = people::occupation_field_labels(type);
        for (const people::OccupationFieldCaption &f : labels.fields) {
            if (f.caption == label && f.field != u"工作地址")
                return f.field.toString();
        }
        if (label.size() == 5 && label.startsWith(labels.contact_prefix) && label.back().isDigit())
            return QStringLiteral("单位") + label.mid(2);
    }
    return {};
}

bool unknown_birth_date(double v) { return v == dates::kEmptyDate || v == dates::no_date(); }

} // namespace

QString printable_field_value(const QString &label, const FieldReader &read, int this_year) {
    // Occupation captions are tried first, so a label that is an occupation caption of any type
    // never reaches the fixed labels below.
    const QString occupation = occupation_field_of(label);
    if (!occupation.isEmpty())
        return read(occupation).toString();
    if (label == u"地址")
        return read(QStringLiteral("单位地址")).toString();
    if (label == u"邮编")
        return read(QStringLiteral("单位邮编")).toString();
    if (label == u"婚姻") {
        const int v = read(label).toInt();
        return v == 1 ? QStringLiteral("未婚") : v == 2 ? QStringLiteral("已婚") : QString();
    }
    if (label == u"出生日" || label == u"年龄" || label == u"生肖" || label == u"星座") {
        const QVariant stored = read(QStringLiteral("出生日"));
        // An invalid stored value becomes kEmptyDate, and that and no_date both print as empty for
        // all four birth items.
        const double birth = stored.isValid() ? dates::stored_date(stored.toDouble()) : dates::kEmptyDate;
        if (unknown_birth_date(birth))
            return {};
        const double day = std::trunc(birth);
        if (label == u"出生日")
            return dates::date_text(birth);
        // Only the years are compared, so the age ignores whether the birthday has passed this
        // year.
        if (label == u"年龄")
            return QString::number(this_year - dates::split(birth).year);
        return label == u"生肖" ? relations::zodiac_of_date(day) : relations::constellation_of_date(day);
    }
    if (label == u"职业类型") {
        const int v = read(label).toInt();
        // Codes 0 and out of range print as 未记录.
        return v >= 1 && v < people::kOccupationTypeCount ? people::kOccupationTypeNames[v].toString()
                                                          : QStringLiteral("未记录");
    }
    return read(label).toString();
}

bool add_print_sheet_pair_row(PersonPrintSheet &sheet, int n, int &row) {
    if (n % 2 == 0)
        return false;
    // Rows 1 to 5 exist from the start, so only a row after row 5 must be inserted; column 4 is
    // free there because the photo block ends at row 5, so it joins column 3.
    if (row >= 5) {
        sheet.insert_row(row + 1);
        sheet.merge(row + 1, 3, row + 1, 4);
    }
    ++row;
    return true;
}

PersonPrintSheet build_data_sheet(const FieldReader &read, const QStringList &ticked_labels, int this_year) {
    static const QStringList long_items = {u"工作地址"_s, u"居住地址"_s, u"通讯地址"_s, u"家庭住址"_s,
                                           u"地址"_s,     u"工作内容"_s, u"专业简介"_s};
    static const QStringList memo_items = {u"常规备注"_s, u"个人备注"_s, u"职业备注"_s};
    PersonPrintSheet sheet;
    sheet.margin_left = 150;
    sheet.margin_right = 150;
    sheet.margin_top = 100;
    sheet.footer_margin = 0;
    sheet.title = QStringLiteral("Nexalia资料");
    sheet.set_rows(6, 55);
    sheet.column_widths = {160, 600, 160, 400, 280};
    // The photo block covers column 4 of rows 0–5; later inserts at or above its last row grow it.
    sheet.merge(0, 4, 5, 4);
    sheet.set_text(0, 0, QStringLiteral("姓名"));
    sheet.set_text(0, 1, read(QStringLiteral("姓名")).toString());
    sheet.set_text(0, 2, QStringLiteral("性别"));
    const int gender = read(QStringLiteral("性别")).toInt();
    sheet.set_text(0, 3, gender == 1 ? QStringLiteral("男") : gender == 2 ? QStringLiteral("女") : QString());
    sheet.picture_columns.insert(4);
    const QByteArray photo = read(QStringLiteral("照片")).toByteArray();
    if (!photo.isEmpty())
        sheet.set_picture(0, 4, photo);

    int r = 0;
    // Starting at 2 makes the first ordinary item pair 3, which is odd and opens row 1. Resetting
    // to 0 after a long item or memo makes the next one pair 1, again a new row. For example,
    // labels A, B, C give A at row 1 left, B at row 1 right, and C at row 2 left.
    int pair = 2;
    for (const QString &label : ticked_labels) {
        if (long_items.contains(label)) {
            pair = 0;
            if (r >= 5)
                sheet.insert_row(r + 1);
            ++r;
            // A long item takes the whole row: columns 1–3 beside the photo, and 1–4 below it.
            sheet.merge(r, 1, r, r <= 5 ? 3 : 4);
            sheet.set_text(r, 0, label);
            sheet.set_text(r, 1, printable_field_value(label, read, this_year));
        } else if (memo_items.contains(label)) {
            pair = 0;
            // A memo needs rows r+1 to r+3. From r = 3 one row is missing and from r = 4 two are;
            // inserting them at 4, 5 and 6 grows the photo block with them, so a memo can run
            // beside the photo.
            if (r == 3) {
                sheet.insert_row(4);
            } else if (r == 4) {
                sheet.insert_row(5);
                sheet.insert_row(6);
            } else if (r >= 5) {
                for (int i = 1; i <= 3; ++i)
                    sheet.insert_row(r + i);
            }
            ++r;
            sheet.merge(r, 1, r + 2, r <= 5 ? 3 : 4);
            sheet.merge(r, 0, r + 2, 0);
            sheet.set_text(r, 0, label);
            sheet.set_text(r, 1, printable_field_value(label, read, this_year));
            // This leaves r on the memo's last row, so the next item opens the row after it.
            r += 2;
        } else {
            ++pair;
            const QString value = printable_field_value(label, read, this_year);
            if (add_print_sheet_pair_row(sheet, pair, r)) {
                sheet.set_text(r, 0, label);
                sheet.set_text(r, 1, value);
            } else {
                sheet.set_text(r, 2, label);
                sheet.set_text(r, 3, value);
            }
        }
    }
    // Wrapping and font height 30 cover columns 0–3 of every used row, and columns 0 and 2 (the
    // labels) are bold; the photo column takes neither.
    sheet.formats.append({{0, 0, r, 3}, true, 30, false});
    sheet.formats.append({{0, 0, r, 0}, false, 0, true});
    sheet.formats.append({{0, 2, r, 2}, false, 0, true});
    return sheet;
}

std::optional<PersonPrintSheet> build_picture_sheet(const QList<QByteArray> &pictures) {
    struct Layout {
        int rows, columns, row_height, column_width;
    };
    static constexpr Layout layouts[] = {
        {1, 1, 1350, 950}, {2, 1, 675, 950}, {3, 1, 450, 950}, {2, 2, 675, 475},
        {3, 2, 450, 475},  {3, 2, 450, 475}, {4, 2, 337, 475}, {4, 2, 337, 475},
    };
    const qsizetype n = pictures.size();
    if (n < 1 || n > kMaxSheetPictures)
        return std::nullopt;
    // layouts is indexed by count − 1, so the count check above must come first.
    const Layout &l = layouts[n - 1];
    PersonPrintSheet sheet;
    sheet.margin_left = 150;
    sheet.margin_right = 150;
    sheet.margin_top = 100;
    sheet.footer_margin = 0;
    sheet.title.clear();
    sheet.set_rows(l.rows, l.row_height);
    sheet.column_widths = QList<int>(l.columns, l.column_width);
    for (int c = 0; c < l.columns; ++c)
        sheet.picture_columns.insert(c);
    // Five pictures fill a 3×2 grid with one cell over; the fifth picture, at row 2 column 0, is
    // merged across both columns.
    if (n == 5)
        sheet.merge(2, 0, 2, 1);
    sheet.one_page = true;
    // Pictures go in row-major order: picture k sits at row k / columns and column k % columns.
    for (qsizetype k = 0; k < n; ++k)
        sheet.set_picture(static_cast<int>(k) / l.columns, static_cast<int>(k) % l.columns, pictures[k]);
    return sheet;
}

} // namespace nexalia::printing

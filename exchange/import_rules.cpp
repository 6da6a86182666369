/*
 * Turns rows of an imported name list or address book into person records. Each header text is
 * looked up in a per-variant table, built once from kRules and then from the export titles. The
 * table's Target decides whether a cell writes a field of the ImportRecord at once or fills a
 * working value of ImportRowValues. For each row, apply_import_cell runs on every cell, then
 * complete_import_row derives the name, label, addresses and default gender. import_person_rows
 * then appends a group record and one record per row inside one transaction, while the name_list_
 * functions cut the header and rows out of a sheet.
 */
#include "exchange/import_rules.h"

#include "exchange/export_fields.h"
#include "exchange/workbook.h"
#include "library/person_schema.h"
#include "people/tree_store.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/text.h"
#include "relations/birthdays.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace nexalia::exchange {

namespace field = people::field;

namespace {

// What a matched header does with its cell: Field and NamedValue write a named field at once,
// Gender, Age and Birthday write derived fields, and the name and address effects only keep the
// text in ImportRowValues for complete_import_row.
enum class Effect {
    GivenName,
    Surname,
    FullName,
    Field,
    NamedValue, // the value's place among the names the export writes
    Gender,
    Age,
    Birthday,
    HomeAddress,
    HomeProvince,
    HomeCity,
    HomeStreet,
    WorkAddress,
    WorkCountry,
    WorkProvince,
    WorkCity,
    WorkStreet,
};

// One line of kRules: the header texts that select it in Excel name lists and in CSV address
// books, what the cell does, the field name Effect::Field writes, and whether CSV imports leave
// the line out.
struct Rule {
    std::initializer_list<const char16_t *> excel;
    std::initializer_list<const char16_t *> csv; // empty: the Excel list
    Effect effect;
    const char16_t *field = nullptr;
    bool excel_only = false;
};

// The lines are inserted into a variant's table in this order, so a header text listed in two
// lines would end up with the later line's target.
const Rule kRules[] = {
    {{u"名"}, {}, Effect::GivenName},
    {{u"姓"}, {}, Effect::Surname},
    {{u"姓名"}, {}, Effect::FullName},
    {{u"昵称"}, {}, Effect::Field, u"昵称"},
    {{u"电子邮件地址", u"电子邮件", u"电子信箱", u"E-mail", u"E_mail", u"Email", u"e-mail", u"e_mail", u"个人电邮",
      u"个人电邮1"},
     {u"电子邮件地址", u"电子邮件", u"电子邮箱", u"E-mail", u"E_mail", u"Email", u"e_mail"},
     Effect::Field,
     u"个人电邮1"},
    {{u"电子邮件地址2", u"电子邮件2", u"电子信箱2", u"E-mail2", u"E_mail2", u"Email2", u"e-mail2", u"e_mail2",
      u"个人电邮2"},
     {},
     Effect::Field,
     u"个人电邮2",
     true},
    {{u"手机", u"手机1", u"移动电话", u"移动电话1"}, {}, Effect::Field, u"移动电话1"},
    {{u"QQ", u"QQ1"}, {}, Effect::Field, u"QQ1"},
    {{u"MSN"}, {}, Effect::Field, u"MSN"},
    {{u"个人主页"}, {}, Effect::Field, u"个人主页1"},
    {{u"性别"}, {}, Effect::Gender},
    {{u"年龄"}, {}, Effect::Age},
    {{u"生日", u"出生日"}, {}, Effect::Birthday},
    {{u"爱好"}, {}, Effect::Field, u"爱好"},
    {{u"家庭所在国家", u"住宅所在国家/地区"}, {}, Effect::Field, u"国家地区"},
    {{u"家庭地址", u"家庭住址"}, {}, Effect::HomeAddress},
    {{u"家庭所在省", u"住宅所在省/自治区"}, {}, Effect::HomeProvince},
    {{u"家庭所在市", u"住宅所在城市"}, {}, Effect::HomeCity},
    {{u"家庭所在街道", u"住宅所在街道"}, {}, Effect::HomeStreet},
    {{u"家庭所在地邮政编码", u"家庭邮编", u"住宅所在地的邮政编码", u"住址邮编"},
     {u"家庭所在地邮政编码", u"住宅所在地的邮政编码"},
     Effect::Field,
     u"家址邮编"},
    {{u"家庭电话", u"家庭电话1", u"住宅电话", u"住宅电话1"}, {}, Effect::Field, u"家庭电话"},
    {{u"家庭传真", u"家庭传真1", u"住宅传真", u"住宅传真1"}, {}, Effect::Field, u"家庭传真"},
    {{u"公司", u"公司名称", u"单位", u"单位名称"}, {}, Effect::Field, u"单位名称"},
    {{u"公司地址", u"单位地址"}, {}, Effect::WorkAddress},
    {{u"公司所在国家", u"公司所在国家/地区"}, {}, Effect::WorkCountry},
    {{u"公司所在省", u"公司所在省/自治区"}, {}, Effect::WorkProvince},
    {{u"公司所在市", u"公司所在城市"}, {}, Effect::WorkCity},
    {{u"公司所在街道"}, {}, Effect::WorkStreet},
    {{u"公司所在地邮政编码", u"公司邮编", u"单位所在地的邮政编码", u"单位邮编"},
     {u"公司所在地邮政编码", u"公司所在地的邮政编码"},
     Effect::Field,
     u"单位邮编"},
    {{u"职位", u"职务"}, {}, Effect::Field, u"职位"},
    {{u"部门"}, {}, Effect::Field, u"部门"},
    {{u"单位电话", u"单位电话1", u"公司电话", u"公司电话1", u"办公电话", u"办公电话1", u"业务电话", u"业务电话1"},
     {},
     Effect::Field,
     u"单位电话1"},
    {{u"单位电话2", u"公司电话2", u"办公电话2", u"业务电话2"}, {}, Effect::Field, u"单位电话2"},
    {{u"公司传真", u"公司传真1", u"单位传真", u"单位传真1", u"业务传真", u"业务传真1"},
     {},
     Effect::Field,
     u"单位传真1"},
    {{u"公司网页", u"单位网页", u"业务网页"}, {}, Effect::Field, u"单位主页1"},
    {{u"公司邮箱", u"公司电邮", u"单位邮箱", u"单位电邮", u"单位电邮1", u"业务邮箱", u"业务电邮"},
     {},
     Effect::Field,
     u"单位电邮1"},
    {{u"附注"}, {}, Effect::Field, u"常规备注"},
};

// What a header text fills.
struct Target {
    Effect effect = Effect::Field;
    QString field;                      // Field and NamedValue
    const QStringList *names = nullptr; // NamedValue
};

// The target of an export title: the field it was exported from.
Target export_title_target(int number) {
    // Export field numbers are 1-based positions in library::person_fields(), so the default case
    // reads index number - 1: number 5 gives person_fields()[4]. kAgeField and the fields needing
    // conversion on import are picked out first, so they never reach that index.
    switch (number) {
    case 1: return {Effect::FullName};
    case 2: return {Effect::Gender};
    case 3: return {Effect::Birthday};
    case 6: return {Effect::NamedValue, QStringLiteral("婚姻"), &marriage_names()};
    case 19: return {Effect::HomeAddress};
    case 37: return {Effect::NamedValue, QStringLiteral("职业类型"), &occupation_type_names()};
    case 40: return {Effect::WorkAddress};
    case kAgeField: return {Effect::Age};
    default: return {Effect::Field, library::person_fields()[number - 1].name};
    }
}

// The aliases of a variant, then every title the export writes, so that an
// export reads back whole.
const QHash<QString, Target> &targets_of(ImportVariant variant) {
    static const auto build = [](ImportVariant v) {
        QHash<QString, Target> map;
        for (const Rule &r : kRules) {
            if (v == ImportVariant::Csv && r.excel_only)
                continue;
            // An empty CSV list means the CSV aliases are the Excel ones; an excel_only line adds
            // nothing to the CSV table.
            const auto &aliases = v == ImportVariant::Csv && r.csv.size() > 0 ? r.csv : r.excel;
            for (const char16_t *a : aliases)
                map.insert(QString::fromUtf16(a), {r.effect, r.field ? QString::fromUtf16(r.field) : QString()});
        }
        // Export titles are added only where no alias already took the text, so an alias keeps its
        // own target and an exported file still reads back every column it wrote.
        for (const ExportField &f : export_fields()) {
            const QString title = QString::fromUtf16(f.title);
            if (!map.contains(title))
                map.insert(title, export_title_target(f.number));
        }
        return map;
    };
    // Both tables are built on the first call and kept for the rest of the run.
    static const QHash<QString, Target> excel = build(ImportVariant::Excel), csv = build(ImportVariant::Csv);
    return variant == ImportVariant::Csv ? csv : excel;
}

// The age a cell states; false when it does not start with a number.
bool leading_age(const QString &value, int *age) {
    // The check runs on the half-width, trimmed text: an optional sign, an optional point, then an
    // ASCII digit; the unicode() >= 128 test rejects digits of other scripts that isDigit accepts.
    const QString s = text::to_half_width(value).trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    if (i < s.size() && s[i] == u'.')
        ++i;
    if (i >= s.size() || !s[i].isDigit() || s[i].unicode() >= 128)
        return false;
    // The number is read from the original value, truncated toward zero and clamped to ±10000 so
    // the int conversion cannot overflow.
    const double v = std::trunc(text::text_to_number(value));
    *age = int(std::clamp(v, -10000.0, 10000.0));
    return true;
}

void write_gender(ImportRecord &record, int gender) {
    record.insert(QStringLiteral("性别"), gender);
    // Gender 2 gets the female image, 1 or 0 the male one; the selected image is always the next
    // image number.
    const int image = gender == 2 ? people::kFemaleImage : people::kMaleImage;
    record.insert(field::kImage, image);
    record.insert(field::kSelectedImage, image + 1);
}

} // namespace

ImportHeader make_import_header(const QStringList &texts) {
    ImportHeader h;
    h.texts = texts;
    for (const QString &t : texts) {
        h.has_name_header = h.has_name_header || t == QStringLiteral("姓名") || t == QStringLiteral("名");
        // Both variants know the same birthday titles.
        h.has_birthday_header =
            h.has_birthday_header || targets_of(ImportVariant::Excel).value(t).effect == Effect::Birthday;
    }
    return h;
}

void apply_import_cell(const QString &header_text, const QString &value, ImportVariant variant,
                       const ImportHeader &header, ImportRowValues &row, ImportRecord &record) {
    const auto found = targets_of(variant).constFind(header_text);
    if (found == targets_of(variant).cend())
        return;
    const Target &target = found.value();
    if (target.effect == Effect::Gender) { // an empty cell counts too
        row.gender_seen = true;
        // Any other text, the empty one included, gives gender 0 and still marks the row, so
        // complete_import_row writes no default over it.
        const bool male = value == QStringLiteral("男") || value == QStringLiteral("男性");
        const bool female = value == QStringLiteral("女") || value == QStringLiteral("女性");
        write_gender(record, male ? 1 : female ? 2 : 0);
        return;
    }
    // An empty cell changes nothing else, so with two columns of one kind the right-most non-empty
    // cell wins.
    if (value.isEmpty())
        return;
    switch (target.effect) {
    case Effect::GivenName: row.given_name = value; break;
    case Effect::Surname: row.surname = value; break;
    case Effect::FullName:
        row.full_name = text::remove_blanks(value);
        row.has_full_name = true;
        break;
    case Effect::Field: record.insert(target.field, value); break;
    case Effect::NamedValue:
        if (const qsizetype v = target.names->indexOf(value); v >= 0)
            record.insert(target.field, int(v));
        break;
    case Effect::Age: {
        int age = 0;
        // A birthday column anywhere in the header turns age off, even when that row's birthday
        // cell is empty.
        if (header.has_birthday_header || !leading_age(value, &age))
            break;
        const dates::DateTime today = clock::today();
        const int year = dates::split(today).year;
        // Age 30 gives add_years(today, -30); a huge age would push the year below 100, so the
        // clamp holds it at 100.
        const int target = std::clamp(year - age, 100, 9999);
        record.insert(QStringLiteral("出生日"), relations::add_years(today, target - year));
        break;
    }
    case Effect::Birthday: {
        const dates::DateTime d = dates::text_to_date(value);
        if (d != dates::no_date() && d != dates::kEmptyDate)
            record.insert(QStringLiteral("出生日"), d);
        break;
    }
    // The flag makes this address replace the composed parts in complete_import_row whatever order
    // the columns come in.
    case Effect::HomeAddress: row.home_address = value, row.home_address_given = true; break;
    case Effect::HomeProvince: row.home_province = value; break;
    case Effect::HomeCity: row.home_city = value; break;
    case Effect::HomeStreet: row.home_street = value; break;
    case Effect::WorkAddress: row.work_address = value, row.work_address_given = true; break;
    case Effect::WorkCountry: row.work_country = value; break;
    case Effect::WorkProvince: row.work_province = value; break;
    case Effect::WorkCity: row.work_city = value; break;
    case Effect::WorkStreet: row.work_street = value; break;
    case Effect::Gender: break;
    }
}

void complete_import_row(const ImportRowValues &row, ImportRecord &record) {
    // A 姓名 cell wins; otherwise surname then given name are joined without a space, 王 and 明 giving
    // 王明, and a row with neither still gets an empty name written.
    const QString name = row.has_full_name ? row.full_name : row.surname + row.given_name;
    record.insert(QStringLiteral("姓名"), name);
    record.insert(field::kLabel, name);
    record.insert(QStringLiteral("家庭住址"),
                  row.home_address_given ? row.home_address : row.home_province + row.home_city + row.home_street);
    record.insert(QStringLiteral("单位地址"),
                  row.work_address_given ? row.work_address
                                         : row.work_country + row.work_province + row.work_city + row.work_street);
    if (!row.gender_seen)
        write_gender(record, 0);
}

// Columns are read until five consecutive empty texts; shorter gaps stay as empty texts. With A, B
// and D filled and E..I empty, nine cells are read, n is 4 and C stays an empty header.
QStringList name_list_header(const SheetCells &cells) {
    QStringList texts;
    int n = 0, empty_run = 0;
    for (int k = 1; empty_run < 5; ++k) {
        const QString t = text::remove_blanks(cells.cell(1, k));
        texts << t;
        if (!t.isEmpty())
            n = k, empty_run = 0;
        else
            ++empty_run;
    }
    return texts.mid(0, n);
}

// Row 1, the header, counts too, so a sheet with only a header gives 1; with n of 0 nothing counts
// and 0 is returned.
int name_list_last_row(const SheetCells &cells, int n) {
    int last = 0, empty_run = 0;
    for (int r = 1; empty_run < 5; ++r) {
        bool any = false;
        for (int j = 1; j <= n && !any; ++j)
            any = !text::remove_blanks(cells.cell(r, j)).isEmpty();
        if (any)
            last = r, empty_run = 0;
        else
            ++empty_run;
    }
    return last;
}

QList<QStringList> name_list_rows(const SheetCells &cells, int n, int last_row) {
    QList<QStringList> rows;
    // Row 1 is the header and is skipped; cells keep their blanks, unlike the header texts.
    for (int r = 2; r <= last_row; ++r) {
        QStringList row;
        for (int j = 1; j <= n; ++j)
            row << cells.cell(r, j);
        rows << row;
    }
    return rows;
}

namespace {
ImportRowHook &row_hook() {
    static ImportRowHook hook;
    return hook;
}

// Field numbers by name, looked up once per import.
class FieldNumbers {
public:
    // Each import builds one around its library's database; field_index plus one is the number
    // engine.write takes.
    explicit FieldNumbers(const db::Database &db) : db_(db) {}
    int operator()(const QString &name) {
        auto it = numbers_.constFind(name);
        if (it == numbers_.cend())
            it = numbers_.insert(name, db_.field_index(name) + 1);
        return it.value();
    }

private:
    const db::Database &db_;
    QHash<QString, int> numbers_;
};

bool append_record(db::Engine &engine, FieldNumbers &numbers, const ImportRecord &record) {
    // A blank record is appended, then each field is written in QMap key order; the first failure
    // returns false and the caller returns without committing.
    if (!engine.add_blank())
        return false;
    for (auto it = record.cbegin(); it != record.cend(); ++it)
        if (!engine.write(numbers(it.key()), it.value()))
            return false;
    return true;
}
} // namespace

void set_import_row_hook(ImportRowHook hook) { row_hook() = std::move(hook); }

int import_person_rows(db::Engine &engine, const QString &group_name, const ImportHeader &header,
                       const QList<QStringList> &rows, ImportVariant variant) {
    db::Database *db = people::open_library_db(engine);
    if (!db)
        return -1;
    FieldNumbers numbers(*db);
    // The group takes the position after the last node and the next item number, its persons the
    // following ones: last position 9, next number 50 and two rows give the group 10 with number
    // 50, persons 11 and 12 with 51 and 52.
    const int g = people::last_position(engine) + 1;
    int next_number = people::next_item_number(engine);
    // The transaction starts after positions and numbers are read and before the first write, so
    // every early return below leaves it uncommitted.
    db::Transaction tx(engine);
    ImportRecord group{{field::kParent, -1},
                       {field::kPosition, g},
                       {field::kLabel, group_name},
                       {field::kNumber, next_number},
                       {field::kImage, people::kClosedGroupImage},
                       {field::kSelectedImage, people::kClosedGroupImage + 1}};
    if (!append_record(engine, numbers, group))
        return -1;
    const int n = int(header.texts.size());
    for (int k = 0; k < rows.size(); ++k) {
        const QStringList &cells = rows[k];
        ImportRowValues values;
        ImportRecord record{{field::kParent, g}, {field::kPosition, g + k + 1}, {field::kNumber, ++next_number}};
        // Cells past the header count are skipped and a short row applies only what it has;
        // complete_import_row still writes the derived fields.
        for (int j = 0; j < n && j < cells.size(); ++j)
            apply_import_cell(header.texts[j], cells[j], variant, header, values, record);
        complete_import_row(values, record);
        if ((row_hook() && !row_hook()(k + 1)) || !append_record(engine, numbers, record))
            return -1;
    }
    people::mark_ancestors_expanded(engine, g);
    return tx.commit() ? g : -1;
}

} // namespace nexalia::exchange

/*
 * Builds the field selection grid from a FieldReader: three fixed items, then one item per entry
 * of item_defs in its order, keeping only items with data under FieldListing::WithData. Tick lists
 * are flat and indexed like items, so row r's left block is index 2(r − 1) and its right block the
 * next one. initial_ticks fills them, then check_all and clear_all change only the indexes from
 * kFixedFieldItems on.
 */
#include "printing/print_field_grid.h"

#include "people/occupation_labels.h"
#include "platform/dates.h"

#include <cmath>

namespace nexalia::printing {

const std::array<QString, kFieldGridColumns> kFieldGridHeadings = {
    QStringLiteral("资料项目"), QStringLiteral("数据有否"), QStringLiteral("选择与否"), QString(),
    QStringLiteral("资料项目"), QStringLiteral("数据有否"), QStringLiteral("选择与否"),
};

FieldReader record_reader(const db::Database *record) {
    // With no record, every field reads as an invalid QVariant and so counts as empty; otherwise
    // the lambda keeps the pointer, so the database must outlive the reader.
    if (!record)
        return [](const QString &) { return QVariant(); };
    return [record](const QString &field) { return record->read(field); };
}

std::array<int, kFieldGridColumns> print_field_column_widths(int width) {
    static constexpr std::array<int, kFieldGridColumns> k = {8, 4, 4, 2, 8, 4, 4};
    std::array<int, kFieldGridColumns> out{};
    for (int c = 0; c < kFieldGridColumns; ++c)
        out[c] = static_cast<int>(std::floor(double(width) * k[c] / 35.0));
    return out;
}

const PrintFieldItem *PrintFieldGrid::item_at(int row, bool right) const {
    const qsizetype index = 2 * (row - 1) + (right ? 1 : 0);
    // Row 0, or the right block of the last row when the item count is odd, gives nullptr.
    return row >= 1 && index < items.size() ? &items[index] : nullptr;
}

bool PrintFieldGrid::tick_editable(int row, bool right) const {
    if (row < 1 || row > rows())
        return false;
    const qsizetype index = 2 * (row - 1) + (right ? 1 : 0);
    // Indexes 0 to 2 (both blocks of row 1 and the left one of row 2) are locked; the method does
    // not check that the block holds an item.
    return index >= kFixedFieldItems;
}

QList<bool> PrintFieldGrid::initial_ticks(bool saved, const QList<bool> &checks) const {
    QList<bool> ticks(2 * rows(), false);
    for (int i = 0; i < kFixedFieldItems && i < ticks.size(); ++i)
        ticks[i] = true;
    if (saved) {
        // Saved ticks are applied from index 0, so they cover the fixed positions as well.
        for (qsizetype i = 0; i < checks.size() && i < ticks.size(); ++i)
            ticks[i] = checks[i];
    }
    return ticks;
}

void PrintFieldGrid::check_all(QList<bool> &ticks) const {
    for (qsizetype i = kFixedFieldItems; i < ticks.size(); ++i) {
        // Blocks with no item, or with an empty label, keep their tick.
        if (i < items.size() && !items[i].label.isEmpty())
            ticks[i] = true;
    }
}

void PrintFieldGrid::clear_all(QList<bool> &ticks) const {
    for (qsizetype i = kFixedFieldItems; i < ticks.size(); ++i)
        ticks[i] = false;
}

namespace {

double date_value(const QVariant &v) { return v.isValid() ? v.toDouble() : dates::kEmptyDate; }

enum class Test { Always, Text, Number, Birthday };

struct ItemDef {
    QString label; // the fixed label, or the field whose occupation caption labels it
    QString field;
    Test test;
    bool occupation = false;
};

const QList<ItemDef> &item_defs() {
    // Built once; the append order here is the grid's listing order. table entries carry no label,
    // because they take their occupation caption when the grid is built.
    static const QList<ItemDef> defs = [] {
        QList<ItemDef> d;
        const auto fixed = [&d](const char16_t *label, const char16_t *field, Test t) {
            d.append({QString::fromUtf16(label), QString::fromUtf16(field), t, false});
        };
        const auto text = [&](const char16_t *name) { fixed(name, name, Test::Text); };
        const auto table = [&d](const char16_t *field) {
            d.append({QString(), QString::fromUtf16(field), Test::Text, true});
        };
        fixed(u"星级", u"", Test::Always);
        fixed(u"婚姻", u"", Test::Always);
        for (const char16_t *b : {u"出生日", u"年龄", u"生肖", u"星座"})
            fixed(b, u"出生日", Test::Birthday);
        for (const char16_t *t :
             {u"英文名",    u"网名",      u"昵称",      u"称呼称谓", u"与己关系", u"居住地址", u"工作地址",
              u"通讯地址",  u"常规备注",  u"身高体重",  u"爱好",     u"特长",     u"学历",     u"毕业院校",
              u"配偶",      u"家庭成员",  u"家庭住址",  u"国家地区", u"家址邮编", u"家庭电话", u"家庭传真",
              u"移动电话1", u"移动电话2", u"QQ1",       u"QQ2",      u"MSN",      u"UC",       u"个人电邮1",
              u"个人电邮2", u"个人主页1", u"个人主页2", u"个人备注"})
            text(t);
        fixed(u"职业类型", u"职业类型", Test::Number);
        table(u"单位名称");
        fixed(u"地址", u"单位地址", Test::Text);
        fixed(u"邮编", u"单位邮编", Test::Text);
        table(u"职业");
        text(u"职位");
        for (const char16_t *t : {u"部门", u"办公室", u"领导", u"同事", u"工作内容", u"单位电话1", u"单位电话2",
                                  u"单位传真1", u"单位传真2", u"单位电邮1", u"单位电邮2", u"单位主页1", u"单位主页2"})
            table(t);
        text(u"职业备注");
        return d;
    }();
    return defs;
}

QString occupation_label(const people::OccupationFieldLabels &labels, const QString &field) {
    // For example, 单位电话1 becomes the contact prefix followed by 电话1.
    if (field.startsWith(u"单位") && field.size() == 5 && field.back().isDigit())
        return labels.contact_prefix.toString() + field.mid(2);
    const QStringView caption = labels.caption_of_field(field);
    return caption.isEmpty() ? field : caption.toString();
}

} // namespace

bool birthday_listed_all(const QVariant &birth_date) { return date_value(birth_date) != dates::kEmptyDate; }

bool birthday_listed_with_data(const QVariant &birth_date) {
    const double v = date_value(birth_date);
    const double lowest = dates::no_date();
    // Whole days are compared, so any time within no_date's day still counts as no birthday.
    return std::trunc(v) > std::trunc(lowest) && v != dates::kEmptyDate;
}

PrintFieldGrid build_print_field_grid(const FieldReader &read, FieldListing listing) {
    PrintFieldGrid grid;
    grid.items = {{QStringLiteral("姓名"), kFixedItemText, true},
                  {QStringLiteral("性别"), kFixedItemText, true},
                  {QStringLiteral("照片"), kFixedItemText, true}};
    if (listing == FieldListing::None)
        return grid;
    // The stored type is read as a double and truncated to pick the occupation captions.
    const auto &labels = people::occupation_field_labels(static_cast<int>(read(QStringLiteral("职业类型")).toDouble()));
    const bool with_data = listing == FieldListing::WithData;
    const QVariant birth = read(QStringLiteral("出生日"));
    const bool birthday = with_data ? birthday_listed_with_data(birth) : birthday_listed_all(birth);
    for (const ItemDef &def : item_defs()) {
        bool has_data = true;
        switch (def.test) {
        case Test::Always: break;
        // Each test decides has_data; under All, every item is listed with its data text, and
        // under WithData, items without data are skipped.
        case Test::Text: has_data = !read(def.field).toString().isEmpty(); break;
        case Test::Number: has_data = std::abs(read(def.field).toDouble()) > 1e-7; break;
        case Test::Birthday: has_data = birthday; break;
        }
        if (with_data && !has_data)
            continue;
        grid.items.append({def.occupation ? occupation_label(labels, def.field) : def.label,
                           has_data ? kHasDataText : kNoDataText, false});
    }
    return grid;
}

db::Condition print_grid_person_condition(int record_id) {
    return [record_id](db::Database &db) {
        // The tolerance allows for the number being read as a double.
        return std::abs(db.read(QStringLiteral("项目编号")).toDouble() - record_id) <= 1e-7;
    };
}

} // namespace nexalia::printing

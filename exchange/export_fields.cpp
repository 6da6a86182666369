/*
 * Turns records of the person library into the text of an export table. export_fields pairs each
 * column title with the field number its value comes from. build_export_selection picks person
 * numbers from the tree positions and parents stored in the library database. collect_export_table
 * then turns the chosen field numbers of each selected person's record into text through
 * export_field_text. Both open the library with people::open_library_db and move its current
 * record with go_to.
 */
#include "exchange/export_fields.h"

#include "library/person_schema.h"
#include "people/tree_store.h"
#include "relations/birthdays.h"

#include <QHash>

namespace nexalia::exchange {

namespace field = people::field;

// Field numbers here are the ones export_field_text reads; kAgeField stands for the age, which is
// worked out from the birth field.
const QList<ExportField> &export_fields() {
    static const QList<ExportField> fields = {
        {u"姓名", 1},       {u"性别", 2},       {u"年龄", kAgeField}, {u"公历生日", 3},   {u"婚姻", 6},
        {u"英文名", 7},     {u"网名", 8},       {u"昵称", 9},         {u"身高体重", 10},  {u"爱好", 11},
        {u"特长", 12},      {u"学历", 13},      {u"毕业院校", 14},    {u"配偶", 15},      {u"家庭成员", 16},
        {u"国家地区", 17},  {u"家庭邮编", 18},  {u"家庭住址", 19},    {u"称呼称谓", 20},  {u"与己关系", 21},
        {u"居住地址", 22},  {u"工作地址", 23},  {u"通讯地址", 24},    {u"家庭电话", 25},  {u"家庭传真", 26},
        {u"移动电话1", 27}, {u"移动电话2", 28}, {u"个人电邮1", 29},   {u"个人电邮2", 30}, {u"QQ1", 31},
        {u"QQ2", 32},       {u"MSN", 33},       {u"UC", 34},          {u"个人主页1", 35}, {u"个人主页2", 36},
        {u"职业类型", 37},  {u"单位名称", 38},  {u"单位邮编", 39},    {u"单位地址", 40},  {u"职业", 41},
        {u"职位", 42},      {u"部门", 43},      {u"办公室", 44},      {u"领导", 45},      {u"同事", 46},
        {u"工作内容", 47},  {u"单位电话1", 48}, {u"单位电话2", 49},   {u"单位传真1", 50}, {u"单位传真2", 51},
        {u"单位电邮1", 52}, {u"单位电邮2", 53}, {u"单位主页1", 54},   {u"单位主页2", 55},
    };
    return fields;
}

// Zero parts at the end are dropped and nothing is zero-padded: 2001-05-03 00:00:00 gives
// 2001年5月3日, and 08:30:00 adds 8时30分. A nonzero minute with hour 0 still writes 0时.
QString export_date_text(dates::DateTime v) {
    const dates::Parts p = dates::split(v);
    QString s = QStringLiteral("%1年%2月%3日").arg(p.year).arg(p.month).arg(p.day);
    if (p.second != 0)
        s += QStringLiteral("%1时%2分%3秒").arg(p.hour).arg(p.minute).arg(p.second);
    else if (p.minute != 0)
        s += QStringLiteral("%1时%2分").arg(p.hour).arg(p.minute);
    else if (p.hour != 0)
        s += QStringLiteral("%1时").arg(p.hour);
    return s;
}

// Indexed by the stored code: 0 gives empty text.
const QStringList &marriage_names() {
    static const QStringList names = {QString(), QStringLiteral("未婚"), QStringLiteral("已婚")};
    return names;
}

// Indexed by the stored code of field 37, starting from 0.
const QStringList &occupation_type_names() {
    static const QStringList names = {QStringLiteral("未知"),
                                      QStringLiteral("政府机关单位人员"),
                                      QStringLiteral("企业事业单位人员"),
                                      QStringLiteral("个体、自由职业"),
                                      QStringLiteral("农林牧渔业"),
                                      QStringLiteral("打工者"),
                                      QStringLiteral("部队"),
                                      QStringLiteral("学生")};
    return names;
}

namespace {
const QStringList &gender_names() {
    static const QStringList names = {QStringLiteral("未知"), QStringLiteral("男"), QStringLiteral("女")};
    return names;
}
constexpr int kBirthField = 3;
} // namespace

QString export_field_text(const db::Database &db, int number) {
    switch (number) {
    // QStringList::value gives an empty string for a code outside the list, a negative one
    // included.
    case 2: return gender_names().value(db.read(2).toInt());
    case 6: return marriage_names().value(db.read(6).toInt());
    case 37: return occupation_type_names().value(db.read(37).toInt());
    // Birth and age both come from field 3, so an unknown date gives 未知 for either.
    case kBirthField:
    case kAgeField: {
        const dates::DateTime birth = db.read(kBirthField).toDouble();
        if (dates::is_unknown_date(birth))
            return QStringLiteral("未知");
        return number == kBirthField ? export_date_text(birth) : QString::number(relations::age_in_years(birth));
    }
    default: return db.read(number).toString();
    }
}

// Example: 1 gives "a", 26 gives "z", 27 gives "aa", 52 gives "az", 53 gives "ba" and 78 gives
// "bz"; anything outside 1 to 78 gives empty text.
QString excel_column_name(int column) {
    if (column < 1 || column > 78)
        return QString();
    const auto letter = [](int k) { return QChar(u'a' + k - 1); };
    if (column <= 26)
        return QString(letter(column));
    if (column <= 52)
        return QStringLiteral("a") + letter(column - 26);
    return QStringLiteral("b") + letter(column - 52);
}

db::Condition export_person_condition(int number) {
    return [number](db::Database &db) { return db.read(field::kNumber).toInt() == number; };
}

// n is a tree position: the person is the first record whose position field equals n, and without
// one the list is empty.
QList<int> build_export_selection(db::Engine &engine, ExportSelectionRule rule, int n) {
    QList<int> out;
    db::Database *db = people::open_library_db(engine);
    if (!db)
        return out;
    const int kp = db->field_index(field::kPosition) + 1, kq = db->field_index(field::kParent) + 1;
    const int kn = db->field_index(field::kNumber) + 1, ki = db->field_index(field::kImage) + 1;
    const int count = db->record_count();
    int item_record = 0;
    for (int i = 1; i <= count && !item_record; ++i)
        if (db->go_to(i) && db->read(kp).toInt() == n)
            item_record = i;
    if (!item_record)
        return out;
    // Only these three rules include the person itself; every other rule gives only the records
    // found by the scan below.
    const bool takes_item = rule == ExportSelectionRule::PersonOnly || rule == ExportSelectionRule::PersonAndChildren
                            || rule == ExportSelectionRule::PersonAndBranches;
    if (takes_item) {
        db->go_to(item_record);
        out.append(db->read(kn).toInt());
    }
    if (rule == ExportSelectionRule::PersonOnly)
        return out;
    const bool children = rule == ExportSelectionRule::PersonAndChildren || rule == ExportSelectionRule::Children;
    // For the subtree rules, a record is taken when its position lies in (n, end]: with n = 5 and
    // end = 9, that is positions 6 to 9.
    const int end = children ? n : people::subtree_end_index(engine, n);
    // The scan for a person's children starts at the person's own record.
    const int first = rule == ExportSelectionRule::PersonAndChildren ? item_record : 1;
    // Records whose image is kClosedGroupImage or above are skipped. Each number is added once, in
    // the order it is first found.
    for (int i = first; i <= count; ++i) {
        if (!db->go_to(i) || db->read(ki).toInt() >= people::kClosedGroupImage)
            continue;
        const bool taken = children ? db->read(kq).toInt() == n : [&] {
            const int p = db->read(kp).toInt();
            return p > n && p <= end;
        }();
        const int number = db->read(kn).toInt();
        if (taken && !out.contains(number))
            out.append(number);
    }
    return out;
}

// Rows follow the order of selection, and a number with no record is left out, so there can be
// fewer rows than numbers. The titles are kept as given.
ExportTable collect_export_table(db::Engine &engine, const QList<int> &selection, const QList<int> &numbers,
                                 const QStringList &titles) {
    ExportTable table{titles, {}};
    db::Database *db = people::open_library_db(engine);
    if (!db || selection.isEmpty())
        return table;
    // One pass, backwards, so that every number keeps its first record in file order.
    QHash<int, int> first_record;
    const int kn = db->field_index(field::kNumber) + 1;
    // Example: number 7 at records 2 and 5 is stored as 5 first, then overwritten with 2.
    for (int i = db->record_count(); i >= 1; --i)
        if (db->go_to(i))
            first_record.insert(db->read(kn).toInt(), i);
    for (int number : selection) {
        const auto it = first_record.constFind(number);
        if (it == first_record.cend() || !db->go_to(it.value()))
            continue;
        QStringList row;
        row.reserve(numbers.size());
        // numbers are field numbers as in export_fields, kAgeField included.
        for (int f : numbers)
            row.append(export_field_text(*db, f));
        table.rows.append(row);
    }
    return table;
}

} // namespace nexalia::exchange

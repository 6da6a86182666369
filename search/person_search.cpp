/*
 * Implements the keyword search over person records. A prepared keyword is classified into one
 * special group (star level, gender, age, date, customer category and others) or into the default
 * group. Each person record is then tested by that group's own test and, when that fails, by the
 * generic substring match over the fields of the chosen scope. search_library loads the needed
 * columns and scans the library once in file order, noting the first record and the first person
 * record at each tree position. It then tests the person records in ascending position and builds
 * each hit's label path from the first records. locate_search_hit scans again to find where a
 * hit's person stands now.
 */
#include "search/person_search.h"

#include "customers/customer_records.h"
#include "library/person_schema.h"
#include "people/tree_store.h"
#include "platform/clock.h"
#include "platform/lunar_calendar.h"
#include "platform/text.h"
#include "relations/birthdays.h"

#include <QHash>
#include <QMap>

#include <initializer_list>

namespace nexalia::search {

namespace {

// Person fields by their 1-based numbers.
enum Field {
    kName = 1,
    kGender = 2,
    kBirthDate = 3,
    kMarriage = 6,
    kOccupationType = 37,
    kLabel = 63,
    kNumber = 66,
    kPosition = 67,
    kParent = 68,
    kImage = 69,
    kStarLevel = 76,
    kCustomerCategories = 89,
    // search_library and locate_search_hit give up on a library with fewer fields than this, so
    // every field number named here can be read.
    kLastField = 96
};

struct Range {
    // Inclusive bounds of 1-based field numbers.
    int from, to;
};

const QList<Range> &scope_ranges(SearchScope scope) {
    // Holds one list of ranges per scope, indexed by the enumerator order All, General, Personal,
    // Occupation, Materials, Interpersonal, Customers. The array size kScopeCount must stay equal
    // to that count. Under All, fields 64 to 75 are left out.
    static const QList<Range> kRanges[kScopeCount] = {
        {{1, 63}, {76, 96}},
        {{1, 1}, {20, 36}, {48, 55}, {60, 60}, {63, 63}},
        {{1, 1}, {7, 19}, {25, 36}, {61, 61}, {63, 63}},
        {{38, 55}, {62, 62}},
        {{56, 59}},
        {{77, 88}},
        {{89, 96}},
    };
    // The scope's value indexes the array directly, so it must be one of the seven enumerators.
    return kRanges[int(scope)];
}

bool scope_is(SearchScope scope, std::initializer_list<SearchScope> on) {
    for (SearchScope s : on)
        if (s == scope)
            return true;
    return false;
}

using S = SearchScope;

// The list groups, in the order of comparison; the entries are written
// without spaces, as the keyword is compared.
struct ListGroup {
    // When one of the keywords equals the prepared keyword, kind and value or text are copied into
    // the KeywordGroup. value is the stored field code for star level, gender, marriage and
    // occupation. text is the name compared with the zodiac animal or constellation of the birth
    // date.
    KeywordKind kind;
    int value;
    const char16_t *text;
    const char16_t *keywords[8]; // up to the first nullptr
};

// Orders 1-38: stars, gender, marriage, occupation, zodiac and constellation.
const ListGroup kLeadingGroups[] = {
    {KeywordKind::Star, 1, nullptr, {u"1星", u"1星级", u"一星", u"一星级", u"☆", u"★", u"onestar", u"astar"}},
    {KeywordKind::Star, 2, nullptr, {u"2星", u"2星级", u"二星", u"二星级", u"☆☆", u"★★", u"twostars", u"twostar"}},
    {KeywordKind::Star,
     3,
     nullptr,
     {u"3星", u"3星级", u"三星", u"三星级", u"☆☆☆", u"★★★", u"threestars", u"threestar"}},
    {KeywordKind::Gender, 1, nullptr, {u"男", u"男性"}},
    {KeywordKind::Gender, 2, nullptr, {u"女", u"女性"}},
    {KeywordKind::Marriage, 2, nullptr, {u"已婚"}},
    {KeywordKind::Marriage, 1, nullptr, {u"未婚"}},
    {KeywordKind::OccupationType, 1, nullptr, {u"政府机关单位人员"}},
    {KeywordKind::OccupationType, 2, nullptr, {u"企业事业单位人员"}},
    {KeywordKind::OccupationType, 3, nullptr, {u"个体、自由职业"}},
    {KeywordKind::OccupationType, 4, nullptr, {u"农林牧渔业"}},
    {KeywordKind::OccupationType, 5, nullptr, {u"打工者", u"打工"}},
    {KeywordKind::OccupationType, 6, nullptr, {u"部队"}},
    {KeywordKind::OccupationType, 7, nullptr, {u"学生"}},
    {KeywordKind::Zodiac, 0, u"鼠", {u"属鼠", u"鼠"}},
    {KeywordKind::Zodiac, 0, u"牛", {u"属牛", u"牛"}},
    {KeywordKind::Zodiac, 0, u"虎", {u"属虎", u"虎"}},
    {KeywordKind::Zodiac, 0, u"兔", {u"属兔", u"兔"}},
    {KeywordKind::Zodiac, 0, u"龙", {u"属龙", u"龙"}},
    {KeywordKind::Zodiac, 0, u"蛇", {u"属蛇", u"蛇"}},
    {KeywordKind::Zodiac, 0, u"马", {u"属马", u"马"}},
    {KeywordKind::Zodiac, 0, u"羊", {u"属羊", u"羊"}},
    {KeywordKind::Zodiac, 0, u"猴", {u"属猴", u"猴"}},
    {KeywordKind::Zodiac, 0, u"鸡", {u"属鸡", u"鸡"}},
    {KeywordKind::Zodiac, 0, u"狗", {u"属狗", u"狗"}},
    {KeywordKind::Zodiac, 0, u"猪", {u"属猪", u"猪"}},
    {KeywordKind::Constellation, 0, u"处女座", {u"处女座", u"处女"}},
    {KeywordKind::Constellation, 0, u"金牛座", {u"金牛座", u"金牛"}},
    {KeywordKind::Constellation, 0, u"巨蟹座", {u"巨蟹座", u"巨蟹"}},
    {KeywordKind::Constellation, 0, u"魔羯座", {u"魔羯座", u"魔羯"}},
    {KeywordKind::Constellation, 0, u"牡羊座", {u"牡羊座", u"牡羊"}},
    {KeywordKind::Constellation, 0, u"射手座", {u"射手座", u"射手"}},
    {KeywordKind::Constellation, 0, u"狮子座", {u"狮子座", u"狮子"}},
    {KeywordKind::Constellation, 0, u"双鱼座", {u"双鱼座", u"双鱼"}},
    {KeywordKind::Constellation, 0, u"双子座", {u"双子座", u"双子"}},
    {KeywordKind::Constellation, 0, u"水瓶座", {u"水瓶座", u"水瓶"}},
    {KeywordKind::Constellation, 0, u"天秤座", {u"天枰座", u"天枰"}},
    {KeywordKind::Constellation, 0, u"天蝎座", {u"天蝎座", u"天蝎"}},
};

// The groups after the age (order 39): "未知" and its two narrower forms.
const ListGroup kUnknownGroups[] = {
    {KeywordKind::Unknown, 0, nullptr, {u"未知"}},
    {KeywordKind::UnknownGender, 0, nullptr, {u"未知性别"}},
    {KeywordKind::UnknownMarriage, 0, nullptr, {u"未知婚姻", u"未知婚否"}},
};

// Orders 46-55: the customer categories and the digit each is stored as.
const char16_t *const kCategoryNames[10] = {u"需求方",     u"潜在需求方", u"经销方",     u"潜在经销方", u"供货方",
                                            u"潜在供货方", u"竞争方",     u"潜在竞争方", u"合作方",     u"潜在合作方"};

const QString &empty_date_text() {
    // Keywords that lie inside this text are excluded from the date group and from the
    // birthday-text test. Examples are 12月 or 1899.
    static const QString kText = QStringLiteral("1899年12月30日");
    return kText;
}

// Compares with dates::no_date() through text::nearly_equal, so a value within its tolerance also
// counts as no date.
bool is_date(dates::DateTime v) { return !text::nearly_equal(v, dates::no_date()); }

// A birth date may carry a time of day (an import can store one): a date
// keyword asks for the day.
bool same_day(dates::DateTime a, dates::DateTime b) { return dates::date_to_yyyymmdd(a) == dates::date_to_yyyymmdd(b); }

// Searches a list group table; fills group and counts order on the way.
template <size_t N>
bool find_in(const ListGroup (&groups)[N], const QString &keyword, int &order, KeywordGroup &group) {
    // order is incremented for every group visited, matched or not, and it carries on across
    // tables. After a miss in the leading table it stands at 38, so the unknown groups receive 40
    // to 42.
    for (const ListGroup &g : groups) {
        ++order;
        // All eight slots are checked; a null slot is skipped rather than ending the scan.
        for (const char16_t *k : g.keywords) {
            if (k && keyword == QStringView(k)) {
                group.order = order;
                group.kind = g.kind;
                group.value = g.value;
                group.text = g.text ? QString::fromUtf16(g.text) : QString();
                return true;
            }
        }
    }
    return false;
}

QString date_search_text(dates::DateTime v) {
    const dates::Parts p = dates::split(v);
    // Written without leading zeros and without the time of day. Month 3 and day 5 come out as 3月
    // and 5日, matching the birthday text built in default_group_matches.
    return QStringLiteral("%1年%2月%3日").arg(p.year).arg(p.month).arg(p.day);
}

dates::DateTime birth_date(db::Database &record) { return record.read(kBirthDate).toDouble(); }
int int_field(db::Database &record, int f) { return record.read(f).toInt(); }

// Only ASCII A-Z is folded to lower case. Full-width letters and all other characters stay as they
// are.
inline char16_t fold(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool default_group_matches(db::Database &record, const KeywordGroup &g, const QString &keyword, SearchScope scope) {
    // The birthday-text test and the age test apply under different scopes; when neither applies,
    // only the generic match remains.
    const bool text_on = g.birthday_text_on && scope_is(scope, {S::All, S::Personal, S::Interpersonal, S::Customers});
    const bool age_on = scope_is(scope, {S::All, S::General, S::Interpersonal, S::Customers});
    if (!text_on && !age_on)
        return false;
    const dates::Parts birth = dates::split(birth_date(record));
    if (text_on
        && contains_keyword(QString::number(birth.year) + u'年' + QString::number(birth.month) + u'月'
                                + QString::number(birth.day) + u'日',
                            keyword))
        return true;
    // The age is a substring test on this_year minus the birth year, and it ignores whether the
    // birthday has passed yet. An age of 44 matches the keywords 4 and 44.
    return age_on && contains_keyword(QString::number(g.this_year - birth.year), keyword);
}

// The group's own tests (not the generic match).
bool group_matches(db::Database &record, const KeywordGroup &g, SearchScope scope) {
    // Every case first checks that its scope covers the field it reads. Outside that scope the
    // group test fails, and only the generic match can still find the record.
    switch (g.kind) {
    case KeywordKind::Default: return false;
    case KeywordKind::Star:
        return scope_is(scope, {S::All, S::General, S::Interpersonal}) && int_field(record, kStarLevel) == g.value;
    case KeywordKind::Gender:
        return scope_is(scope, {S::All, S::General, S::Personal}) && int_field(record, kGender) == g.value;
    case KeywordKind::Marriage: return scope_is(scope, {S::All, S::General}) && int_field(record, kMarriage) == g.value;
    case KeywordKind::OccupationType:
        return scope_is(scope, {S::All, S::Occupation}) && int_field(record, kOccupationType) == g.value;
    case KeywordKind::Zodiac: {
        if (!scope_is(scope, {S::All, S::Personal}))
            return false;
        // An unknown birth date has no animal.
        const dates::DateTime birth = birth_date(record);
        return !dates::is_unknown_date(birth) && relations::zodiac_of_date(birth) == g.text;
    }
    case KeywordKind::Constellation:
        return scope_is(scope, {S::All, S::Personal}) && relations::constellation_of_date(birth_date(record)) == g.text;
    case KeywordKind::Age:
        // number is a double parsed from the keyword, so the whole-year difference is compared
        // through text::nearly_equal.
        return scope_is(scope, {S::All, S::General})
               && text::nearly_equal(g.this_year - dates::split(birth_date(record)).year, g.number);
    case KeywordKind::Unknown:
        // An unknown gender counts under All, General and Personal. An unknown marriage or birth
        // date counts only under All and General.
        if (scope_is(scope, {S::All, S::General, S::Personal}) && int_field(record, kGender) == 0)
            return true;
        return scope_is(scope, {S::All, S::General})
               && (int_field(record, kMarriage) == 0 || dates::is_unknown_date(birth_date(record)));
    case KeywordKind::UnknownGender:
        return scope_is(scope, {S::All, S::General, S::Personal}) && int_field(record, kGender) == 0;
    case KeywordKind::UnknownMarriage:
        return scope_is(scope, {S::All, S::General}) && int_field(record, kMarriage) == 0;
    case KeywordKind::Date: return scope_is(scope, {S::All, S::Personal}) && same_day(birth_date(record), g.date);
    case KeywordKind::Lunar:
        // This is a substring test on the lunar text. For example, 农历1月 leaves the text 1月, which
        // also occurs inside 11月.
        return scope_is(scope, {S::All, S::Personal})
               && contains_keyword(lunar_birthday_text(birth_date(record)), g.text);
    case KeywordKind::Gregorian:
        // date_valid is false when the rest after the prefix gives no usable date. Such a keyword
        // then never matches here, although the generic match may still find it.
        return scope_is(scope, {S::All, S::Personal}) && g.date_valid && same_day(birth_date(record), g.date);
    case KeywordKind::CustomerCategory:
        // Read as the customer page reads it: full-width digits count.
        return scope_is(scope, {S::All, S::Customers})
               && customers::has_customer_category(record.read(kCustomerCategories).toString(), g.value);
    }
    return false;
}

// The fields a run reads besides those of its scope.
QList<int> run_fields(SearchScope scope) {
    // Adds every field that the group tests read, so that load_columns covers them. A field may
    // appear twice when the scope already includes it.
    QList<int> fields = scope_fields(scope);
    fields << kName << kGender << kBirthDate << kMarriage << kOccupationType << kLabel << kStarLevel
           << kCustomerCategories;
    return fields;
}

// Declared ahead so that classify_keyword, which sits outside the anonymous namespace, can call it
// before its definition below.
KeywordGroup special_group(const QString &keyword);

} // namespace

bool scope_searches_field(SearchScope scope, int field) {
    // A field outside every range gives false, for example 70 under All.
    for (const Range &r : scope_ranges(scope))
        if (field >= r.from && field <= r.to)
            return true;
    return false;
}

QList<int> scope_fields(SearchScope scope) {
    QList<int> fields;
    // The result is ascending because each scope's ranges are listed in ascending order. Materials
    // gives 56, 57, 58 and 59.
    for (const Range &r : scope_ranges(scope))
        for (int f = r.from; f <= r.to; ++f)
            fields.append(f);
    return fields;
}

QString prepare_keyword(const QString &typed) { return text::remove_blanks(typed); }

KeywordGroup classify_keyword(const QString &keyword) {
    KeywordGroup group = special_group(keyword);
    // this_year is set for every group, but only the Age test and the default group read it.
    group.this_year = dates::split(clock::now()).year;
    if (group.kind == KeywordKind::Default)
        group.birthday_text_on = text::gb_length(keyword) >= 4 && !contains_keyword(empty_date_text(), keyword);
    return group;
}

namespace {

// The first special group that recognises the keyword; the default group when none does.
KeywordGroup special_group(const QString &keyword) {
    KeywordGroup group;
    // order runs through every stage, so a match's order equals its rank in the comparison. The
    // ranks are 1-38 for the leading groups, 39 for age, 40-42 for unknown, 43 for date, 44-45 for
    // lunar and Gregorian, and 46-55 for categories.
    int order = 0;
    if (find_in(kLeadingGroups, keyword, order, group))
        return group;
    // 39: a number of years.
    ++order;
    // Needs at least three GB bytes ending in 岁. For example, 30岁 gives 30, while 岁 alone is too
    // short.
    if (text::gb_length(keyword) >= 3 && keyword.endsWith(u'岁')) {
        const double years = text::text_to_number(keyword.chopped(1));
        // The small positive threshold rejects zero and negative numbers of years.
        if (years > 1e-7) {
            group.order = order;
            group.kind = KeywordKind::Age;
            group.number = years;
            return group;
        }
    }
    if (find_in(kUnknownGroups, keyword, order, group))
        return group;
    // 43: a date, unless the keyword lies inside the text of the empty date.
    ++order;
    const dates::DateTime date = dates::text_to_date(keyword);
    // Any text that text_to_date accepts counts as a date, unless it is a fragment of the empty
    // date's text.
    if (is_date(date) && !contains_keyword(empty_date_text(), keyword)) {
        group.order = order;
        group.kind = KeywordKind::Date;
        group.date = date;
        return group;
    }
    // 44, 45: a lunar or a Gregorian birthday after its prefix.
    for (auto [kind, prefixes] : {std::pair{KeywordKind::Lunar, std::pair{u"农历", u"阴历"}},
                                  std::pair{KeywordKind::Gregorian, std::pair{u"公历", u"阳历"}}}) {
        // order is advanced before each prefix test, which gives 44 to lunar and 45 to Gregorian.
        // Every prefix is two characters long, hence mid(2).
        ++order;
        if (keyword.startsWith(QStringView(prefixes.first)) || keyword.startsWith(QStringView(prefixes.second))) {
            group.order = order;
            group.kind = kind;
            group.text = keyword.mid(2);
            if (kind == KeywordKind::Gregorian) {
                group.date = dates::text_to_date(group.text);
                // Neither no date nor the empty day, whatever time the rest gives.
                group.date_valid = !dates::is_unknown_date(group.date);
            }
            return group;
        }
    }
    for (int digit = 0; digit < 10; ++digit) {
        ++order;
        // The digit is the category's index in kCategoryNames. Its text is what
        // has_customer_category looks for.
        if (keyword == QStringView(kCategoryNames[digit])) {
            group.order = order;
            group.kind = KeywordKind::CustomerCategory;
            group.value = digit;
            group.text = QString::number(digit);
            return group;
        }
    }
    // A fresh group with order 0, because find_in writes to the group only when it matches.
    return KeywordGroup{};
}

} // namespace

QString field_search_text(db::Database &record, int field) {
    // Field numbers are 1-based; numbers outside the field table give the empty text.
    if (field < 1 || field > record.fields().size())
        return QString();
    const QVariant v = record.read(field);
    // The text form follows the field's declared type, not the type the variant happens to hold.
    switch (record.fields()[field - 1].type) {
    case db::FieldType::Text:
    case db::FieldType::Memo: return v.toString();
    case db::FieldType::Integer: return QString::number(v.toLongLong());
    case db::FieldType::Logical: return v.toBool() ? QStringLiteral("真") : QStringLiteral("假");
    case db::FieldType::DateTime: return date_search_text(v.toDouble());
    case db::FieldType::Real: return text::number_text(v.toDouble());
    case db::FieldType::Bytes: return QString();
    }
    return QString();
}

bool contains_keyword(const QString &text, const QString &keyword) {
    const qsizetype n = text.size(), m = keyword.size();
    // The empty keyword matches at once, even in the empty text.
    if (m == 0)
        return true;
    const char16_t *t = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *k = reinterpret_cast<const char16_t *>(keyword.utf16());
    const char16_t first = fold(k[0]);
    // When the keyword starts with an ASCII letter, every start position is tested, because
    // indexOf would miss the other case. Otherwise indexOf jumps ahead.
    const bool first_is_letter = first >= u'a' && first <= u'z';
    for (qsizetype i = 0; i + m <= n; ++i) {
        if (!first_is_letter) {
            // Jump to the next place of the first character (a fast scan).
            const qsizetype at = QStringView(t + i, n - m + 1 - i).indexOf(QChar(first));
            if (at < 0)
                return false;
            i += at;
        }
        if (fold(t[i]) != first)
            continue;
        // Never inside a surrogate pair, at either end.
        if (i > 0 && QChar::isLowSurrogate(t[i]) && QChar::isHighSurrogate(t[i - 1]))
            continue;
        if (i + m < n && QChar::isHighSurrogate(t[i + m - 1]) && QChar::isLowSurrogate(t[i + m]))
            continue;
        qsizetype j = 1;
        // t[i + j] stays in range because i + m <= n.
        while (j < m && fold(t[i + j]) == fold(k[j]))
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

QString lunar_birthday_text(dates::DateTime birth_date) {
    // Empty for an unknown birth date or when lunar_date gives no valid date. A leap month carries
    // no mark, so it reads like the plain month.
    if (dates::is_unknown_date(birth_date))
        return QString();
    const dates::Parts p = dates::split(birth_date);
    const lunar::LunarDate l = lunar::lunar_date(p.year, p.month, p.day);
    if (!l.valid())
        return QString();
    return QStringLiteral("%1年%2月%3日").arg(l.year).arg(l.month).arg(l.day);
}

bool fields_match_keyword(db::Database &record, const QString &keyword, SearchScope scope) {
    const QList<db::FieldDef> &fields = record.fields();
    for (const Range &r : scope_ranges(scope)) {
        // Each range stops at the record's field count, so a shorter field table is read only as
        // far as it goes.
        for (int f = r.from; f <= r.to && f <= fields.size(); ++f) {
            const db::FieldType type = fields[f - 1].type;
            if (type == db::FieldType::Text || type == db::FieldType::Memo) {
                // Texts are matched where they lie, without a copy.
                const QVariant v = record.read(f);
                // A QString value is read in place through constData; any other type goes through
                // toString.
                if (v.metaType().id() == QMetaType::QString
                        ? contains_keyword(*static_cast<const QString *>(v.constData()), keyword)
                        : contains_keyword(v.toString(), keyword))
                    return true;
            } else if (contains_keyword(field_search_text(record, f), keyword)) {
                return true;
            }
        }
    }
    return false;
}

bool record_matches_keyword(db::Database &record, const KeywordGroup &group, const QString &keyword,
                            SearchScope scope) {
    // The group test runs first, and its failure always falls through to the generic match. A
    // special keyword such as 男 can therefore still be found as plain text in a field of the
    // scope.
    if (group.kind == KeywordKind::Default ? default_group_matches(record, group, keyword, scope)
                                           : group_matches(record, group, scope))
        return true;
    return fields_match_keyword(record, keyword, scope);
}

QList<SearchHit> search_library(db::Engine &engine, const QString &keyword, SearchScope scope) {
    QList<SearchHit> hits;
    db::Database *db = people::open_library_db(engine);
    if (!db || db->fields().size() < kLastField)
        return hits;
    // Only these columns are loaded before the scan; the records are then visited with go_to.
    db->load_columns(run_fields(scope));
    const KeywordGroup group = classify_keyword(keyword);
    // One pass in file order: the first record at each position (for the
    // paths) and the first person record at each position (the one tested).
    struct Node {
        int record;
        int parent;
    };
    QHash<int, Node> first_at;
    QMap<int, int> person_at;
    const int count = db->record_count();
    first_at.reserve(count);
    // Record numbers start at 1. A failed go_to ends the scan early, keeping what was read so far.
    for (int r = 1; r <= count; ++r) {
        if (!db->go_to(r))
            break;
        const int position = int_field(*db, kPosition);
        // The first record at a position is kept for the path, whether it is a person or not.
        if (!first_at.contains(position))
            first_at.insert(position, {r, int_field(*db, kParent)});
        // Negative positions are never tested. QMap keeps the positions ascending, and that gives
        // the order of the hits.
        if (position >= 0 && people::is_person_image(int_field(*db, kImage)) && !person_at.contains(position))
            person_at.insert(position, r);
    }
    for (auto it = person_at.cbegin(); it != person_at.cend(); ++it) {
        db->go_to(it.value());
        if (!record_matches_keyword(*db, group, keyword, scope))
            continue;
        SearchHit hit;
        hit.position = it.key();
        hit.number = int_field(*db, kNumber);
        hit.label = db->read(kLabel).toString();
        hit.name = db->read(kName).toString();
        hit.gender = int_field(*db, kGender);
        // The path as tree_item_path builds it, from the positions' first records.
        QStringList labels;
        int position = hit.position;
        // steps limits the walk to record count links, so a loop of parents ends. A parent
        // position with no record cuts the path short there, and -1 ends it at the top.
        for (int steps = count; position != -1 && steps > 0; --steps) {
            const auto node = first_at.constFind(position);
            if (node == first_at.cend())
                break;
            db->go_to(node->record);
            labels.prepend(db->read(kLabel).toString());
            position = node->parent;
        }
        // Labels were prepended, so the top of the tree comes first, as in A\B\person.
        hit.path = labels.join(u'\\');
        hits.append(hit);
    }
    return hits;
}

int locate_search_hit(db::Engine &engine, const SearchHit &hit) {
    db::Database *db = people::open_library_db(engine);
    if (!db || db->fields().size() < kLastField)
        return -1;
    int found = -1;
    // The scan stops at the first go_to that fails.
    for (int r = 1; r <= db->record_count() && db->go_to(r); ++r) {
        if (!people::is_person_image(int_field(*db, kImage)) || int_field(*db, kNumber) != hit.number
            || db->read(kLabel).toString() != hit.label)
            continue;
        const int position = int_field(*db, kPosition);
        // The hit's own position is returned at once. Otherwise the smallest non-negative position
        // holding a matching person is kept.
        if (position == hit.position)
            return position;
        if (position >= 0 && (found < 0 || position < found))
            found = position;
    }
    return found;
}

} // namespace nexalia::search

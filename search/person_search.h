// The keyword search over the persons of the open library: the scopes and
// their field sets, the special keyword groups, the text forms of a field,
// the literal match and the run over "人际库". No widgets.
#pragma once

#include "db/record_db.h"
#include "platform/dates.h"

#include <QList>
#include <QString>

namespace nexalia::search {

// The search range, in the order of the page's radio buttons.
enum class SearchScope { All, General, Personal, Occupation, Materials, Interpersonal, Customers };
inline constexpr int kScopeCount = 7;

// Whether the generic match reads field f (1-based person field number)
// under the scope. Fields 64 to 75 (the photo and the tree fields) never.
bool scope_searches_field(SearchScope scope, int field);
// The field numbers of a scope in ascending order.
QList<int> scope_fields(SearchScope scope);

// The typed text without ASCII and ideographic spaces; nothing else changes.
QString prepare_keyword(const QString &typed);

// The groups of special keywords, in the order the keyword is compared with them.
enum class KeywordKind {
    Default,          // no special keyword: birthday text, age text, generic match
    Star,             // 星级 = value
    Gender,           // 性别 = value
    Marriage,         // 婚姻 = value
    OccupationType,   // 职业类型 = value
    Zodiac,           // the animal of the birthday = text
    Constellation,    // the constellation of the birthday = text
    Age,              // year of today - year of the birthday = number
    Unknown,          // "未知": gender, marriage or birthday not recorded
    UnknownGender,    // 性别 = 0
    UnknownMarriage,  // 婚姻 = 0
    Date,             // 出生日 = date
    Lunar,            // the lunar birthday text contains text
    Gregorian,        // 出生日 = date, when date is a real date
    CustomerCategory, // 客户类别 contains the digit text
};

struct KeywordGroup {
    int order = 0; // 1..55 in the order of comparison, 0 for the default group
    KeywordKind kind = KeywordKind::Default;
    int value = 0;
    double number = 0;
    QString text;
    dates::DateTime date = dates::kEmptyDate;
    bool date_valid = false; // Gregorian: the rest is a date other than the empty one
    // Default group: the birthday-text test may hold (the keyword has 4 bytes
    // or more and does not lie inside "1899年12月30日").
    bool birthday_text_on = false;
    int this_year = 0; // the year of today (from the clock) when the keyword was classified
};

// The group a prepared keyword belongs to: the first special group that
// recognises it, else the default group.
KeywordGroup classify_keyword(const QString &keyword);

// The text form of field f (1-based) of the current record: texts and memos
// as stored, integers in decimal, logicals "真" / "假", a date as "Y年M月D日"
// without the time of day; byte sets give the empty text.
QString field_search_text(db::Database &record, int field);

// Whether keyword occurs in text as it stands: only ASCII A-Z and a-z are
// taken as equal; every other character must be the same. A match starts at
// a whole character. The empty keyword occurs in every text.
bool contains_keyword(const QString &text, const QString &keyword);

// The lunar birthday text "Y年M月D日" (no leap mark); empty when the day has no lunar date.
QString lunar_birthday_text(dates::DateTime birth_date);

// The generic match: a field of the scope whose text form contains the keyword.
bool fields_match_keyword(db::Database &record, const QString &keyword, SearchScope scope);
// The tests of the keyword's group on the current record, in their order,
// then the generic match. "Today" comes from the clock.
bool record_matches_keyword(db::Database &record, const KeywordGroup &group, const QString &keyword, SearchScope scope);

// One listed person.
struct SearchHit {
    int position = 0; // 项目索引
    int number = 0;   // 项目编号
    QString label;    // 项目名称
    QString name;     // 姓名
    int gender = 0;   // 性别
    QString path;     // the labels from the top of the tree down to the person, joined by "\"

    bool operator==(const SearchHit &) const = default;
};

// Every person of "人际库" that the keyword (prepared) finds under the scope,
// in ascending tree position, one hit per position: the first person record
// at that position. Groups are never listed. Makes "人际库" current; an empty
// list when no library is open.
QList<SearchHit> search_library(db::Engine &engine, const QString &keyword, SearchScope scope);

// Where the person of a hit stands now: its own position when a person
// record there has the hit's 项目编号 and 项目名称, else the first position
// holding such a person; -1 when there is none.
int locate_search_hit(db::Engine &engine, const SearchHit &hit);

} // namespace nexalia::search

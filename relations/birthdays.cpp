/*
 * Works out the calendar facts shown for a birth date and the list of coming birthdays. The zodiac
 * compares a date with that year's 立春 moment from the lunar calendar, cached per thread. The lunar
 * label and panel texts go through lunar_of, which takes the date's day and asks for its lunar
 * date. Ages use calendar years only, with today taken from the clock. build_birthday_reminders
 * filters, sorts and de-duplicates records, then checks each one against the next few days, in the
 * solar or lunar calendar the record chose.
 */
#include "relations/birthdays.h"

#include "platform/clock.h"
#include "platform/lunar_calendar.h"
#include "platform/solar_terms.h"
#include "platform/text.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <array>
#include <tuple>

namespace nexalia::relations {
namespace {

// Calendar fields of a date-time, comparable in time order.
auto moment_key(dates::DateTime v) {
    // Tuples compare member by member, so the year decides first and the second last. A date and
    // the 立春 moment are ordered by their calendar parts alone.
    const dates::Parts p = dates::split(v);
    return std::make_tuple(p.year, p.month, p.day, p.hour, p.minute, p.second);
}

dates::DateTime cached_start_of_spring(int year) {
    // Each thread keeps its own cache, so no locking is needed. A year is computed once per thread
    // and then kept.
    thread_local QHash<int, dates::DateTime> cache;
    auto it = cache.constFind(year);
    if (it != cache.constEnd())
        return *it;
    const dates::DateTime moment = lunar::start_of_spring(year);
    cache.insert(year, moment);
    return moment;
}

lunar::LunarDate lunar_of(dates::DateTime v) {
    const dates::Parts p = dates::split(v);
    return lunar::lunar_date(p.year, p.month, p.day);
}

// C++ % keeps the sign of a, so -1 % 12 is -1. Adding n and taking % again gives 11, which the
// zodiac index needs for years before 1984.
int floor_mod(int a, int n) { return ((a % n) + n) % n; }

} // namespace

QString zodiac_of_date(dates::DateTime date) {
    static const std::array<const char16_t *, 12> kAnimals = {u"鼠", u"牛", u"虎", u"兔", u"龙", u"蛇",
                                                              u"马", u"羊", u"猴", u"鸡", u"狗", u"猪"};
    const int year = dates::split(date).year;
    int cycle_year = year;
    // A date before that year's 立春 moment still belongs to the previous animal year. Example: a
    // date in January 1984 counts as 1983; 1983 − 1984 = −1, floor_mod gives 11, which is 猪.
    if (moment_key(date) < moment_key(cached_start_of_spring(year)))
        --cycle_year;
    // 1984 is a 甲子 year, the year of the rat.
    return QString::fromUtf16(kAnimals[floor_mod(cycle_year - 1984, 12)]);
}

QString constellation_of_date(dates::DateTime date) {
    struct Range {
        const char16_t *text;
        int from, to;
    }; // month * 100 + day
    static const Range kRanges[] = {
        {u"水瓶座", 120, 218},  {u"双鱼座", 219, 320},   {u"牡羊座", 321, 420},   {u"金牛座", 421, 520},
        {u"双子座", 521, 621},  {u"巨蟹座", 622, 722},   {u"狮子座", 723, 822},   {u"处女座", 823, 922},
        {u"天秤座", 923, 1022}, {u"天蝎座", 1023, 1121}, {u"射手座", 1122, 1221},
    };
    const dates::Parts p = dates::split(date);
    // Example: 21 March gives 321, which falls in 牡羊座's range 321..420. Only 魔羯座 wraps over the
    // year end, so it is checked after the table.
    const int md = p.month * 100 + p.day;
    for (const Range &r : kRanges) {
        if (md >= r.from && md <= r.to)
            return QString::fromUtf16(r.text);
    }
    // 魔羯座 runs from 22 December over the year end to 19 January.
    if (md >= 1222 || md <= 119)
        return QStringLiteral("魔羯座");
    return QString();
}

QString lunar_date_label(dates::DateTime date) {
    const lunar::LunarDate l = lunar_of(date);
    if (!l.valid()) // there is no year 0: the unknown date and days outside the calendar show nothing
        return QString();
    return QStringLiteral("农历 %1年%2月%3日").arg(l.year).arg(l.month).arg(l.day);
}

BirthdayCalendarTexts birthday_calendar_texts(bool show_lunar, dates::DateTime birth_date) {
    BirthdayCalendarTexts t;
    if (dates::is_unknown_date(birth_date)) {
        t.calendar_caption = QStringLiteral("未知");
        return t;
    }
    t.known = true;
    int year, month, day;
    if (show_lunar) {
        t.calendar_caption = QStringLiteral("农历");
        const lunar::LunarDate l = lunar_of(birth_date);
        year = l.year, month = l.month, day = l.day;
    } else {
        t.calendar_caption = QStringLiteral("公历");
        const dates::Parts p = dates::split(birth_date);
        year = p.year, month = p.month, day = p.day;
    }
    // lunar_of gives month 0 for a day it cannot map. known stays true, but the three texts stay
    // empty.
    if (month == 0) // a day outside the lunar calendar has no parts to show
        return t;
    t.year_text = QString::number(year) + QStringLiteral("年");
    t.month_text = QString::number(month) + QStringLiteral("月");
    t.day_text = QString::number(day) + QStringLiteral("日");
    return t;
}

int age_in_years(dates::DateTime birth_date) {
    return dates::split(clock::today()).year - dates::split(birth_date).year;
}

dates::DateTime add_years(dates::DateTime date, int years) {
    const dates::Parts p = dates::split(date);
    const int year = p.year + years;
    int day = p.day;
    // Example: 2000-02-29 plus 1 year gives 2001-02-28; plus 4 years keeps 2004-02-29.
    if (p.month == 2 && day == 29 && !QDate::isLeapYear(year))
        day = 28;
    return dates::from_ymd_hms(year, p.month, day, p.hour, p.minute, p.second);
}

dates::DateTime birth_date_for_age(dates::DateTime birth_date, const QString &age_text) {
    const double age = text::text_to_number(age_text);
    // The cast truncates toward zero. Example: born 1990 with today in 2024, age text "30" gives
    // 34 − 30 = 4, so 1994; "35" gives −1, so 1989.
    const int d = int(age_in_years(birth_date) - age);
    return add_years(birth_date, d);
}

bool age_is_unknown(dates::DateTime birth_date) {
    return dates::is_unknown_date(birth_date)
           || dates::date_to_yyyymmdd(birth_date) == dates::date_to_yyyymmdd(clock::today());
}

QList<BirthdayReminderRow> build_birthday_reminders(const QList<BirthdayPerson> &records, dates::DateTime today) {
    constexpr int kDays = 5;
    static const char16_t *const kDayWords[kDays] = {u"今日", u"明日", u"后日", u"再过四天", u"再过五天"};

    const int today_key = dates::date_to_yyyymmdd(today);
    dates::Parts day_parts[kDays];
    lunar::LunarDate day_lunar[kDays];
    for (int k = 0; k < kDays; ++k) {
        // The five days' solar parts and lunar dates are worked out once here and shared by every
        // record in the loop below.
        day_parts[k] = dates::split(today + k);
        day_lunar[k] = lunar_of(today + k);
    }

    QList<const BirthdayPerson *> candidates;
    for (const BirthdayPerson &r : records) {
        // Kept are starred records with exact birthdays, person images 0 or 2, a known date, and a
        // birth date other than today's full date.
        if (r.star_level > 0 && r.exact && (r.image_index == 0 || r.image_index == 2)
            && !dates::is_unknown_date(r.birth_date) && dates::date_to_yyyymmdd(r.birth_date) != today_key)
            candidates.append(&r);
    }
    // stable_sort keeps the input order among equal item numbers, so the duplicate skip below
    // keeps the first such record.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const BirthdayPerson *a, const BirthdayPerson *b) { return a->item_number < b->item_number; });

    // groups[star level 1..3][offset]
    QList<BirthdayReminderRow> groups[4][kDays];
    const BirthdayPerson *previous = nullptr;
    for (const BirthdayPerson *r : candidates) {
        if (previous && previous->item_number == r->item_number)
            continue;
        previous = r;
        const int star = std::min(r->star_level, 3);
        // Star 3 looks 5 days ahead (today through 再过五天), star 2 looks three days and star 1 two;
        // levels above 3 count as 3.
        const int look_ahead = star == 3 ? 5 : star == 2 ? 3 : 2;
        const dates::Parts birth = dates::split(r->birth_date);
        const lunar::LunarDate birth_lunar = r->show_lunar ? lunar_of(r->birth_date) : lunar::LunarDate();
        for (int k = 0; k < look_ahead; ++k) {
            int age;
            if (r->show_lunar) {
                if (!lunar::same_lunar_month_day(birth_lunar, day_lunar[k]))
                    continue;
                age = day_lunar[k].year - birth_lunar.year;
            } else {
                if (birth.month != day_parts[k].month || birth.day != day_parts[k].day)
                    continue;
                age = day_parts[k].year - birth.year;
            }
            // Example: a solar birth on 1990-02-04 with today 2024-02-03 matches at k = 1 and
            // reads 明日34岁公历生日.
            const QString text = QString::fromUtf16(kDayWords[k]) + QString::number(age)
                                 + (r->show_lunar ? QStringLiteral("岁农历生日") : QStringLiteral("岁公历生日"));
            groups[star][k].append({r->name, r->gender, r->star_level, r->item_number, text});
            // Only the earliest matching day is listed, so each person gives at most one row.
            break;
        }
    }

    QList<BirthdayReminderRow> rows;
    // Rows run by day first, then star level 3 down to 1 within a day, each group in item-number
    // order.
    for (int k = 0; k < kDays; ++k) {
        for (int star = 3; star >= 1; --star)
            rows += groups[star][k];
    }
    return rows;
}

} // namespace nexalia::relations

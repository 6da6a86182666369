#include "platform/lunar_calendar.h"

#include <QDate>
#include <QHash>

#include <memory>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>

namespace nexalia::lunar {
namespace {

constexpr int kChinaOffsetMs = 8 * 3600 * 1000;
// ICU counts Chinese extended years from 2637 BCE.
constexpr int kExtendedYearOffset = 2637;

// One Chinese calendar per thread, fixed to UTC+8 so that the machine's time
// zone never moves a day.
icu::Calendar *chinese_calendar()
{
    thread_local std::unique_ptr<icu::Calendar> calendar = [] {
        UErrorCode status = U_ZERO_ERROR;
        auto *zone = new icu::SimpleTimeZone(kChinaOffsetMs, icu::UnicodeString(u"UTC+8"));
        std::unique_ptr<icu::Calendar> c(
            icu::Calendar::createInstance(zone, icu::Locale("zh_CN@calendar=chinese"), status));
        if (U_FAILURE(status))
            c.reset();
        return c;
    }();
    return calendar.get();
}

// Months in which ICU's Chinese calendar puts a new moon or a principal term
// that lies near midnight on the wrong day (its moon and sun positions are
// accurate to minutes, and it keeps UTC+8 before 1929 too), so that a month
// starts a day early or late or the leap month moves. These months follow
// the mainland rule over the new moons and terms of a full ephemeris: days in
// Beijing mean time (UTC+7:45:40) before 1929 and in UTC+8 from 1929 on
// (tests/fixtures/lunar/make_month_starts.py). From, to (Gregorian,
// inclusive), lunar year, month, leap.
struct MonthOverride {
    int from[3], to[3];
    int year, month;
    bool leap;
};
constexpr MonthOverride kOverrides[] = {
    {{1906, 3, 25}, {1906, 4, 22}, 1906, 3, false},  // new moon 1906-04-23 23:52 mean time
    {{1906, 4, 23}, {1906, 5, 22}, 1906, 4, false},
    {{1917, 2, 22}, {1917, 3, 22}, 1917, 2, false},
    {{1917, 3, 23}, {1917, 4, 20}, 1917, 2, true},
    {{1917, 4, 21}, {1917, 5, 20}, 1917, 3, false},
    {{1922, 5, 27}, {1922, 6, 24}, 1922, 5, false},
    {{1922, 6, 25}, {1922, 7, 23}, 1922, 5, true},
    {{1922, 7, 24}, {1922, 8, 22}, 1922, 6, false},
    {{1933, 6, 23}, {1933, 7, 22}, 1933, 5, true},  // new moon 1933-07-23 00:03
    {{1933, 7, 23}, {1933, 8, 20}, 1933, 6, false},
    {{1954, 1, 5}, {1954, 2, 2}, 1953, 12, false},
    {{1954, 2, 3}, {1954, 3, 4}, 1954, 1, false},
    {{1955, 1, 24}, {1955, 2, 21}, 1955, 1, false},
    {{1955, 2, 22}, {1955, 3, 23}, 1955, 2, false},
    {{1978, 8, 4}, {1978, 9, 2}, 1978, 7, false},  // new moon 1978-09-03 00:09
    {{1978, 9, 3}, {1978, 10, 1}, 1978, 8, false},
    {{1987, 6, 26}, {1987, 7, 25}, 1987, 6, false},
    {{1987, 7, 26}, {1987, 8, 23}, 1987, 6, true},
    {{1987, 8, 24}, {1987, 9, 22}, 1987, 7, false},
    {{1998, 12, 19}, {1999, 1, 16}, 1998, 11, false},
    {{1999, 1, 17}, {1999, 2, 15}, 1998, 12, false},
    {{2012, 7, 19}, {2012, 8, 16}, 2012, 6, false},
    {{2012, 8, 17}, {2012, 9, 15}, 2012, 7, false},
    {{2018, 10, 9}, {2018, 11, 7}, 2018, 9, false},
    {{2018, 11, 8}, {2018, 12, 6}, 2018, 10, false},
    {{2027, 1, 8}, {2027, 2, 5}, 2026, 12, false},
    {{2027, 2, 6}, {2027, 3, 7}, 2027, 1, false},
    {{2030, 1, 4}, {2030, 2, 2}, 2029, 12, false},
    {{2030, 2, 3}, {2030, 3, 3}, 2030, 1, false},
    {{2057, 8, 30}, {2057, 9, 27}, 2057, 8, false},
    {{2057, 9, 28}, {2057, 10, 27}, 2057, 9, false},
    {{2070, 2, 11}, {2070, 3, 11}, 2070, 1, false},
    {{2070, 3, 12}, {2070, 4, 10}, 2070, 2, false},
};

bool overridden(const QDate &date, LunarDate &result)
{
    for (const MonthOverride &o : kOverrides) {
        const QDate from(o.from[0], o.from[1], o.from[2]);
        const QDate to(o.to[0], o.to[1], o.to[2]);
        if (date >= from && date <= to) {
            result = {o.year, o.month, int(from.daysTo(date)) + 1, o.leap};
            return true;
        }
    }
    return false;
}

LunarDate compute(const QDate &date)
{
    LunarDate result;
    if (overridden(date, result))
        return result;
    icu::Calendar *calendar = chinese_calendar();
    if (!calendar)
        return result;
    // Noon in China of that day.
    const qint64 days_since_epoch = QDate(1970, 1, 1).daysTo(date);
    const UDate moment = double(days_since_epoch) * 86400000.0 + 12.0 * 3600000.0 - kChinaOffsetMs;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(moment, status);
    const int extended_year = calendar->get(UCAL_EXTENDED_YEAR, status);
    const int month = calendar->get(UCAL_MONTH, status);
    const int day = calendar->get(UCAL_DATE, status);
    const int leap = calendar->get(UCAL_IS_LEAP_MONTH, status);
    if (U_FAILURE(status))
        return result;
    result.year = extended_year - kExtendedYearOffset;
    result.month = month + 1;
    result.day = day;
    result.leap = leap != 0;
    return result;
}

} // namespace

LunarDate lunar_date(int year, int month, int day)
{
    if (year < kFirstYear || year > kLastYear)
        return {};
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    thread_local QHash<qint64, LunarDate> cache;
    const qint64 key = date.toJulianDay();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const LunarDate result = compute(date);
    cache.insert(key, result);
    return result;
}

bool same_lunar_month_day(const LunarDate &a, const LunarDate &b)
{
    return a.valid() && b.valid() && a.month == b.month && a.day == b.day;
}

} // namespace nexalia::lunar

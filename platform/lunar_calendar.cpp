/*
 * Converts Gregorian days from 1900 to 2100 into Chinese lunar dates. lunar_date first looks the
 * day up in a table of lunar years, each row giving the first day, the leap month's position and
 * which months are long. Days outside the table go to compute, and lunar_date caches those results
 * per thread by Julian day. compute checks a list of corrected months first; otherwise it asks a
 * per-thread ICU Chinese calendar, fixed to UTC+8, for the date at noon China time. Any failure
 * gives the all-zero LunarDate, which valid() reports as false.
 */
#include "platform/lunar_calendar.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <vector>

namespace nexalia::lunar {
namespace {

// Eight hours in milliseconds, 28,800,000, which still fits in an int; it is used both for the ICU
// zone and to place noon in compute.
constexpr int kChinaOffsetMs = 8 * 3600 * 1000;
// ICU counts Chinese extended years from 2637 BCE.
constexpr int kExtendedYearOffset = 2637;

// One Chinese calendar per thread, fixed to UTC+8 so that the machine's time
// zone never moves a day.
icu::Calendar *chinese_calendar() {
    // setTime and get change the calendar's state, so each thread keeps its own instance. The
    // lambda runs once per thread; if ICU fails then, the pointer stays null for that thread and
    // compute returns an empty date.
    thread_local std::unique_ptr<icu::Calendar> calendar = [] {
        UErrorCode status = U_ZERO_ERROR;
        // The pointer overload of createInstance adopts the zone, so it is not deleted here.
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
    // Year, month and day of the first and last Gregorian day of the corrected month.
    int from[3], to[3];
    // Lunar year and month number given to every day in the range; with leap set, the month is the
    // leap month after that number.
    int year, month;
    bool leap;
};
constexpr MonthOverride kOverrides[] = {
    {{1906, 3, 25}, {1906, 4, 22}, 1906, 3, false}, // new moon 1906-04-23 23:52 mean time
    {{1906, 4, 23}, {1906, 5, 22}, 1906, 4, false},
    {{1917, 2, 22}, {1917, 3, 22}, 1917, 2, false},
    {{1917, 3, 23}, {1917, 4, 20}, 1917, 2, true},
    {{1917, 4, 21}, {1917, 5, 20}, 1917, 3, false},
    {{1922, 5, 27}, {1922, 6, 24}, 1922, 5, false},
    {{1922, 6, 25}, {1922, 7, 23}, 1922, 5, true},
    {{1922, 7, 24}, {1922, 8, 22}, 1922, 6, false},
    {{1933, 6, 23}, {1933, 7, 22}, 1933, 5, true}, // new moon 1933-07-23 00:03
    {{1933, 7, 23}, {1933, 8, 20}, 1933, 6, false},
    {{1954, 1, 5}, {1954, 2, 2}, 1953, 12, false},
    {{1954, 2, 3}, {1954, 3, 4}, 1954, 1, false},
    {{1955, 1, 24}, {1955, 2, 21}, 1955, 1, false},
    {{1955, 2, 22}, {1955, 3, 23}, 1955, 2, false},
    {{1978, 8, 4}, {1978, 9, 2}, 1978, 7, false}, // new moon 1978-09-03 00:09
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

// Rows are checked in order and the first range holding the date wins. Because these ranges all
// lie inside the year table, lunar_date answers them from the table; only computed_lunar_date,
// through compute, reaches them.
bool overridden(const QDate &date, LunarDate &result) {
    for (const MonthOverride &o : kOverrides) {
        const QDate from(o.from[0], o.from[1], o.from[2]);
        const QDate to(o.to[0], o.to[1], o.to[2]);
        if (date >= from && date <= to) {
            // The day is counted from the range start. For example, 1933-07-25 falls in the row
            // beginning 1933-07-23, so daysTo gives 2 and the result is month 6, day 3, not leap.
            result = {o.year, o.month, int(from.daysTo(date)) + 1, o.leap};
            return true;
        }
    }
    return false;
}

// The lunar years 1901 to 2099 of the corrected calendar (the published
// month starts, with which the computation below agrees): lunar year, the
// Gregorian day of its first month, the month after which its leap month
// comes (0: none), its number of months, and one bit per month in calendar
// order (leap month included) that is set for a month of 30 days. Lunar dates
// inside the table cost a lookup; the table ends where the last month of
// 2099 starts, 2100-01-10, and days outside it are computed. The rows are
// printed from the computation by tests/relations/lunar_year_table.cpp.
struct LunarYearRow {
    // Gregorian year, month and day on which the lunar year's first month begins.
    int year, month, day;
    // Number of ordinary months before the leap month, which is also the 0-based index of the leap
    // month in long_months.
    int leap_month;
    // 12, or 13 when the year has a leap month; the loop in from_table only walks this many
    // months.
    int months;
    // Bit i belongs to the i-th month in calendar order, starting at bit 0. A set bit means 30
    // days and a clear bit means 29.
    unsigned long_months;
};
// clang-format off
constexpr LunarYearRow kLunarYears[] = {
    {1901, 2, 19, 0, 12, 0x0752},
    {1902, 2, 8, 0, 12, 0x0ea5},
    {1903, 1, 29, 5, 13, 0x164a},
    {1904, 2, 16, 0, 12, 0x064b},
    {1905, 2, 4, 0, 12, 0x0a9b},
    {1906, 1, 25, 4, 13, 0x155a},
    {1907, 2, 13, 0, 12, 0x056a},
    {1908, 2, 2, 0, 12, 0x0b59},
    {1909, 1, 22, 2, 13, 0x1752},
    {1910, 2, 10, 0, 12, 0x0752},
    {1911, 1, 30, 6, 13, 0x1b25},
    {1912, 2, 18, 0, 12, 0x0b25},
    {1913, 2, 6, 0, 12, 0x0a4b},
    {1914, 1, 26, 5, 13, 0x14ab},
    {1915, 2, 14, 0, 12, 0x02ad},
    {1916, 2, 3, 0, 12, 0x056b},
    {1917, 1, 23, 2, 13, 0x0b69},
    {1918, 2, 11, 0, 12, 0x0da9},
    {1919, 2, 1, 7, 13, 0x1d92},
    {1920, 2, 20, 0, 12, 0x0e92},
    {1921, 2, 8, 0, 12, 0x0d25},
    {1922, 1, 28, 5, 13, 0x1a4d},
    {1923, 2, 16, 0, 12, 0x0a56},
    {1924, 2, 5, 0, 12, 0x02b6},
    {1925, 1, 24, 4, 13, 0x15b5},
    {1926, 2, 13, 0, 12, 0x06d4},
    {1927, 2, 2, 0, 12, 0x0ea9},
    {1928, 1, 23, 2, 13, 0x1e92},
    {1929, 2, 10, 0, 12, 0x0e92},
    {1930, 1, 30, 6, 13, 0x0d26},
    {1931, 2, 17, 0, 12, 0x052b},
    {1932, 2, 6, 0, 12, 0x0a57},
    {1933, 1, 26, 5, 13, 0x12b6},
    {1934, 2, 14, 0, 12, 0x0b5a},
    {1935, 2, 4, 0, 12, 0x06d4},
    {1936, 1, 24, 3, 13, 0x0ec9},
    {1937, 2, 11, 0, 12, 0x0749},
    {1938, 1, 31, 7, 13, 0x1693},
    {1939, 2, 19, 0, 12, 0x0a93},
    {1940, 2, 8, 0, 12, 0x052b},
    {1941, 1, 27, 6, 13, 0x0a5b},
    {1942, 2, 15, 0, 12, 0x0aad},
    {1943, 2, 5, 0, 12, 0x056a},
    {1944, 1, 25, 4, 13, 0x1b55},
    {1945, 2, 13, 0, 12, 0x0ba4},
    {1946, 2, 2, 0, 12, 0x0b49},
    {1947, 1, 22, 2, 13, 0x1a93},
    {1948, 2, 10, 0, 12, 0x0a95},
    {1949, 1, 29, 7, 13, 0x152d},
    {1950, 2, 17, 0, 12, 0x0536},
    {1951, 2, 6, 0, 12, 0x0aad},
    {1952, 1, 27, 5, 13, 0x15aa},
    {1953, 2, 14, 0, 12, 0x05b2},
    {1954, 2, 3, 0, 12, 0x0da5},
    {1955, 1, 24, 3, 13, 0x1d4a},
    {1956, 2, 12, 0, 12, 0x0d4a},
    {1957, 1, 31, 8, 13, 0x0a95},
    {1958, 2, 18, 0, 12, 0x0a97},
    {1959, 2, 8, 0, 12, 0x0556},
    {1960, 1, 28, 6, 13, 0x0ab5},
    {1961, 2, 15, 0, 12, 0x0ad5},
    {1962, 2, 5, 0, 12, 0x06d2},
    {1963, 1, 25, 4, 13, 0x0ea5},
    {1964, 2, 13, 0, 12, 0x0ea5},
    {1965, 2, 2, 0, 12, 0x064a},
    {1966, 1, 21, 3, 13, 0x0c97},
    {1967, 2, 9, 0, 12, 0x0a9b},
    {1968, 1, 30, 7, 13, 0x155a},
    {1969, 2, 17, 0, 12, 0x056a},
    {1970, 2, 6, 0, 12, 0x0b69},
    {1971, 1, 27, 5, 13, 0x1752},
    {1972, 2, 15, 0, 12, 0x0b52},
    {1973, 2, 3, 0, 12, 0x0b25},
    {1974, 1, 23, 4, 13, 0x164b},
    {1975, 2, 11, 0, 12, 0x0a4b},
    {1976, 1, 31, 8, 13, 0x14ab},
    {1977, 2, 18, 0, 12, 0x02ad},
    {1978, 2, 7, 0, 12, 0x056d},
    {1979, 1, 28, 6, 13, 0x0b69},
    {1980, 2, 16, 0, 12, 0x0da9},
    {1981, 2, 5, 0, 12, 0x0d92},
    {1982, 1, 25, 4, 13, 0x1d25},
    {1983, 2, 13, 0, 12, 0x0d25},
    {1984, 2, 2, 10, 13, 0x1a4d},
    {1985, 2, 20, 0, 12, 0x0a56},
    {1986, 2, 9, 0, 12, 0x02b6},
    {1987, 1, 29, 6, 13, 0x05b5},
    {1988, 2, 17, 0, 12, 0x06d5},
    {1989, 2, 6, 0, 12, 0x0ea9},
    {1990, 1, 27, 5, 13, 0x1e92},
    {1991, 2, 15, 0, 12, 0x0e92},
    {1992, 2, 4, 0, 12, 0x0d26},
    {1993, 1, 23, 3, 13, 0x0a56},
    {1994, 2, 10, 0, 12, 0x0a57},
    {1995, 1, 31, 8, 13, 0x14d6},
    {1996, 2, 19, 0, 12, 0x035a},
    {1997, 2, 7, 0, 12, 0x06d5},
    {1998, 1, 28, 5, 13, 0x16c9},
    {1999, 2, 16, 0, 12, 0x0749},
    {2000, 2, 5, 0, 12, 0x0693},
    {2001, 1, 24, 4, 13, 0x152b},
    {2002, 2, 12, 0, 12, 0x052b},
    {2003, 2, 1, 0, 12, 0x0a5b},
    {2004, 1, 22, 2, 13, 0x155a},
    {2005, 2, 9, 0, 12, 0x056a},
    {2006, 1, 29, 7, 13, 0x1b55},
    {2007, 2, 18, 0, 12, 0x0ba4},
    {2008, 2, 7, 0, 12, 0x0b49},
    {2009, 1, 26, 5, 13, 0x1a93},
    {2010, 2, 14, 0, 12, 0x0a95},
    {2011, 2, 3, 0, 12, 0x052d},
    {2012, 1, 23, 4, 13, 0x0aad},
    {2013, 2, 10, 0, 12, 0x0ab5},
    {2014, 1, 31, 9, 13, 0x15aa},
    {2015, 2, 19, 0, 12, 0x05d2},
    {2016, 2, 8, 0, 12, 0x0da5},
    {2017, 1, 28, 6, 13, 0x1d4a},
    {2018, 2, 16, 0, 12, 0x0d4a},
    {2019, 2, 5, 0, 12, 0x0c95},
    {2020, 1, 25, 4, 13, 0x152e},
    {2021, 2, 12, 0, 12, 0x0556},
    {2022, 2, 1, 0, 12, 0x0ab5},
    {2023, 1, 22, 2, 13, 0x15b2},
    {2024, 2, 10, 0, 12, 0x06d2},
    {2025, 1, 29, 6, 13, 0x0ea5},
    {2026, 2, 17, 0, 12, 0x0725},
    {2027, 2, 6, 0, 12, 0x064b},
    {2028, 1, 26, 5, 13, 0x0c97},
    {2029, 2, 13, 0, 12, 0x0cab},
    {2030, 2, 3, 0, 12, 0x055a},
    {2031, 1, 23, 3, 13, 0x0ad6},
    {2032, 2, 11, 0, 12, 0x0b69},
    {2033, 1, 31, 11, 13, 0x1752},
    {2034, 2, 19, 0, 12, 0x0b52},
    {2035, 2, 8, 0, 12, 0x0b25},
    {2036, 1, 28, 6, 13, 0x1a4b},
    {2037, 2, 15, 0, 12, 0x0a4b},
    {2038, 2, 4, 0, 12, 0x04ab},
    {2039, 1, 24, 5, 13, 0x055b},
    {2040, 2, 12, 0, 12, 0x05ad},
    {2041, 2, 1, 0, 12, 0x0b6a},
    {2042, 1, 22, 2, 13, 0x1b52},
    {2043, 2, 10, 0, 12, 0x0d92},
    {2044, 1, 30, 7, 13, 0x1d25},
    {2045, 2, 17, 0, 12, 0x0d25},
    {2046, 2, 6, 0, 12, 0x0a55},
    {2047, 1, 26, 5, 13, 0x14ad},
    {2048, 2, 14, 0, 12, 0x04b6},
    {2049, 2, 2, 0, 12, 0x05b5},
    {2050, 1, 23, 3, 13, 0x0daa},
    {2051, 2, 11, 0, 12, 0x0ec9},
    {2052, 2, 1, 8, 13, 0x1e92},
    {2053, 2, 19, 0, 12, 0x0e92},
    {2054, 2, 8, 0, 12, 0x0d26},
    {2055, 1, 28, 6, 13, 0x0a56},
    {2056, 2, 15, 0, 12, 0x0a57},
    {2057, 2, 4, 0, 12, 0x0556},
    {2058, 1, 24, 4, 13, 0x06d5},
    {2059, 2, 12, 0, 12, 0x0755},
    {2060, 2, 2, 0, 12, 0x0749},
    {2061, 1, 21, 3, 13, 0x0e93},
    {2062, 2, 9, 0, 12, 0x0693},
    {2063, 1, 29, 7, 13, 0x152b},
    {2064, 2, 17, 0, 12, 0x052b},
    {2065, 2, 5, 0, 12, 0x0a5b},
    {2066, 1, 26, 5, 13, 0x155a},
    {2067, 2, 14, 0, 12, 0x056a},
    {2068, 2, 3, 0, 12, 0x0b65},
    {2069, 1, 23, 4, 13, 0x174a},
    {2070, 2, 11, 0, 12, 0x0b4a},
    {2071, 1, 31, 8, 13, 0x1a95},
    {2072, 2, 19, 0, 12, 0x0a95},
    {2073, 2, 7, 0, 12, 0x052d},
    {2074, 1, 27, 6, 13, 0x0aad},
    {2075, 2, 15, 0, 12, 0x0ab5},
    {2076, 2, 5, 0, 12, 0x05aa},
    {2077, 1, 24, 4, 13, 0x0ba5},
    {2078, 2, 12, 0, 12, 0x0da5},
    {2079, 2, 2, 0, 12, 0x0d4a},
    {2080, 1, 22, 3, 13, 0x1c95},
    {2081, 2, 9, 0, 12, 0x0c96},
    {2082, 1, 29, 7, 13, 0x194e},
    {2083, 2, 17, 0, 12, 0x0556},
    {2084, 2, 6, 0, 12, 0x0ab5},
    {2085, 1, 26, 5, 13, 0x15b2},
    {2086, 2, 14, 0, 12, 0x06d2},
    {2087, 2, 3, 0, 12, 0x0ea5},
    {2088, 1, 24, 4, 13, 0x0e4a},
    {2089, 2, 10, 0, 12, 0x068b},
    {2090, 1, 30, 8, 13, 0x0c97},
    {2091, 2, 18, 0, 12, 0x04ab},
    {2092, 2, 7, 0, 12, 0x055b},
    {2093, 1, 27, 6, 13, 0x0ad6},
    {2094, 2, 15, 0, 12, 0x0b6a},
    {2095, 2, 5, 0, 12, 0x0752},
    {2096, 1, 25, 4, 13, 0x1725},
    {2097, 2, 12, 0, 12, 0x0b45},
    {2098, 2, 1, 0, 12, 0x0a8b},
    {2099, 1, 21, 2, 12, 0x049b},
};
// clang-format on
constexpr int kTableEnd[3] = {2100, 1, 10};

bool from_table(const QDate &date, LunarDate &result) {
    // Built once as a function-local static: the Julian day of each row's first day. The rows
    // ascend by year, so this vector is sorted, as upper_bound needs.
    static const std::vector<qint64> starts = [] {
        std::vector<qint64> v;
        for (const LunarYearRow &r : kLunarYears)
            v.push_back(QDate(r.year, r.month, r.day).toJulianDay());
        return v;
    }();
    // Exclusive end. Days from this Julian day on are not answered by the table.
    static const qint64 end = QDate(kTableEnd[0], kTableEnd[1], kTableEnd[2]).toJulianDay();
    const qint64 jd = date.toJulianDay();
    // Checking the front first guarantees that upper_bound below returns past the first element,
    // so the subtraction of 1 cannot underflow.
    if (jd < starts.front() || jd >= end)
        return false;
    // The row with the last start at or before jd. A day exactly on a year's first day gives
    // upper_bound the next row, so the index minus 1 is that year.
    const size_t row = size_t(std::upper_bound(starts.begin(), starts.end(), jd) - starts.begin()) - 1;
    const LunarYearRow &y = kLunarYears[row];
    // offset is the 0-based day within the lunar year. It is reduced month by month until it fits
    // inside one month.
    qint64 offset = jd - starts[row];
    for (int i = 0; i < y.months; ++i) {
        const int length = (y.long_months >> i) & 1 ? 30 : 29;
        if (offset < length) {
            // With leap_month 0, no index is marked leap, so a year without a leap month never
            // reports one.
            const bool leap = y.leap_month != 0 && i == y.leap_month;
            // Example with leap_month 4: i=3 gives month 4, i=4 gives leap month 4, and i=5 gives
            // month 5. Past the leap month, the index is the month number itself.
            const int month = y.leap_month == 0 || i < y.leap_month ? i + 1 : (leap ? y.leap_month : i);
            result = {y.year, month, int(offset) + 1, leap};
            return true;
        }
        offset -= length;
    }
    // Reached only when offset runs past every month of the row. lunar_date then falls back to
    // compute.
    return false;
}

LunarDate compute(const QDate &date) {
    LunarDate result;
    // The corrected months take precedence over ICU for the days they cover.
    if (overridden(date, result))
        return result;
    icu::Calendar *calendar = chinese_calendar();
    if (!calendar)
        return result;
    // Noon in China of that day.
    const qint64 days_since_epoch = QDate(1970, 1, 1).daysTo(date);
    // The day's midnight in UTC plus 12 hours minus 8 hours gives 04:00 UTC, which is noon at
    // UTC+8. For 1970-01-01 this is 14,400,000 ms. Noon keeps a new moon near midnight from
    // shifting the day.
    const UDate moment = double(days_since_epoch) * 86400000.0 + 12.0 * 3600000.0 - kChinaOffsetMs;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(moment, status);
    // ICU's get returns at once when status already holds an error, so the single check after
    // these four calls covers all of them.
    const int extended_year = calendar->get(UCAL_EXTENDED_YEAR, status);
    const int month = calendar->get(UCAL_MONTH, status);
    const int day = calendar->get(UCAL_DATE, status);
    const int leap = calendar->get(UCAL_IS_LEAP_MONTH, status);
    if (U_FAILURE(status))
        return result;
    // For example, an extended year of 4661 gives lunar year 2024.
    result.year = extended_year - kExtendedYearOffset;
    // UCAL_MONTH counts from 0, and LunarDate counts months from 1.
    result.month = month + 1;
    result.day = day;
    result.leap = leap != 0;
    return result;
}

} // namespace

LunarDate lunar_date(int year, int month, int day) {
    // The year is checked before the QDate is built, so days outside 1900..2100 never reach the
    // table, the cache or ICU.
    if (year < kFirstYear || year > kLastYear)
        return {};
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    LunarDate tabled;
    if (from_table(date, tabled))
        return tabled;
    // Keys come only from days in 1900..2100 that lie outside the table: 1900-01-01 to 1901-02-18
    // and 2100-01-10 to 2100-12-31, 770 days in all. The cache per thread therefore stays that
    // small. Empty results from a failed computation are cached too.
    thread_local QHash<qint64, LunarDate> cache;
    const qint64 key = date.toJulianDay();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const LunarDate result = compute(date);
    cache.insert(key, result);
    return result;
}

// Skips both the table and the cache, so every call goes through the overrides and ICU. This lets
// the table be checked against the computation.
LunarDate computed_lunar_date(int year, int month, int day) {
    const QDate date(year, month, day);
    return year < kFirstYear || year > kLastYear || !date.isValid() ? LunarDate{} : compute(date);
}

// The year and the leap flag are ignored. Leap month 4 and month 4 on the same day count as equal.
bool same_lunar_month_day(const LunarDate &a, const LunarDate &b) {
    return a.valid() && b.valid() && a.month == b.month && a.day == b.day;
}

} // namespace nexalia::lunar

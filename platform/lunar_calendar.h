// Chinese lunar calendar: the lunar date of a Gregorian day (ICU's Chinese
// calendar, computed in China's time, UTC+8) and the moments of the solar terms.
#pragma once

namespace nexalia::lunar {

struct LunarDate {
    int year = 0;  // the lunar year numbered like the Gregorian year it mostly covers
    int month = 0; // 1..12, 0 when the day has no lunar date
    int day = 0;   // 1..30
    bool leap = false;

    bool valid() const { return month != 0; }
};

// First and last Gregorian years for which lunar dates are given.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

// The lunar date of the Gregorian day year-month-day; all zeros outside
// kFirstYear..kLastYear or for a day that does not exist. Days from 1901-02-19
// to 2100-01-09 come from a table of the lunar months; the others are
// computed once and cached per day, so calling this for many persons is cheap.
LunarDate lunar_date(int year, int month, int day);
// The same day computed through the calendar computation, without the table
// (the table and the computation agree; the tests compare them).
LunarDate computed_lunar_date(int year, int month, int day);

// True when both dates exist and fall on the same lunar month number and day
// (the leap flag is not compared). A missing lunar date never matches.
bool same_lunar_month_day(const LunarDate &a, const LunarDate &b);

} // namespace nexalia::lunar

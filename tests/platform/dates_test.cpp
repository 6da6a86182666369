/*
 * Checks the date helpers. A date is a double that counts days from 1899-12-30, with the time of
 * day as the fraction. from_ymd and from_ymd_hms build values, and split, date_to_yyyymmdd,
 * to_qdate, to_qdatetime and date_text read them back. text_to_date parses date_text's output and
 * several other written forms, and gives no_date() for anything else. The year-100 value marks a
 * missing date, and any stored value that is not finite or lies outside years 100 to 9999 reads as
 * 1899-12-30. The clock test pins now() with set_fixed_now and must call reset_clock afterwards.
 */
#include "platform/clock.h"
#include "platform/dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

using namespace nexalia;
using namespace nexalia::dates;

namespace {

TEST(DateValue, CountsDaysSince18991230) {
    // 2006-05-01 lies 38838 days after the epoch, and noon adds 0.5.
    EXPECT_EQ(from_ymd(1899, 12, 30), 0.0);
    EXPECT_EQ(from_ymd(1899, 12, 31), 1.0);
    EXPECT_EQ(from_ymd(1900, 1, 1), 2.0);
    EXPECT_EQ(from_ymd(1899, 12, 29), -1.0);
    EXPECT_EQ(from_ymd(2006, 5, 1), 38838.0);
    EXPECT_DOUBLE_EQ(from_ymd_hms(2006, 5, 1, 12, 0, 0), 38838.5);
    // Before the epoch the fraction still counts forward in the day.
    EXPECT_DOUBLE_EQ(from_ymd_hms(1899, 12, 29, 6, 0, 0), -1.25);
    // The year-100 date is the no-date value and sorts below any real date.
    EXPECT_EQ(from_ymd(100, 1, 1), no_date());
    EXPECT_LT(no_date(), from_ymd(1000, 1, 1));
}

TEST(DateValue, SplitFollowsOleSemanticsForNegatives) {
    // For -1.25 the whole part -1 picks 1899-12-29, and the 0.25 is read forward from that day's
    // midnight as 06:00. In the same way -0.5 lands on 1899-12-30 at 12:00.
    const Parts p = split(-1.25);
    EXPECT_EQ(p.year, 1899);
    EXPECT_EQ(p.month, 12);
    EXPECT_EQ(p.day, 29);
    EXPECT_EQ(p.hour, 6);
    EXPECT_EQ(p.minute, 0);
    const Parts q = split(-0.5);
    EXPECT_EQ(q.day, 30);
    EXPECT_EQ(q.hour, 12);
}

TEST(DateValue, QtConversionsRoundTrip) {
    // Round-trips a date before the epoch with a time one second away from midnight.
    const QDateTime dt(QDate(1850, 3, 4), QTime(23, 59, 58));
    EXPECT_EQ(to_qdatetime(from_qdatetime(dt)), dt);
    EXPECT_EQ(to_qdate(from_qdate(QDate(2024, 2, 29))), QDate(2024, 2, 29));
    // The no-date value converts to the QDate 0100-01-01.
    EXPECT_EQ(to_qdate(no_date()), QDate(100, 1, 1));
}

// Sampling every 7 seconds checks that no time of day rounds into the next day. The step never
// lands on 86399, so 23:59:59 is checked on its own.
TEST(DateToYyyymmdd, EveryTimeOfOneDayGivesThatDay) {
    for (int year : {2006, 1899, 1850, 100}) {
        // For example, 2006 gives 20060501 and 100 gives 1000501.
        const int expected = year * 10000 + 501;
        for (int second = 0; second < 86400; second += 7) {
            const DateTime v = from_ymd_hms(year, 5, 1, second / 3600, second / 60 % 60, second % 60);
            ASSERT_EQ(date_to_yyyymmdd(v), expected) << year << " second " << second;
        }
        EXPECT_EQ(date_to_yyyymmdd(from_ymd_hms(year, 5, 1, 23, 59, 59)), expected);
    }
}

TEST(DateToYyyymmdd, AroundTheEpoch) {
    // The day comes from the whole part taken toward zero, so -0.75 stays on 1899-12-30 and -1.99
    // on 1899-12-29.
    EXPECT_EQ(date_to_yyyymmdd(0.0), 18991230);
    EXPECT_EQ(date_to_yyyymmdd(0.75), 18991230);
    EXPECT_EQ(date_to_yyyymmdd(-0.75), 18991230);
    EXPECT_EQ(date_to_yyyymmdd(-1.0), 18991229);
    EXPECT_EQ(date_to_yyyymmdd(-1.99), 18991229);
    EXPECT_EQ(date_to_yyyymmdd(-2.0), 18991228);
    EXPECT_EQ(date_to_yyyymmdd(from_ymd(1800, 2, 28)), 18000228);
    // Year 100 has no leading zero, so the no-date value gives seven digits.
    EXPECT_EQ(date_to_yyyymmdd(no_date()), 1000101);
}

TEST(DateText, DateAndTimeOnlyWhenNotMidnight) {
    // The time is appended only when the value is not exactly midnight. Fields have no zero
    // padding, and a single second past midnight still shows the time.
    EXPECT_EQ(date_text(from_ymd(2006, 5, 1)), QString::fromUtf8("2006年5月1日"));
    EXPECT_EQ(date_text(from_ymd_hms(2006, 5, 1, 8, 5, 3)), QString::fromUtf8("2006年5月1日8时5分3秒"));
    EXPECT_EQ(date_text(from_ymd_hms(2006, 12, 31, 0, 0, 1)), QString::fromUtf8("2006年12月31日0时0分1秒"));
    EXPECT_EQ(date_text(from_ymd_hms(1899, 12, 29, 6, 0, 0)), QString::fromUtf8("1899年12月29日6时0分0秒"));
    EXPECT_EQ(date_text(0.0), QString::fromUtf8("1899年12月30日"));
    EXPECT_EQ(date_text(no_date()), QString::fromUtf8("100年1月1日"));
}

TEST(TextToDate, Accepted) {
    struct Case {
        const char *text;
        DateTime value;
    };
    // Accepted forms use 年月日 or the separators -, / and ., in ASCII or full-width characters.
    // Surrounding ASCII or ideographic spaces are allowed, the final 日 may be left out, and time
    // parts that are not given become zero.
    const Case cases[] = {
        {"2006年5月1日", from_ymd(2006, 5, 1)},
        {"2006-5-1", from_ymd(2006, 5, 1)},
        {"2006/05/01", from_ymd(2006, 5, 1)},
        {"2006.5.1", from_ymd(2006, 5, 1)},
        {"2006年5月1", from_ymd(2006, 5, 1)},
        {"２００６年５月１日", from_ymd(2006, 5, 1)},
        {"２００６－５－１", from_ymd(2006, 5, 1)},
        {" 2006-5-1　", from_ymd(2006, 5, 1)},
        {"2006-5-1 8:05:03", from_ymd_hms(2006, 5, 1, 8, 5, 3)},
        {"2006-5-1  8:05", from_ymd_hms(2006, 5, 1, 8, 5, 0)},
        {"2006年5月1日8时5分3秒", from_ymd_hms(2006, 5, 1, 8, 5, 3)},
        {"2006年5月1日 8时5分3秒", from_ymd_hms(2006, 5, 1, 8, 5, 3)},
        {"2006年5月1日8时5分", from_ymd_hms(2006, 5, 1, 8, 5, 0)},
        {"2006年5月1日8时", from_ymd_hms(2006, 5, 1, 8, 0, 0)},
        {"２００６年５月１日８时５分３秒", from_ymd_hms(2006, 5, 1, 8, 5, 3)},
        {"2024-2-29", from_ymd(2024, 2, 29)},
        {"100-1-1", no_date()},
        {"1899年12月30日", 0.0},
        {"1850年3月4日23时59分59秒", from_ymd_hms(1850, 3, 4, 23, 59, 59)},
    };
    // EXPECT_DOUBLE_EQ allows the rounding that summing the time fraction may leave.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(text_to_date(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(TextToDate, NonDatesGiveYear100) {
    // Rejected are impossible days, years with other than three or four digits, out-of-range hours
    // or minutes, an hour with no minutes after a numeric date, an extra time field, trailing
    // text, and space as the date separator.
    const char *const cases[] = {
        "",
        "abc",
        "2023-02-29",
        "2006-13-1",
        "2006-0-1",
        "2006-5-0",
        "2006-4-31",
        "99-1-1",
        "0099-1-1",
        "12345-1-1",
        "2006-123-1",
        "2006-5",
        "2006-5-1x",
        "2006年5月1日 25时0分0秒",
        "2006-5-1 8:60",
        "2006-5-1 8",
        "2006-5-1 8:",
        "2006-5-1 8:05:03:01",
        "2006年5月1日8时5分3秒x",
        "2006年5月1日8",
        "2006 5 1",
    };
    for (const char *c : cases)
        EXPECT_EQ(text_to_date(QString::fromUtf8(c)), no_date()) << c;
}

TEST(TextToDate, RoundTripsWithDateText) {
    // Whatever date_text writes, including times and dates before the epoch, text_to_date reads
    // back as the same value.
    for (DateTime v :
         {from_ymd(2006, 5, 1), from_ymd_hms(1950, 10, 1, 23, 59, 59), from_ymd_hms(1899, 12, 29, 6, 0, 0)})
        EXPECT_DOUBLE_EQ(text_to_date(date_text(v)), v);
}

TEST(UnknownDate, EmptyDateAndYear100) {
    // Any time within day 0 counts as unknown, not just the exact value 0.
    EXPECT_TRUE(is_unknown_date(0.0));
    EXPECT_TRUE(is_unknown_date(no_date()));
    EXPECT_TRUE(is_unknown_date(0.5));
    EXPECT_FALSE(is_unknown_date(1.0));
    EXPECT_FALSE(is_unknown_date(from_ymd(1980, 1, 1)));
}

TEST(DaysBetween, IgnoresTimeOfDay) {
    // days_between counts calendar days, not elapsed time: 23:00 to 01:00 the next day is 1.
    EXPECT_EQ(days_between(from_ymd(2006, 5, 1), from_ymd(2006, 5, 3)), 2);
    EXPECT_EQ(days_between(from_ymd_hms(2006, 5, 1, 23, 0, 0), from_ymd_hms(2006, 5, 2, 1, 0, 0)), 1);
    EXPECT_EQ(days_between(from_ymd(2006, 5, 3), from_ymd(2006, 5, 1)), -2);
    // -1.75 (the 29th at 18:00) to 0.25 (the 30th at 06:00) is one calendar day, which shows the
    // day split also works before the epoch.
    EXPECT_EQ(days_between(from_ymd_hms(1899, 12, 29, 18, 0, 0), from_ymd_hms(1899, 12, 30, 6, 0, 0)), 1);
    EXPECT_EQ(days_between(from_ymd(1899, 1, 1), from_ymd(1900, 1, 1)), 365);
}

// A stored date may come from a damaged file or another tool: every helper
// reads a value it cannot hold as the empty date 1899-12-30, never as a day
// far out of range (and without undefined behaviour under the sanitizers).
TEST(StoredDate, AValueOutsideTheRangeReadsAsTheEmptyDate) {
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char *what;
        DateTime value;
    } outside[] = {
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"+infinity", infinity},
        {"-infinity", -infinity},
        {"1e9", 1e9},
        {"1e20", 1e20},
        {"-1e20", -1e20},
        {"0099-12-31", from_ymd(99, 12, 31)},
        {"0099-12-31 23:00", from_ymd_hms(99, 12, 31, 23, 0, 0)},
        {"10000-01-01", from_ymd(10000, 1, 1)},
        {"9999-12-31 rounded up to the next midnight", from_ymd(9999, 12, 31) + 86399.7 / 86400},
    };
    // 1900-01-01 is 2.0, so a value read as day 0 is exactly 2 days from it in either direction.
    const DateTime new_year_1900 = from_ymd(1900, 1, 1);
    for (const auto &c : outside) {
        SCOPED_TRACE(c.what);
        const Parts p = split(c.value);
        // std::tie compares all six parts in one check and prints every one of them on failure.
        EXPECT_EQ(std::tie(p.year, p.month, p.day, p.hour, p.minute, p.second), std::make_tuple(1899, 12, 30, 0, 0, 0));
        EXPECT_EQ(date_to_yyyymmdd(c.value), 18991230);
        EXPECT_EQ(to_qdate(c.value), QDate(1899, 12, 30));
        EXPECT_EQ(to_qdatetime(c.value), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        EXPECT_EQ(date_text(c.value), QString::fromUtf8("1899年12月30日"));
        EXPECT_TRUE(is_unknown_date(c.value));
        EXPECT_EQ(days_between(c.value, new_year_1900), 2);
        EXPECT_EQ(days_between(new_year_1900, c.value), -2);
        // stored_date passes in-range values through unchanged and maps the rest to kEmptyDate.
        EXPECT_EQ(stored_date(c.value), kEmptyDate);
    }

    // The two ends of the range are dates like any other.
    const struct {
        const char *what;
        DateTime value;
        int yyyymmdd;
        const char *text;
    } ends[] = {
        {"0100-01-01", from_ymd(100, 1, 1), 1000101, "100年1月1日"},
        {"0100-01-01 12:00", from_ymd_hms(100, 1, 1, 12, 0, 0), 1000101, "100年1月1日12时0分0秒"},
        {"9999-12-31 23:59:59", from_ymd_hms(9999, 12, 31, 23, 59, 59), 99991231, "9999年12月31日23时59分59秒"},
    };
    for (const auto &c : ends) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(date_to_yyyymmdd(c.value), c.yyyymmdd);
        EXPECT_EQ(date_text(c.value), QString::fromUtf8(c.text));
        // The first and last days of the range survive the round trip through text.
        EXPECT_EQ(text_to_date(date_text(c.value)), c.value);
        EXPECT_EQ(stored_date(c.value), c.value);
    }
    // The whole span of the range must agree with QDate's own day count, so no step loses
    // precision.
    EXPECT_EQ(days_between(from_ymd(100, 1, 1), from_ymd(9999, 12, 31)), QDate(100, 1, 1).daysTo(QDate(9999, 12, 31)));
}

TEST(Clock, FixedValueUntilReset) {
    const DateTime fixed = from_ymd_hms(2020, 2, 29, 13, 14, 15);
    // The fixed value stays in force until reset_clock is called, and today() is its date with the
    // time removed.
    clock::set_fixed_now(fixed);
    EXPECT_EQ(clock::now(), fixed);
    EXPECT_EQ(clock::today(), from_ymd(2020, 2, 29));
    clock::reset_clock();
    const DateTime system_now = from_qdatetime(QDateTime::currentDateTime());
    // One twenty-fourth of a day allows an hour between the two readings.
    EXPECT_NEAR(clock::now(), system_now, 1.0 / 24);
    // today() carries no fraction, so flooring it changes nothing.
    EXPECT_EQ(clock::today(), std::floor(clock::today()));
}

} // namespace

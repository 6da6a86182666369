#include "platform/lunar_calendar.h"
#include "platform/solar_terms.h"

#include <QDate>
#include <QFile>
#include <QList>

#include <cstdlib>
#include <gtest/gtest.h>

using namespace nexalia::lunar;

namespace {

struct MonthStart {
    int lunar_year, month;
    bool leap;
    QDate first_day;
};

QList<MonthStart> read_month_starts() {
    QList<MonthStart> rows;
    QFile file(QStringLiteral(LUNAR_MONTH_STARTS));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> f = line.split(',');
        rows.append(
            {f[0].toInt(), f[1].toInt(), f[2].toInt() != 0, QDate::fromString(QString::fromLatin1(f[3]), Qt::ISODate)});
    }
    return rows;
}

LunarDate lunar_of(const QDate &d) { return lunar_date(d.year(), d.month(), d.day()); }

} // namespace

// Every lunar month of 1901-2099 starts on the day an independent table says,
// and the day before it is the last day of the previous month.
TEST(LunarCalendar, MatchesIndependentMonthTable) {
    const QList<MonthStart> rows = read_month_starts();
    ASSERT_GT(rows.size(), 2400);
    for (int i = 0; i < rows.size(); ++i) {
        const MonthStart &r = rows[i];
        const LunarDate first = lunar_of(r.first_day);
        EXPECT_EQ(first.year, r.lunar_year) << r.first_day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(first.month, r.month) << r.first_day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(first.leap, r.leap) << r.first_day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(first.day, 1) << r.first_day.toString(Qt::ISODate).toStdString();
        if (i > 0) {
            const LunarDate last = lunar_of(r.first_day.addDays(-1));
            EXPECT_EQ(last.month, rows[i - 1].month);
            EXPECT_EQ(last.day, int(rows[i - 1].first_day.daysTo(r.first_day)));
        }
    }
}

// The month table and the computation give the same first and last day of
// every month they both cover.
TEST(LunarCalendar, TableAgreesWithTheComputation) {
    const QList<MonthStart> rows = read_month_starts();
    ASSERT_GT(rows.size(), 2400);
    for (const MonthStart &r : rows) {
        for (const QDate &d : {r.first_day.addDays(-1), r.first_day, r.first_day.addDays(14)}) {
            const LunarDate a = lunar_date(d.year(), d.month(), d.day());
            const LunarDate b = computed_lunar_date(d.year(), d.month(), d.day());
            EXPECT_TRUE(a.year == b.year && a.month == b.month && a.day == b.day && a.leap == b.leap)
                << d.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(LunarCalendar, KnownDaysAndRange) {
    struct Case {
        int y, m, d, ly, lm, ld;
        bool leap;
    };
    const Case cases[] = {
        {1990, 2, 4, 1990, 1, 9, false},    {1990, 1, 26, 1989, 12, 30, false},
        {2020, 5, 23, 2020, 4, 1, true},    // leap fourth month
        {2023, 3, 22, 2023, 2, 1, true},    // leap second month
        {1987, 7, 26, 1987, 6, 1, true},    // leap sixth month, not seventh
        {2027, 2, 6, 2027, 1, 1, false},    // new year's day, new moon just before midnight
        {1954, 11, 25, 1954, 11, 1, false}, // new moon 20:30 Beijing time
        {1956, 12, 2, 1956, 11, 1, false},  // new moon 16:12 Beijing time
        {1906, 4, 23, 1906, 4, 1, false},   // new moon 23:52 Beijing mean time, 00:06 in UTC+8
        {1978, 9, 2, 1978, 7, 30, false},   // new moon 00:09 the next day
        {2027, 2, 5, 2026, 12, 29, false},  {1900, 1, 1, 1899, 12, 1, false},
        {2100, 12, 31, 2100, 12, 1, false},
    };
    for (const Case &c : cases) {
        const LunarDate l = lunar_date(c.y, c.m, c.d);
        EXPECT_EQ(l.year, c.ly) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(l.month, c.lm) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(l.day, c.ld) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(l.leap, c.leap) << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_FALSE(lunar_date(1899, 12, 31).valid());
    EXPECT_FALSE(lunar_date(2101, 1, 1).valid());
    EXPECT_FALSE(lunar_date(100, 1, 1).valid());
    EXPECT_FALSE(lunar_date(2023, 2, 29).valid());
}

// The machine's time zone must not move the day.
TEST(LunarCalendar, IndependentOfLocalTimeZone) {
    for (const char *zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "America/New_York"}) {
        setenv("TZ", zone, 1);
        tzset();
        const LunarDate l = lunar_date(2024, 2, 10); // lunar new year's day
        EXPECT_EQ(l.month, 1) << zone;
        EXPECT_EQ(l.day, 1) << zone;
        EXPECT_EQ(lunar_date(2024, 2, 9).day, 30) << zone;
    }
    unsetenv("TZ");
    tzset();
}

TEST(LunarCalendar, MissingLunarDateNeverMatches) {
    const LunarDate none;
    EXPECT_FALSE(same_lunar_month_day(none, none));
    EXPECT_FALSE(same_lunar_month_day(none, lunar_date(2024, 2, 10)));
    EXPECT_TRUE(same_lunar_month_day(lunar_date(2024, 2, 10), lunar_date(2023, 1, 22)));
    // A leap month matches the ordinary month of the same number.
    EXPECT_TRUE(same_lunar_month_day(lunar_date(2020, 5, 23), lunar_date(2021, 5, 12)));
}

namespace {
double beijing(int y, int mo, int d, int h, int mi, int s) {
    return QDate(1899, 12, 30).daysTo(QDate(y, mo, d)) + (h * 3600 + mi * 60 + s) / 86400.0;
}
} // namespace

// Published moments of 立春 in Beijing time. The truncated planetary series
// keep within half a minute; the 1990 moment is matched to the second.
TEST(SolarTerms, StartOfSpring) {
    struct Case {
        int y, mo, d, h, mi, s;
        int tolerance_seconds;
    };
    const Case cases[] = {
        {1990, 2, 4, 10, 14, 1, 0},   {2019, 2, 4, 11, 14, 14, 30}, {2020, 2, 4, 17, 3, 12, 30},
        {2021, 2, 3, 22, 58, 39, 30}, {2022, 2, 4, 4, 50, 36, 30},  {2023, 2, 4, 10, 42, 21, 30},
        {2024, 2, 4, 16, 26, 53, 30}, {2025, 2, 3, 22, 10, 13, 30},
    };
    for (const Case &c : cases) {
        const double got = start_of_spring(c.y);
        const double want = beijing(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_NEAR(got * 86400.0, want * 86400.0, c.tolerance_seconds) << c.y;
    }
}

/*
 * Tests for the birthday helpers against a fixed clock: zodiac and constellation by date, lunar
 * and solar calendar texts, ages, and the reminder list. Tests that depend on today set it through
 * set_today, and the fixture's TearDown puts the real clock back. Reminder tests build people with
 * person() and compare build_birthday_reminders' rows, flattened by texts() to "name:text"
 * strings, so both the order and the wording are checked.
 */
#include "relations/birthdays.h"

#include "platform/clock.h"
#include "platform/dates.h"

#include <gtest/gtest.h>

using namespace nexalia;
using namespace nexalia::relations;

namespace {

class Birthdays : public ::testing::Test {
protected:
    // Resets the clock after every test, so a fixed today never leaks into the next test.
    void TearDown() override { clock::reset_clock(); }
    // Fixes the clock at 08:00 on the given day; clock::today() then returns that date.
    static void set_today(int y, int m, int d) { clock::set_fixed_now(dates::from_ymd_hms(y, m, d, 8, 0, 0)); }
};

// Builds a candidate that passes the exactness check by default, with gender 1 and the name "人N",
// so each row in texts() shows which number it came from; tests change fields afterwards to
// exclude it.
BirthdayPerson person(qint32 number, int star, dates::DateTime birth, bool lunar = false) {
    BirthdayPerson p;
    p.item_number = number;
    p.star_level = star;
    p.exact = true;
    p.show_lunar = lunar;
    p.birth_date = birth;
    p.name = QStringLiteral("人%1").arg(number);
    p.gender = 1;
    return p;
}

// Flattens each row to "name:birthday text" so a whole reminder list, with its order, compares as
// one QStringList.
QStringList texts(const QList<BirthdayReminderRow> &rows) {
    QStringList out;
    for (const BirthdayReminderRow &r : rows)
        out << r.person_name + QStringLiteral(":") + r.birthday_text;
    return out;
}

} // namespace

// The animal changes at a moment within 1990-02-04, between 10:14:00 and 10:14:02, not at midnight
// or at the lunar new year; January dates keep the previous year's animal.
TEST_F(Birthdays, ZodiacChangesAtStartOfSpring) {
    struct Case {
        dates::DateTime date;
        const char16_t *animal;
    };
    const Case cases[] = {
        {dates::from_ymd(1990, 2, 1), u"蛇"},
        {dates::from_ymd(1990, 2, 4), u"蛇"},
        {dates::from_ymd_hms(1990, 2, 4, 10, 14, 0), u"蛇"},
        {dates::from_ymd_hms(1990, 2, 4, 10, 14, 2), u"马"},
        {dates::from_ymd(1990, 2, 5), u"马"},
        {dates::from_ymd(1990, 2, 15), u"马"},
        {dates::from_ymd(1984, 6, 1), u"鼠"},
        {dates::from_ymd(1984, 1, 15), u"猪"},
        {dates::from_ymd(2024, 2, 10), u"龙"},
        {dates::from_ymd(1900, 1, 1), u"猪"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zodiac_of_date(c.date), QString::fromUtf16(c.animal)) << dates::date_text(c.date).toStdString();
}

// Year 2000 is used so that 2-29 is a valid date; each pair of cases sits on either side of a
// sign's first day.
TEST_F(Birthdays, ConstellationBorders) {
    struct Case {
        int m, d;
        const char16_t *text;
    };
    const Case cases[] = {
        {1, 19, u"魔羯座"}, {1, 20, u"水瓶座"}, {2, 18, u"水瓶座"},  {2, 19, u"双鱼座"},  {2, 29, u"双鱼座"},
        {6, 21, u"双子座"}, {6, 22, u"巨蟹座"}, {12, 21, u"射手座"}, {12, 22, u"魔羯座"}, {12, 31, u"魔羯座"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(constellation_of_date(dates::from_ymd(2000, c.m, c.d)), QString::fromUtf16(c.text))
            << c.m << "-" << c.d;
}

TEST_F(Birthdays, LabelsAgeAndBirthDateFromAge) {
    EXPECT_EQ(lunar_date_label(dates::from_ymd(1990, 2, 4)), QStringLiteral("农历 1990年1月9日"));
    // A day without a lunar date (the unknown dates, a day before the calendar) shows no "0年0月0日".
    for (const dates::DateTime none : {dates::kEmptyDate, dates::no_date(), dates::from_ymd(1850, 2, 4)}) {
        EXPECT_EQ(lunar_date_label(none), QString()) << none;
        const BirthdayCalendarTexts parts = birthday_calendar_texts(true, none);
        EXPECT_EQ(parts.year_text + parts.month_text + parts.day_text, QString()) << none;
    }

    // With the date unknown the caption is 未知 and the parts stay empty, whatever the lunar flag.
    const BirthdayCalendarTexts unknown = birthday_calendar_texts(true, dates::no_date());
    EXPECT_FALSE(unknown.known);
    EXPECT_EQ(unknown.calendar_caption, QStringLiteral("未知"));
    EXPECT_TRUE(unknown.year_text.isEmpty());
    const BirthdayCalendarTexts lunar = birthday_calendar_texts(true, dates::from_ymd(2020, 5, 23));
    EXPECT_EQ(lunar.calendar_caption, QStringLiteral("农历"));
    EXPECT_EQ(lunar.year_text + lunar.month_text + lunar.day_text, QStringLiteral("2020年4月1日"));
    const BirthdayCalendarTexts solar = birthday_calendar_texts(false, dates::from_ymd(2020, 5, 23));
    EXPECT_EQ(solar.calendar_caption, QStringLiteral("公历"));
    EXPECT_EQ(solar.year_text + solar.month_text + solar.day_text, QStringLiteral("2020年5月23日"));

    // Today is 2010-01-01: a birth on 1990-12-31 gives 20, and a birth date after today gives a
    // negative age (-2), not an error.
    set_today(2010, 1, 1);
    EXPECT_EQ(age_in_years(dates::from_ymd(1990, 12, 31)), 20);
    EXPECT_EQ(age_in_years(dates::from_ymd(2012, 1, 1)), -2);
    // An empty age keeps the birth month and day in today's year (age 0); 29 February moved to a
    // non-leap year becomes the 28th.
    EXPECT_EQ(birth_date_for_age(dates::from_ymd(1990, 12, 31), QStringLiteral("30")), dates::from_ymd(1980, 12, 31));
    EXPECT_EQ(birth_date_for_age(dates::from_ymd(1990, 12, 31), QString()), dates::from_ymd(2010, 12, 31));
    EXPECT_EQ(birth_date_for_age(dates::from_ymd(1988, 2, 29), QStringLiteral("21")), dates::from_ymd(1989, 2, 28));
    EXPECT_EQ(add_years(dates::from_ymd_hms(1988, 2, 29, 6, 30, 0), 4), dates::from_ymd_hms(1992, 2, 29, 6, 30, 0));
    EXPECT_TRUE(age_is_unknown(dates::from_ymd(2010, 1, 1)));
    EXPECT_TRUE(age_is_unknown(dates::kEmptyDate));
    EXPECT_FALSE(age_is_unknown(dates::from_ymd(2009, 1, 1)));
}

// Each star level looks ahead its own number of days: star 1 covers today and tomorrow (11 shown,
// 21 not), star 2 covers two days (22 shown, 32 not), and star 3 covers four (43 on May 6 shown,
// 53 on May 7 not). Rows are ordered by day, then by star from highest to lowest.
TEST_F(Birthdays, LookAheadByStarLevelAndDayWords) {
    set_today(2012, 5, 2);
    QList<BirthdayPerson> people;
    for (int k = 0; k < 6; ++k) {
        for (int star = 1; star <= 3; ++star)
            people << person(k * 10 + star, star, dates::from_ymd(1980 + k, 5, 2 + k));
    }
    const QStringList expected = {
        QStringLiteral("人3:今日32岁公历生日"),      QStringLiteral("人2:今日32岁公历生日"),
        QStringLiteral("人1:今日32岁公历生日"),      QStringLiteral("人13:明日31岁公历生日"),
        QStringLiteral("人12:明日31岁公历生日"),     QStringLiteral("人11:明日31岁公历生日"),
        QStringLiteral("人23:后日30岁公历生日"),     QStringLiteral("人22:后日30岁公历生日"),
        QStringLiteral("人33:再过四天29岁公历生日"), QStringLiteral("人43:再过五天28岁公历生日"),
    };
    EXPECT_EQ(texts(build_birthday_reminders(people, clock::today())), expected);
}

// Excluded here: not exact, image index 4, star 0 or below, born today, and both kinds of unknown
// date. The three identical entries for 9 yield one row.
TEST_F(Birthdays, CandidatesAndDuplicates) {
    set_today(2012, 5, 2);
    BirthdayPerson not_exact = person(1, 3, dates::from_ymd(1980, 5, 2));
    not_exact.exact = false;
    BirthdayPerson group = person(2, 3, dates::from_ymd(1980, 5, 2));
    group.image_index = 4;
    BirthdayPerson female = person(3, 1, dates::from_ymd(1980, 5, 2));
    female.image_index = 2;
    female.gender = 2;
    const QList<BirthdayPerson> people = {
        not_exact,
        group,
        female,
        person(4, 0, dates::from_ymd(1980, 5, 2)),
        person(5, -2, dates::from_ymd(1980, 5, 2)),
        person(6, 3, dates::from_ymd(2012, 5, 2)), // born today: counts as not entered
        person(7, 3, dates::no_date()),
        person(8, 3, dates::kEmptyDate),
        person(9, 2, dates::from_ymd(2011, 5, 3)),
        person(9, 2, dates::from_ymd(2011, 5, 3)), // the same person in another group
        person(9, 2, dates::from_ymd(2011, 5, 3)),
        person(10, 3, dates::from_ymd(2013, 5, 2)), // a future date gives a negative age
    };
    const QList<BirthdayReminderRow> rows = build_birthday_reminders(people, clock::today());
    EXPECT_EQ(texts(rows), QStringList({QStringLiteral("人10:今日-1岁公历生日"), QStringLiteral("人3:今日32岁公历生日"),
                                        QStringLiteral("人9:明日1岁公历生日")}));
    // Row 1 is the female person, which shows that gender, star and item number are copied into
    // the row.
    EXPECT_EQ(rows[1].person_gender, 2);
    EXPECT_EQ(rows[1].star_level, 1);
    EXPECT_EQ(rows[1].person_item_number, 3);
}

// The day decides the order before the star: star 1 today comes before star 3 tomorrow.
TEST_F(Birthdays, StarOneToday_BeforeStarThreeTomorrow) {
    set_today(2012, 5, 2);
    const QStringList got = texts(build_birthday_reminders(
        {person(1, 3, dates::from_ymd(1980, 5, 3)), person(2, 1, dates::from_ymd(1980, 5, 2))}, clock::today()));
    EXPECT_EQ(got, QStringList({QStringLiteral("人2:今日32岁公历生日"), QStringLiteral("人1:明日32岁公历生日")}));
}

// In 2013 the 29 February birthday gives no row anywhere in the four-day window from 2-26, so it
// is not moved to 28 February or 1 March; in leap 2012 it falls three days ahead.
TEST_F(Birthdays, TwentyNinthOfFebruary) {
    const QList<BirthdayPerson> people = {person(1, 3, dates::from_ymd(1988, 2, 29))};
    set_today(2013, 2, 26);
    EXPECT_TRUE(build_birthday_reminders(people, clock::today()).isEmpty());
    set_today(2012, 2, 26);
    EXPECT_EQ(texts(build_birthday_reminders(people, clock::today())),
              QStringList({QStringLiteral("人1:再过四天24岁公历生日")}));
}

// A lunar birthday is matched on the lunar month and day of the current year, and a birth in a
// leap month matches the ordinary month of the same number.
TEST_F(Birthdays, LunarBirthdays) {
    // Born 1990-02-04, lunar 1990-1-9; in 2012 lunar 1-9 is 31 January.
    set_today(2012, 1, 30);
    EXPECT_EQ(texts(build_birthday_reminders({person(1, 2, dates::from_ymd(1990, 2, 4), true)}, clock::today())),
              QStringList({QStringLiteral("人1:明日22岁农历生日")}));
    // Born in the leap fourth month of 2020 (2020-05-23 is leap 4-1); 2021-05-12 is 4-1.
    set_today(2021, 5, 12);
    EXPECT_EQ(texts(build_birthday_reminders({person(2, 1, dates::from_ymd(2020, 5, 23), true)}, clock::today())),
              QStringList({QStringLiteral("人2:今日1岁农历生日")}));
    // A birth date without a lunar date never matches.
    EXPECT_TRUE(build_birthday_reminders({person(3, 3, dates::from_ymd(1850, 1, 1), true)}, clock::today()).isEmpty());
}

// Birthdays: zodiac, constellation, lunar label, age, and the birthday
// reminders. "Today" comes from the clock, except for the reminders, which
// are given the day of their build.
#pragma once

#include "platform/dates.h"

#include <QList>
#include <QString>

namespace nexalia::relations {

// The Chinese zodiac animal of a date; the animal year changes at the moment
// of 立春 (Beijing time), compared together with the time of day.
QString zodiac_of_date(dates::DateTime date);
// The Western constellation of a date's month and day.
QString constellation_of_date(dates::DateTime date);

// "农历 " + lunar year + "年" + lunar month + "月" + lunar day + "日"; empty
// for a day without a lunar date (the unknown date among them).
QString lunar_date_label(dates::DateTime date);

// The birth date parts the birthday panel shows in view mode.
struct BirthdayCalendarTexts {
    bool known = false;                      // false: the switch is hidden and the exact box off
    QString calendar_caption;                // "公历", "农历" or "未知"
    QString year_text, month_text, day_text; // "1990年", "2月", "4日" or ""
};
BirthdayCalendarTexts birthday_calendar_texts(bool show_lunar, dates::DateTime birth_date);

// Age in years: year of today minus year of the birth date.
int age_in_years(dates::DateTime birth_date);
// The birth date that follows an age typed on the general page: the date moved
// by (year of today - its year) - age years ("" counts as 0).
dates::DateTime birth_date_for_age(dates::DateTime birth_date, const QString &age_text);
// A date moved by whole years, same month, day and time of day; 29 February
// becomes 28 February in a common year.
dates::DateTime add_years(dates::DateTime date, int years);
// True when the age reads as unknown: the date is today, or an unknown date
// (the empty date or 100-01-01).
bool age_is_unknown(dates::DateTime birth_date);

// What the birthday reminders need of one record.
struct BirthdayPerson {
    qint32 item_number = 0;                         // 项目编号
    qint32 image_index = 0;                         // 图片索引
    qint32 star_level = 0;                          // 星级
    bool exact = false;                             // 生日准确
    bool show_lunar = false;                        // 显示农历
    dates::DateTime birth_date = dates::kEmptyDate; // 出生日
    QString name;                                   // 姓名
    qint32 gender = 0;                              // 性别
};

struct BirthdayReminderRow {
    QString person_name;
    qint32 person_gender = 0;
    qint32 star_level = 0;
    qint32 person_item_number = 0;
    QString birthday_text; // for example 明日30岁公历生日

    bool operator==(const BirthdayReminderRow &) const = default;
};

// Birthdays on `today` (a day without time of day) and the next days (look-ahead by star level), in the
// order of the list: star level 3, 2, 1 today, then tomorrow, and so on.
QList<BirthdayReminderRow> build_birthday_reminders(const QList<BirthdayPerson> &records, dates::DateTime today);

} // namespace nexalia::relations

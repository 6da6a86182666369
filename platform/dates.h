// Date-time values: days since 1899-12-30 as a double, the fraction the time
// of day (OLE Automation semantics: for negative values the whole part is the
// day and the absolute fraction the time, so -1.25 is 1899-12-29 06:00).
// 0.0 is the empty date 1899-12-30; 0100-01-01 is the "no date" value that a
// text which is no date converts to. Every helper that reads a value takes
// NaN, an infinity and a value outside 0100-01-01 .. 9999-12-31 for the
// empty date.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace nexalia::dates {

using DateTime = double;

constexpr DateTime kEmptyDate = 0.0; // 1899-12-30

// A value read from a file as a date: itself, or the empty date when the
// helpers read it so (NaN, an infinity, a value outside the range).
DateTime stored_date(double v);

DateTime from_ymd(int year, int month, int day);
DateTime from_ymd_hms(int year, int month, int day, int hour, int minute, int second);
DateTime from_qdate(const QDate &d);
DateTime from_qdatetime(const QDateTime &dt); // local wall-clock fields
QDate to_qdate(DateTime v);
QDateTime to_qdatetime(DateTime v);

struct Parts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};
Parts split(DateTime v);

// The value of 0100-01-01, which sorts before every real date.
DateTime no_date();

// year*10000 + month*100 + day; the time of day is ignored. Works for dates
// before 1899-12-30 too.
int date_to_yyyymmdd(DateTime v);

// "%d年%d月%d日" without leading zeros, followed by "%d时%d分%d秒" only when
// the time of day is not midnight.
QString date_text(DateTime v);

// Text to date: full-width characters count as half-width; a year of up to
// four digits, a month and a day of up to two digits each, separated by
// "-", "/", "." or ":" or followed by "年", "月", "日"; optionally followed by
// a blank or separator and a time of day (hours, minutes, seconds of up to two
// digits, separated the same way or followed by "时", "分", "秒"); nothing
// after it. A year below 100, a month outside 1..12, a day the month lacks or
// any other text gives no_date().
DateTime text_to_date(const QString &s);

// True for the two values that mean "no birth date": 1899-12-30 and 0100-01-01.
bool is_unknown_date(DateTime v);

// Whole days from a to b (b - a), ignoring the time of day.
int days_between(DateTime a, DateTime b);

} // namespace nexalia::dates

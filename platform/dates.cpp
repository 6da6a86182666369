#include "platform/dates.h"

#include "platform/text.h"

#include <cmath>

namespace nexalia::dates {

namespace {

constexpr int kSecondsPerDay = 86400;

// Julian day number of the empty date 1899-12-30.
qint64 epoch_julian_day() { return QDate(1899, 12, 30).toJulianDay(); }

// Day number and second of the day of a value, rounded to the nearest second.
// The whole part (towards zero) is the day, the absolute fraction the time.
struct DaySecond {
    qint64 day;
    int second;
};

// The days a date can fall on: 0100-01-01 to 9999-12-31.
constexpr qint64 kFirstDay = -657434;
constexpr qint64 kLastDay = 2958465;

// Whether a value falls on a day of the range, to the nearest second (NaN
// fails every comparison).
bool in_range(DateTime v) { return v > double(kFirstDay - 1) && v < double(kLastDay + 1) - 0.5 / kSecondsPerDay; }

// Every date read goes through here. A stored value may come from a damaged
// file or another tool: NaN, an infinity or a day outside the range is the
// empty date, so no date helper converts it out of range or shows it.
DaySecond day_and_second(DateTime v) {
    if (!in_range(v))
        return {0, 0};
    const double whole = std::trunc(v);
    qint64 day = qint64(whole);
    long second = std::lround(std::fabs(v - whole) * kSecondsPerDay);
    if (second >= kSecondsPerDay) { // within half a second of the next midnight
        ++day;
        second = 0;
    }
    if (day > kLastDay)
        return {0, 0};
    return {day, int(second)};
}

DateTime from_day_second(qint64 day, int second) {
    const double fraction = double(second) / kSecondsPerDay;
    return day >= 0 ? double(day) + fraction : double(day) - fraction;
}

} // namespace

DateTime stored_date(double v) { return in_range(v) ? v : kEmptyDate; }

DateTime from_ymd(int year, int month, int day) { return from_ymd_hms(year, month, day, 0, 0, 0); }

DateTime from_ymd_hms(int year, int month, int day, int hour, int minute, int second) {
    const QDate d(year, month, day);
    if (!d.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return no_date();
    return from_day_second(d.toJulianDay() - epoch_julian_day(), hour * 3600 + minute * 60 + second);
}

DateTime from_qdate(const QDate &d) {
    if (!d.isValid())
        return no_date();
    return double(d.toJulianDay() - epoch_julian_day());
}

DateTime from_qdatetime(const QDateTime &dt) {
    if (!dt.isValid())
        return no_date();
    const QDate d = dt.date();
    const QTime t = dt.time();
    return from_ymd_hms(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

QDate to_qdate(DateTime v) { return QDate::fromJulianDay(epoch_julian_day() + day_and_second(v).day); }

QDateTime to_qdatetime(DateTime v) {
    const DaySecond ds = day_and_second(v);
    return QDateTime(QDate::fromJulianDay(epoch_julian_day() + ds.day), QTime(0, 0).addSecs(ds.second));
}

Parts split(DateTime v) {
    const DaySecond ds = day_and_second(v);
    const QDate d = QDate::fromJulianDay(epoch_julian_day() + ds.day);
    Parts p;
    p.year = d.year();
    p.month = d.month();
    p.day = d.day();
    p.hour = ds.second / 3600;
    p.minute = ds.second / 60 % 60;
    p.second = ds.second % 60;
    return p;
}

DateTime no_date() {
    static const DateTime value = from_qdate(QDate(100, 1, 1));
    return value;
}

int date_to_yyyymmdd(DateTime v) {
    const Parts p = split(v);
    return p.year * 10000 + p.month * 100 + p.day;
}

QString date_text(DateTime v) {
    const Parts p = split(v);
    QString s = QStringLiteral("%1年%2月%3日").arg(p.year).arg(p.month).arg(p.day);
    if (p.hour != 0 || p.minute != 0 || p.second != 0)
        s += QStringLiteral("%1时%2分%3秒").arg(p.hour).arg(p.minute).arg(p.second);
    return s;
}

namespace {

// A small cursor over a date text.
class Scanner {
public:
    explicit Scanner(const QString &s) : s_(s) {}

    bool at_end() const { return i_ >= s_.size(); }

    // Reads 1..max_digits decimal digits; false when there is none or too many.
    bool number(int max_digits, int &value) {
        qsizetype k = i_;
        value = 0;
        while (k < s_.size() && s_.at(k) >= u'0' && s_.at(k) <= u'9') {
            if (k - i_ == max_digits)
                return false;
            value = value * 10 + (s_.at(k).unicode() - u'0');
            ++k;
        }
        if (k == i_)
            return false;
        i_ = k;
        return true;
    }

    bool take(QChar c) {
        if (!at_end() && s_.at(i_) == c) {
            ++i_;
            return true;
        }
        return false;
    }

    bool separator() { return take(u'-') || take(u'/') || take(u'.') || take(u':'); }

    bool blanks() {
        const qsizetype start = i_;
        while (take(u' ') || take(u'\t')) {}
        return i_ > start;
    }

private:
    const QString &s_;
    qsizetype i_ = 0;
};

// h, then minutes and seconds each introduced by a separator or by the unit
// of the part before; a lone hour needs its unit "时".
bool scan_time(Scanner &in, int &hour, int &minute, int &second) {
    if (!in.number(2, hour))
        return false;
    const bool hour_unit = in.take(u'时');
    if (!hour_unit && !in.separator())
        return false;
    if (in.at_end())
        return hour_unit;
    if (!in.number(2, minute))
        return false;
    const bool minute_unit = in.take(u'分');
    if (in.at_end())
        return true;
    if (!minute_unit && !in.separator())
        return false;
    if (in.at_end())
        return minute_unit;
    if (!in.number(2, second))
        return false;
    in.take(u'秒');
    return true;
}

} // namespace

DateTime text_to_date(const QString &s) {
    QString t = text::to_half_width(s).trimmed();
    Scanner in(t);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!in.number(4, year) || !(in.take(u'年') || in.separator()))
        return no_date();
    if (!in.number(2, month) || !(in.take(u'月') || in.separator()))
        return no_date();
    if (!in.number(2, day))
        return no_date();
    const bool day_unit = in.take(u'日');
    if (!in.at_end()) {
        // A time follows after blanks, a separator, or directly after "日".
        if (!in.blanks() && !in.separator() && !day_unit)
            return no_date();
        if (!scan_time(in, hour, minute, second) || !in.at_end())
            return no_date();
    }
    if (year < 100)
        return no_date();
    return from_ymd_hms(year, month, day, hour, minute, second);
}

bool is_unknown_date(DateTime v) {
    const int ymd = date_to_yyyymmdd(v);
    return ymd == 18991230 || ymd == 1000101;
}

int days_between(DateTime a, DateTime b) { return int(day_and_second(b).day - day_and_second(a).day); }

} // namespace nexalia::dates

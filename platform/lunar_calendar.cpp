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

LunarDate compute(const QDate &date)
{
    LunarDate result;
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

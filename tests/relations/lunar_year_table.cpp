// Prints the rows of the lunar year table in platform/lunar_calendar.cpp from
// the computation (ICU's Chinese calendar with the corrected months), for the
// days the table covers: run it after a correction and paste its output.
//   lunar_year_table > rows.txt
#include "platform/lunar_calendar.h"

#include <QDate>

#include <cstdio>
#include <vector>

using namespace nexalia::lunar;

int main() {
    struct Month {
        QDate start;
        int year, month;
        bool leap;
        int length;
    };
    std::vector<Month> months;
    const QDate end(2100, 1, 10);
    for (QDate d(1901, 2, 19); d < end; d = d.addDays(1)) {
        const LunarDate l = computed_lunar_date(d.year(), d.month(), d.day());
        if (l.day == 1)
            months.push_back({d, l.year, l.month, l.leap, 0});
    }
    months.push_back({end, 0, 0, false, 0});
    for (size_t i = 0; i + 1 < months.size(); ++i)
        months[i].length = int(months[i].start.daysTo(months[i + 1].start));
    for (size_t i = 0; i + 1 < months.size();) {
        const int year = months[i].year;
        int leap = 0, count = 0;
        unsigned long_months = 0;
        size_t j = i;
        for (; j + 1 < months.size() && months[j].year == year; ++j, ++count) {
            if (months[j].leap)
                leap = months[j].month;
            if (months[j].length == 30)
                long_months |= 1u << count;
        }
        std::printf("    {%d, %d, %d, %d, %d, 0x%04x},\n", year, months[i].start.month(), months[i].start.day(), leap,
                    count, long_months);
        i = j;
    }
    return 0;
}

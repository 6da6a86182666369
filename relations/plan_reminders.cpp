/*
 * Decides which pending plans are due relative to a given day and builds the rows of the two
 * reminder lists. due_kind first moves an anniversary into today's year, then compares whole days
 * against the entry's advance or delay days. collect_due_rows parses a record's 事件提醒 text and
 * copies each due entry, with the person's name, gender and number, into a row. The interaction
 * builder takes each 项目编号 once among persons other than "我", the affairs builder takes only the
 * first "我" record, and both sort their rows earliest date first.
 */
#include "relations/plan_reminders.h"

#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/text.h"

#include <algorithm>

namespace nexalia::relations {
namespace {

const QString kMyItemName = QStringLiteral("我");

// Only records with image index 0 or 2 take part in either reminder list.
bool is_person_image(qint32 image_index) { return image_index == 0 || image_index == 2; }

// An anniversary's date in the current year; 29 February becomes 28 February
// in a common year.
dates::DateTime anniversary_in_year(dates::DateTime stored, int year) {
    const dates::Parts d = dates::split(stored);
    auto text_of = [&](int day) { return QStringLiteral("%1年%2月%3日").arg(year).arg(d.month).arg(day); };
    // For example, with stored month 2 and day 29 in a year without that day, the first text does
    // not parse, so day 28 is tried.
    dates::DateTime r = dates::text_to_date(text_of(d.day));
    if (r == dates::no_date())
        r = dates::text_to_date(text_of(d.day - 1));
    return r;
}

QString due_kind(const PlanEntry &entry, dates::DateTime today) {
    dates::DateTime reminder = dates::text_to_date(entry.plan_date);
    if (read_plan_content(entry.plan_content).anniversary)
        reminder = anniversary_in_year(reminder, dates::split(today).year);
    const int key = dates::date_to_yyyymmdd(reminder);
    const int today_key = dates::date_to_yyyymmdd(today);
    // Equal day keys mean due today, whatever the advance and delay days hold.
    if (key == today_key)
        return QStringLiteral("今日任务");
    if (key > today_key) {
        const double ahead = dates::days_between(today, reminder);
        // The plan is due once the days ahead no longer exceed the advance days. For example, 3
        // days ahead with advance 5 gives -2 and is due, while 6 days ahead gives 1 and is not.
        if (ahead - text::text_to_number(entry.advance_days) <= 1e-7)
            return QStringLiteral("提前提醒");
    } else {
        // A past date, including an anniversary already passed this year, stays due while the days
        // late do not exceed the delay days.
        const double late = dates::days_between(reminder, today);
        if (late - text::text_to_number(entry.delay_days) <= 1e-7)
            return QStringLiteral("延误提醒");
    }
    return QString();
}

// Appends a row for each due entry of a record's pending list.
void collect_due_rows(const PlanHolder &record, dates::DateTime today, PlanList &rows) {
    PlanList plans;
    parse_plan_list(record.pending_plans, plans);
    for (const PlanEntry &entry : plans) {
        const QString kind = due_kind(entry, today);
        if (kind.isEmpty())
            continue;
        // The row is a copy; the person members filled here are never stored by
        // serialize_plan_list.
        PlanEntry row = entry;
        row.person_name = record.name;
        row.person_gender = record.gender;
        row.person_item_number = record.item_number;
        row.reminder_kind = kind;
        rows.append(row);
    }
}

PlanList sorted_rows(const PlanList &rows) {
    PlanList sorted;
    sort_reminders_by_date(rows, sorted, 0);
    return sorted;
}

} // namespace

// The clock is read on every call.
QString reminder_kind(const PlanEntry &entry) { return due_kind(entry, clock::today()); }

int has_due_plan(const PlanList &list) {
    const dates::DateTime today = clock::today();
    const int today_key = dates::date_to_yyyymmdd(today);
    for (const PlanEntry &entry : list) {
        const dates::DateTime date = dates::text_to_date(entry.plan_date);
        // Unlike due_kind, this uses the stored date even for an anniversary. A plan dated today
        // counts as 0 days ahead, so it is due whenever its advance days are at least 0.
        if (dates::date_to_yyyymmdd(date) >= today_key) {
            if (dates::days_between(today, date) - text::text_to_number(entry.advance_days) <= 1e-7)
                return 1;
        } else if (dates::days_between(date, today) - text::text_to_number(entry.delay_days) <= 1e-7) {
            return 1;
        }
    }
    return 0;
}

PlanList build_interaction_reminders(const QList<PlanHolder> &records, dates::DateTime today) {
    QList<const PlanHolder *> candidates;
    for (const PlanHolder &r : records) {
        if (r.item_name != kMyItemName && is_person_image(r.image_index) && !r.pending_plans.isEmpty())
            candidates.append(&r);
    }
    // Ordered by 项目编号 so that the records of a person placed in several
    // groups lie together; only the first of them is used.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PlanHolder *a, const PlanHolder *b) { return a->item_number < b->item_number; });
    PlanList rows;
    const PlanHolder *previous = nullptr;
    for (const PlanHolder *r : candidates) {
        // stable_sort keeps the input order among equal numbers, so the records skipped here are
        // the later ones of each number.
        if (previous && previous->item_number == r->item_number)
            continue;
        previous = r;
        collect_due_rows(*r, today, rows);
    }
    return sorted_rows(rows);
}

PlanList build_affairs_reminders(const QList<PlanHolder> &records, dates::DateTime today) {
    PlanList rows;
    for (const PlanHolder &r : records) {
        // The break stops at the first matching record, so any later "我" record is ignored.
        if (r.item_name == kMyItemName && is_person_image(r.image_index)) {
            collect_due_rows(r, today, rows);
            break;
        }
    }
    return sorted_rows(rows);
}

QString reminder_subject_text(const PlanEntry &row) {
    const PlanContent c = read_plan_content(row.plan_content);
    if (c.has_subject && !c.subject.isEmpty())
        return c.subject;
    if (c.anniversary)
        return QStringLiteral("纪念日");
    return QStringLiteral("无标题");
}

QString reminder_detail_text(const PlanEntry &row, bool affairs_page) {
    const PlanContent c = read_plan_content(row.plan_content);
    const QString kind = affairs_page ? QStringLiteral("计划") : QStringLiteral("交往");
    const QString strategy = QStringLiteral("\r\n[策略方法]：") + row.plan_strategy;
    // An old entry without "★" shows its whole plan_content as the content; newer entries show
    // subject and content on separate lines.
    if (!c.has_subject)
        return QStringLiteral("[%1内容]：").arg(kind) + row.plan_content + strategy;
    return QStringLiteral("[%1主题]：").arg(kind) + c.subject + QStringLiteral("\r\n[%1内容]：").arg(kind) + c.content
           + strategy;
}

} // namespace nexalia::relations

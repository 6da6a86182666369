// Interaction and affairs reminders: which pending plans are due today, the
// rows of the reminder lists and their texts. The builders are given "today"
// (a build of the reminder window reads the clock once); the single tests
// read the clock.
#pragma once

#include "platform/dates.h"
#include "relations/plan_list.h"

#include <QList>
#include <QString>

namespace nexalia::relations {

// The reminder kind of a plan today: "今日任务", "提前提醒", "延误提醒", or ""
// when it is not due. An anniversary is moved into the current year first.
QString reminder_kind(const PlanEntry &entry);

// 1 when a plan of the list is due by its stored date and its advance and
// delay days (no anniversary moving, no kind), else 0.
int has_due_plan(const PlanList &list);

// What the reminder builders need of one record of the library.
struct PlanHolder {
    qint32 item_number = 0; // 项目编号
    QString item_name;      // 项目名称
    qint32 image_index = 0; // 图片索引
    QString name;           // 姓名
    qint32 gender = 0;      // 性别
    QString pending_plans;  // 事件提醒
};

// Plans due on `today` (a day without time of day) of every person except "我" (one person per 项目编号,
// the first record of the lowest number kept), earliest date first.
PlanList build_interaction_reminders(const QList<PlanHolder> &records, dates::DateTime today);
// Plans due on `today` of the first person record labelled "我", earliest date first.
PlanList build_affairs_reminders(const QList<PlanHolder> &records, dates::DateTime today);

// Column "主题": the subject, else "纪念日" for an anniversary, else "无标题".
QString reminder_subject_text(const PlanEntry &row);
// The detail text of a row on the interaction or the affairs page.
QString reminder_detail_text(const PlanEntry &row, bool affairs_page);

} // namespace nexalia::relations

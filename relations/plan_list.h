// Interaction and affairs plans: the entry, the list and the packed text
// stored in 事件提醒 and 事件历史.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace nexalia::relations {

// One plan. Members 1-6 are stored; the last four are filled only on the rows
// of the reminder lists and are never stored.
struct PlanEntry {
    QString plan_date;      // "%d年%d月%d日"
    QString plan_content;   // "content★subject★mark★" (old entries: content alone)
    QString plan_strategy;
    QString advance_days;   // as typed; older libraries may hold a status word
    QString delay_days;     // as typed
    QString completion;     // "-1", "0" pending, "1" done, "2" cancelled, "3" failed

    QString person_name;
    qint32 person_gender = 0;
    qint32 person_item_number = 0;
    QString reminder_kind;  // "今日任务", "提前提醒" or "延误提醒"

    bool operator==(const PlanEntry &) const = default;
};

// Positions in a list count from 1; 0 means no entry.
using PlanList = QList<PlanEntry>;

} // namespace nexalia::relations

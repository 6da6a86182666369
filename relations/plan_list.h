// Interaction and affairs plans: the entry, the list and the packed text
// stored in 事件提醒 and 事件历史.
#pragma once

#include "platform/selected_list.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace nexalia::relations {

// One plan. Members 1-6 are stored; the last four are filled only on the rows
// of the reminder lists and are never stored.
struct PlanEntry {
    QString plan_date;    // "%d年%d月%d日"
    QString plan_content; // "content★subject★mark★" (old entries: content alone)
    QString plan_strategy;
    QString advance_days; // as typed; older libraries may hold a status word
    QString delay_days;   // as typed
    QString completion;   // "-1", "0" pending, "1" done, "2" cancelled, "3" failed

    QString person_name;
    qint32 person_gender = 0;
    qint32 person_item_number = 0;
    QString reminder_kind; // "今日任务", "提前提醒" or "延误提醒"

    bool operator==(const PlanEntry &) const = default;
};

// Positions in a list count from 1; 0 means no entry.
using PlanList = QList<PlanEntry>;
// A plan list with its selected entry, as a plan page edits it.
using PlanSelection = SelectedList<PlanEntry>;

// The shown record's two plan lists, each in its working and committed copy:
// the pending plans (事件提醒) and the history (事件历史).
struct PlanLists {
    EditedList<PlanEntry> pending, history;
};

} // namespace nexalia::relations

namespace nexalia::relations {

// Splits at a separator, keeping empty pieces between separators and dropping
// an empty piece after a trailing one; at most `limit` pieces (0: no limit).
QStringList split_packed(const QString &text, const QString &separator, int limit = 0);

// A field as the stored text keeps it: the entry and field separators typed
// into it become look-alike characters.
QString stored_plan_field(const QString &field);

// Replaces the entries of `list` with those of a stored plan list text.
void parse_plan_list(const QString &text, PlanList &list);
// The stored text of `list` (the first six members of each entry).
QString serialize_plan_list(const PlanList &list);

// The parts of plan_content.
struct PlanContent {
    QString content;
    QString subject;
    bool has_subject = false; // false for old entries without "★"
    bool anniversary = false; // recurs every year on its month and day
};
PlanContent read_plan_content(const QString &plan_content);
// content★subject★mark★, the mark "□" for an anniversary.
QString make_plan_content(const QString &content, const QString &subject, bool anniversary);

// "待执行", "已完成", "已取消", "已失败" by completion index; "" for anything else.
QString plan_status_text(const QString &completion);
// Older libraries kept a status word in advance_days; turns it into a
// completion index (advance_days becomes "0"). Returns true when it changed.
bool convert_status_word(PlanEntry &entry);

// Sets target to source sorted latest date first and returns the new position
// of the entry at `selected` (1-based, 0 stays 0).
int sort_plan_entries_by_date(const PlanList &source, PlanList &target, int selected);
// Sorts a list in place, latest date first; its selection follows the entry
// (the last step of every add, change and move on a plan page).
void sort_by_date(PlanSelection &list);
// The same exchange procedure earliest date first, for the reminder rows.
int sort_reminders_by_date(const PlanList &source, PlanList &target, int selected);

} // namespace nexalia::relations

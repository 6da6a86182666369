/*
 * Reads and writes the packed plan text: each entry ends with "◎", each field with "■", and
 * plan_content splits further at "★" into content, subject and anniversary mark. parse_plan_list
 * and serialize_plan_list cover the six stored members, and every written field passes through
 * without_separators so typed text cannot split an entry. The status helpers map completion
 * indexes and old status words, and all sorts run one exchange procedure on yyyymmdd keys in
 * either direction, carrying the selected position along.
 */
#include "relations/plan_list.h"

#include "platform/dates.h"
#include "platform/exchange_sort.h"
#include "platform/text.h"

namespace nexalia::relations {
namespace {

const QString kEntryEnd = QStringLiteral("◎");
const QString kFieldEnd = QStringLiteral("■");
const QString kContentSeparator = QStringLiteral("★");
const QString kAnniversaryMark = QStringLiteral("□");
// Parsing caps the field split at this count, so any pieces beyond the sixth are dropped.
constexpr int kStoredFields = 6;

// Separators typed into a field would break the entry when it is read back,
// so they are stored as look-alike characters.
QString without_separators(QString field) {
    field.replace(kEntryEnd, QStringLiteral("○"));
    field.replace(kFieldEnd, QStringLiteral("□"));
    return field;
}

// Dates are compared through their yyyymmdd integer, so comparing keys compares calendar days and
// the time of day plays no part.
int date_key(const PlanEntry &e) { return dates::date_to_yyyymmdd(dates::text_to_date(e.plan_date)); }

// The program's exchange sort by date, keys computed once; the selection
// follows its entry.
int exchange_sort(const PlanList &source, PlanList &target, int selected, bool latest_first) {
    QList<int> keys;
    keys.reserve(source.size());
    for (const PlanEntry &e : source)
        keys.append(date_key(e));
    // The selected position goes into exchange_sort_keys, and the value it holds afterwards is
    // returned as the entry's new position.
    int s = selected;
    const QList<int> order = sorting::exchange_sort_keys(
        keys, latest_first ? sorting::Exchange::WhenGreater : sorting::Exchange::WhenLess, s);
    target = sorting::permuted(source, order); // source may be target
    return s;
}

} // namespace

QString stored_plan_field(const QString &field) { return without_separators(field); }

QStringList split_packed(const QString &text, const QString &separator, int limit) {
    QStringList pieces = text::split_keep_empty(text, separator);
    // A limit of 0 or less means no cap; with limit 6, a text of eight fields keeps its first six.
    if (limit > 0 && pieces.size() > limit)
        pieces.resize(limit);
    return pieces;
}

void parse_plan_list(const QString &text, PlanList &list) {
    list.clear();
    for (const QString &entry_text : split_packed(text, kEntryEnd)) {
        // An empty entry (as in "◎◎") holds no plan.
        if (entry_text.isEmpty())
            continue;
        QStringList f = split_packed(entry_text, kFieldEnd, kStoredFields);
        // Only a six-field entry carries its own completion; a shorter one becomes pending. For
        // example, "d■c■s■3■1■" gives five pieces, so completion is "0".
        const bool has_completion = f.size() == kStoredFields;
        // A damaged entry with fewer than five fields keeps what it has.
        while (f.size() < kStoredFields)
            f.append(QString());
        PlanEntry e;
        e.plan_date = f[0];
        e.plan_content = f[1];
        e.plan_strategy = f[2];
        e.advance_days = f[3];
        e.delay_days = f[4];
        e.completion = has_completion ? f[5] : QStringLiteral("0");
        list.append(e);
    }
}

QString serialize_plan_list(const PlanList &list) {
    QString out;
    // Each field is followed by "■" and each entry by "◎". split_packed drops the empty piece
    // after the trailing separator when the text is read back, and the reminder members are never
    // written.
    for (const PlanEntry &e : list) {
        for (const QString *field :
             {&e.plan_date, &e.plan_content, &e.plan_strategy, &e.advance_days, &e.delay_days, &e.completion}) {
            out += without_separators(*field);
            out += kFieldEnd;
        }
        out += kEntryEnd;
    }
    return out;
}

PlanContent read_plan_content(const QString &plan_content) {
    PlanContent c;
    // Without "★", the whole text is the content and has_subject stays false, so
    // reminder_detail_text shows it unsplit.
    if (!plan_content.contains(kContentSeparator)) {
        c.content = plan_content;
        return c;
    }
    const QStringList pieces = split_packed(plan_content, kContentSeparator);
    c.has_subject = true;
    c.content = pieces.value(0);
    c.subject = pieces.value(1);
    // Because make_plan_content ends with "★", an anniversary reads back as "c", "s", "□" and an
    // ordinary plan as "c", "s", ""; only the first counts as an anniversary.
    c.anniversary = pieces.size() == 3 && pieces[2] == kAnniversaryMark;
    return c;
}

QString make_plan_content(const QString &content, const QString &subject, bool anniversary) {
    // A "★" inside the texts would shift the parts when read back.
    const QString star = QStringLiteral("☆");
    // For example, content "a", subject "b" and an anniversary give "a★b★□★".
    return QString(content).replace(kContentSeparator, star) + kContentSeparator
           + QString(subject).replace(kContentSeparator, star) + kContentSeparator
           + (anniversary ? kAnniversaryMark : QString()) + kContentSeparator;
}

QString plan_status_text(const QString &completion) {
    if (completion == QLatin1String("-1") || completion == QLatin1String("0"))
        return QStringLiteral("待执行");
    if (completion == QLatin1String("1"))
        return QStringLiteral("已完成");
    if (completion == QLatin1String("2"))
        return QStringLiteral("已取消");
    if (completion == QLatin1String("3"))
        return QStringLiteral("已失败");
    return QString();
}

bool convert_status_word(PlanEntry &entry) {
    // word refers to advance_days itself, so every comparison happens before it is reset to "0".
    // An unknown word returns false and leaves the entry unchanged.
    const QString &word = entry.advance_days;
    QString completion;
    if (word == QStringLiteral("已完成") || word == QStringLiteral("已成功"))
        completion = QStringLiteral("1");
    else if (word == QStringLiteral("已取消") || word == QStringLiteral("已放弃"))
        completion = QStringLiteral("2");
    else if (word == QStringLiteral("已失败"))
        completion = QStringLiteral("3");
    else
        return false;
    entry.completion = completion;
    entry.advance_days = QStringLiteral("0");
    return true;
}

int sort_plan_entries_by_date(const PlanList &source, PlanList &target, int selected) {
    return exchange_sort(source, target, selected, true);
}

void sort_by_date(PlanSelection &list) {
    // Source and target are the same list here, which exchange_sort allows because all keys are
    // taken before target is assigned.
    list.selected = sort_plan_entries_by_date(list.items, list.items, list.selected);
}

int sort_reminders_by_date(const PlanList &source, PlanList &target, int selected) {
    // The reminder builders pass 0, so no selection is followed.
    return exchange_sort(source, target, selected, false);
}

} // namespace nexalia::relations

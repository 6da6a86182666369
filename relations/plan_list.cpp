#include "relations/plan_list.h"

#include "platform/dates.h"
#include "platform/text.h"

namespace nexalia::relations {
namespace {

const QString kEntryEnd = QStringLiteral("◎");
const QString kFieldEnd = QStringLiteral("■");
const QString kContentSeparator = QStringLiteral("★");
const QString kAnniversaryMark = QStringLiteral("□");
constexpr int kStoredFields = 6;

// Separators typed into a field would break the entry when it is read back,
// so they are stored as look-alike characters.
QString without_separators(QString field)
{
    field.replace(kEntryEnd, QStringLiteral("○"));
    field.replace(kFieldEnd, QStringLiteral("□"));
    return field;
}

int date_key(const PlanEntry &e)
{
    return dates::date_to_yyyymmdd(dates::text_to_date(e.plan_date));
}

// The program's exchange sort: every pair (i, j) is visited and swapped when
// out of order; the selection follows its entry. Keys are computed once.
int exchange_sort(const PlanList &source, PlanList &target, int selected, bool latest_first)
{
    const int n = int(source.size());
    QList<int> keys(n);
    for (int i = 0; i < n; ++i)
        keys[i] = date_key(source[i]);
    QList<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    int s = selected;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const int ki = keys[i - 1];
            const int kj = keys[j - 1];
            if (latest_first ? ki > kj : ki < kj) {
                std::swap(keys[i - 1], keys[j - 1]);
                std::swap(order[i - 1], order[j - 1]);
                if (s == i)
                    s = j;
                else if (s == j)
                    s = i;
            }
        }
    }
    PlanList sorted;
    sorted.reserve(n);
    for (int i = 0; i < n; ++i)
        sorted.append(source[order[i]]);
    target = std::move(sorted);  // source may be target
    return s;
}

} // namespace

QString stored_plan_field(const QString &field)
{
    return without_separators(field);
}

QStringList split_packed(const QString &text, const QString &separator, int limit)
{
    QStringList pieces = text::split_keep_empty(text, separator);
    if (limit > 0 && pieces.size() > limit)
        pieces.resize(limit);
    return pieces;
}

void parse_plan_list(const QString &text, PlanList &list)
{
    list.clear();
    for (const QString &entry_text : split_packed(text, kEntryEnd)) {
        // An empty entry (as in "◎◎") holds no plan.
        if (entry_text.isEmpty())
            continue;
        QStringList f = split_packed(entry_text, kFieldEnd, kStoredFields);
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

QString serialize_plan_list(const PlanList &list)
{
    QString out;
    for (const PlanEntry &e : list) {
        for (const QString *field : {&e.plan_date, &e.plan_content, &e.plan_strategy,
                                     &e.advance_days, &e.delay_days, &e.completion}) {
            out += without_separators(*field);
            out += kFieldEnd;
        }
        out += kEntryEnd;
    }
    return out;
}

PlanContent read_plan_content(const QString &plan_content)
{
    PlanContent c;
    if (!plan_content.contains(kContentSeparator)) {
        c.content = plan_content;
        return c;
    }
    const QStringList pieces = split_packed(plan_content, kContentSeparator);
    c.has_subject = true;
    c.content = pieces.value(0);
    c.subject = pieces.value(1);
    c.anniversary = pieces.size() == 3 && pieces[2] == kAnniversaryMark;
    return c;
}

QString make_plan_content(const QString &content, const QString &subject, bool anniversary)
{
    // A "★" inside the texts would shift the parts when read back.
    const QString star = QStringLiteral("☆");
    return QString(content).replace(kContentSeparator, star) + kContentSeparator
        + QString(subject).replace(kContentSeparator, star) + kContentSeparator
        + (anniversary ? kAnniversaryMark : QString()) + kContentSeparator;
}

QString plan_status_text(const QString &completion)
{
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

bool convert_status_word(PlanEntry &entry)
{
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

int sort_plan_entries_by_date(const PlanList &source, PlanList &target, int selected)
{
    return exchange_sort(source, target, selected, true);
}

int sort_reminders_by_date(const PlanList &source, PlanList &target, int selected)
{
    return exchange_sort(source, target, selected, false);
}

} // namespace nexalia::relations

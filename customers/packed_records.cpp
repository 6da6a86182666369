#include "customers/packed_records.h"

#include "platform/text.h"

namespace nexalia::customers {

QList<QStringList> parse_packed_records(const QString &text, int n, const QString &field_sep,
                                        const QString &record_sep) {
    QList<QStringList> records;
    if (n <= 0)
        return records;
    for (const QString &piece : text::split_keep_empty(text, record_sep)) {
        QStringList fields = text::split_keep_empty(piece, field_sep);
        // A damaged piece (a lost field, or a field text holding the record
        // separator) is filled up rather than dropped, so that nothing reads
        // past its end and no entry silently disappears on the next save.
        if (fields.size() > n)
            fields.erase(fields.begin() + n, fields.end());
        while (fields.size() < n)
            fields.append(QString());
        records.append(fields);
    }
    return records;
}

QString serialize_packed_records(const QList<QStringList> &records, int n, const QString &field_sep,
                                 const QString &record_sep) {
    QString text;
    for (const QStringList &record : records) {
        for (int i = 0; i < n; ++i) {
            if (i < record.size())
                text += record.at(i);
            text += field_sep;
        }
        text += record_sep;
    }
    return text;
}

} // namespace nexalia::customers

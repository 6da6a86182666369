// Packed record lists: records of n texts packed into one text, each field
// followed by a field separator and each record by a record separator.
// Separators are matched at whole characters; there is no escaping.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nexalia::customers {

// Splits text into records of exactly n fields. A piece with fewer than n
// fields (a damaged record) is filled up with empty texts rather than dropped;
// a piece with more keeps its first n. The empty text gives no record.
QList<QStringList> parse_packed_records(const QString &text, int n, const QString &field_sep,
                                        const QString &record_sep);

// Every record's first n fields each followed by field_sep, then record_sep.
// A record holding fewer than n fields is written with empty texts for the rest.
QString serialize_packed_records(const QList<QStringList> &records, int n, const QString &field_sep,
                                 const QString &record_sep);

} // namespace nexalia::customers

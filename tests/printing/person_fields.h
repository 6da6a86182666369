// A person of a test made of the given fields; every other field reads empty.
#pragma once

#include "printing/print_field_grid.h"

#include <QHash>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace nexalia::printing::testing {

using Fields = QHash<QString, QVariant>;

inline FieldReader person(const Fields &fields) {
    return [fields](const QString &name) { return fields.value(name, QVariant(QString())); };
}

} // namespace nexalia::printing::testing

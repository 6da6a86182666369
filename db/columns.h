// The loaded values of one field for every record in memory, kept compact:
// integers and logicals in a vector of 32-bit integers, reals and dates in a
// vector of doubles, texts as UTF-8 one after another in one buffer. A
// record finds its value by its slot, which stays while the record lives in
// memory, however records are inserted, moved or sorted around it.
#pragma once

#include "db/record_db.h"

#include <sqlcipher/sqlite3.h>

#include <QVariant>

#include <string>
#include <vector>

namespace nexalia::db {

class Column {
public:
    explicit Column(FieldType type = FieldType::Text) : type_(type) {}

    bool loaded() const { return loaded_; }
    // Holds `count` blank values from now on.
    void load(size_t count);
    // Holds nothing (the values are read from the file again when needed).
    void unload();
    // Room for `count` values; new slots are blank. Nothing while not loaded.
    void resize(size_t count);

    // A value as the engine reads it: int, bool, double or QString by type.
    QVariant get(quint32 slot) const;
    // An integer or logical value, without a QVariant.
    qint32 int_at(quint32 slot) const { return ints_[slot]; }
    // Takes a value as its field stores it (already coerced), or column i of
    // the current row of a statement. False when a text would make the
    // column too large to hold: it is then unloaded.
    bool set(quint32 slot, const QVariant &value);
    bool set(quint32 slot, sqlite3_stmt *st, int i);

private:
    bool set_text(quint32 slot, const char *utf8, quint32 size);
    void compact();

    FieldType type_;
    bool loaded_ = false;
    std::vector<qint32> ints_;  // integer and logical fields
    std::vector<double> reals_; // real and date-time fields
    // Text and memo fields: where each value lies in texts_ (0 for the empty
    // text), as its byte count followed by its bytes.
    std::vector<quint32> text_at_;
    std::string texts_;
    size_t unused_ = 0; // bytes of texts_ that no slot refers to any more
};

} // namespace nexalia::db

/*
 * Keeps one field's values by slot and grows, empties and packs their storage: numbers in plain
 * vectors, texts as length-prefixed UTF-8 entries appended to one string. load must run before set
 * or get. set_text appends each new text and counts the bytes of the text it replaces as unused;
 * compact rewrites the string once that waste grows, moving each slot's offset.
 */
#include "db/columns.h"

#include "db/schema.h"

#include <cstring>
#include <limits>

namespace nexalia::db {

namespace {

bool held_as_int(FieldType t) { return t == FieldType::Integer || t == FieldType::Logical; }
bool held_as_real(FieldType t) { return t == FieldType::Real || t == FieldType::DateTime; }

// Offsets into the text buffer are 32-bit: a column whose texts outgrow
// that (4 GB) is given up and read from the file.
constexpr size_t kMostTextBytes = std::numeric_limits<quint32>::max();

} // namespace

void Column::load(size_t count) {
    unload();
    loaded_ = true;
    if (is_textual(type_))
        texts_.assign(1, '\0'); // offset 0 is the empty text
    resize(count);
}

void Column::unload() {
    loaded_ = false;
    // Swapping with empty containers releases their memory, which clearing alone would keep.
    std::vector<qint32>().swap(ints_);
    std::vector<double>().swap(reals_);
    std::vector<quint32>().swap(text_at_);
    std::string().swap(texts_);
    unused_ = 0;
}

void Column::resize(size_t count) {
    if (!loaded_)
        return;
    if (held_as_int(type_))
        ints_.resize(count, 0);
    else if (held_as_real(type_))
        reals_.resize(count, 0.0);
    else if (is_textual(type_))
        text_at_.resize(count, 0);
}

QVariant Column::get(quint32 slot) const {
    switch (type_) {
    case FieldType::Integer: return ints_[slot];
    case FieldType::Logical: return ints_[slot] != 0;
    case FieldType::Real:
    case FieldType::DateTime: return reals_[slot];
    case FieldType::Text:
    case FieldType::Memo: {
        const quint32 at = text_at_[slot];
        if (at == 0)
            return QString();
        quint32 size = 0;
        // The length is copied out byte by byte because an offset into the string need not be
        // aligned for quint32.
        std::memcpy(&size, texts_.data() + at, sizeof size);
        return QString::fromUtf8(texts_.data() + at + sizeof size, qsizetype(size));
    }
    case FieldType::Bytes: break;
    }
    return QVariant();
}

bool Column::set(quint32 slot, const QVariant &value) {
    if (held_as_int(type_))
        ints_[slot] = type_ == FieldType::Logical ? qint32(value.toBool()) : qint32(value.toInt());
    else if (held_as_real(type_))
        reals_[slot] = value.toDouble();
    else if (is_textual(type_)) {
        const QByteArray utf8 = value.toString().toUtf8();
        return set_text(slot, utf8.constData(), quint32(utf8.size()));
    }
    return true;
}

bool Column::set(quint32 slot, sqlite3_stmt *st, int i) {
    if (held_as_int(type_))
        ints_[slot] = type_ == FieldType::Logical ? qint32(sqlite3_column_int(st, i) != 0) : sqlite3_column_int(st, i);
    else if (held_as_real(type_))
        reals_[slot] = sqlite3_column_double(st, i);
    else if (is_textual(type_)) {
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        // A NULL column gives a null pointer with 0 bytes, which set_text stores as the empty text
        // without reading the pointer.
        return set_text(slot, text, quint32(sqlite3_column_bytes(st, i)));
    }
    return true;
}

bool Column::set_text(quint32 slot, const char *utf8, quint32 size) {
    quint32 &at = text_at_[slot];
    if (at != 0) {
        quint32 old = 0;
        std::memcpy(&old, texts_.data() + at, sizeof old);
        // Example: replacing the 3-byte text "abc" adds 4 + 3 = 7 to unused_.
        unused_ += sizeof old + old;
        at = 0;
    }
    if (size == 0)
        return true;
    // Texts replaced in place leave their old bytes behind: once they are
    // half of the buffer, the buffer is written anew.
    if (unused_ > texts_.size() / 2 && unused_ > 4096)
        compact();
    // If the text would push offsets past 32 bits even after packing, the whole column is unloaded
    // and false returned.
    if (texts_.size() + sizeof size + size > kMostTextBytes) {
        compact();
        if (texts_.size() + sizeof size + size > kMostTextBytes) {
            unload();
            return false;
        }
    }
    at = quint32(texts_.size());
    texts_.append(reinterpret_cast<const char *>(&size), sizeof size);
    texts_.append(utf8, size);
    return true;
}

void Column::compact() {
    // The packed string also starts with the null byte; texts are copied in slot order, which can
    // differ from their old order in the buffer.
    std::string packed(1, '\0');
    packed.reserve(texts_.size() - unused_);
    for (quint32 &at : text_at_) {
        if (at == 0)
            continue;
        quint32 size = 0;
        std::memcpy(&size, texts_.data() + at, sizeof size);
        const quint32 moved = quint32(packed.size());
        packed.append(texts_, at, sizeof size + size);
        at = moved;
    }
    texts_.swap(packed);
    unused_ = 0;
}

} // namespace nexalia::db

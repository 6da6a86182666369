// Records placed among others: order keys between neighbours, records
// inserted at a record number (blank or from another database), and
// integer fields shifted over a range of records in one statement.
#include "db/engine_impl.h"

#include <algorithm>

namespace nexalia::db {

namespace {

// Keys stay within ±kKeyLimit, so that a key plus a window of gaps never
// overflows; a file holding keys beyond it has them replaced at the next insert.
constexpr qint64 kKeyLimit = qint64(1) << 61;
// A window of records moved to new keys spreads them at least this far apart.
constexpr quint64 kMinWindowGap = 1024;

} // namespace

bool Database::Impl::make_room(size_t at, int count, std::vector<qint64> &keys) {
    const qint64 n = qint64(rows.size());
    // The rows lo + 1 .. hi - 1 and the new ones get the keys base + step * j
    // (j = 1, 2, ...); lo and hi keep theirs. The window doubles until its
    // keys leave enough room; beyond either end of the file there is room.
    qint64 lo = qint64(at) - 1, hi = qint64(at);
    quint64 base = 0, step = 0;
    for (;;) {
        const qint64 inside = hi - lo - 1;
        const qint64 gaps = inside + count + 1;
        const qint64 reach = gaps * kOrderGap;
        if (lo >= 0 && hi < n) {
            // Unsigned arithmetic: the difference of any two keys is exact.
            const quint64 span = quint64(rows[size_t(hi)].order) - quint64(rows[size_t(lo)].order);
            const quint64 s = span / quint64(gaps);
            if (rows[size_t(hi)].order > rows[size_t(lo)].order && s >= (inside == 0 ? 1 : kMinWindowGap))
                base = quint64(rows[size_t(lo)].order), step = s;
        } else if (lo >= 0) {
            if (rows[size_t(lo)].order >= -kKeyLimit && rows[size_t(lo)].order <= kKeyLimit - reach)
                base = quint64(rows[size_t(lo)].order), step = kOrderGap;
        } else if (hi < n) {
            if (rows[size_t(hi)].order <= kKeyLimit && rows[size_t(hi)].order >= -kKeyLimit + reach)
                base = quint64(rows[size_t(hi)].order - reach), step = kOrderGap;
        } else {
            base = 0, step = kOrderGap; // the whole file: keys kOrderGap, 2 kOrderGap, ...
        }
        if (step)
            break;
        const qint64 widen = inside + 1;
        lo = std::max<qint64>(-1, lo - widen);
        hi = std::min(n, hi + widen);
    }
    auto key = [&](qint64 j) { return qint64(base + step * quint64(j)); };
    // The rows of the window before the new ones, then the new ones, then the rest.
    std::vector<std::pair<size_t, qint64>> moves;
    qint64 j = 1;
    for (qint64 i = lo + 1; i < qint64(at); ++i)
        moves.emplace_back(size_t(i), key(j++));
    keys.clear();
    for (int c = 0; c < count; ++c)
        keys.push_back(key(j++));
    for (qint64 i = qint64(at); i < hi; ++i)
        moves.emplace_back(size_t(i), key(j++));
    if (moves.empty())
        return true;
    // Keys are unique at every step: the records that move up go first, the
    // highest first, then those that move down, the lowest first. (Old and
    // new keys both rise with the row, so no target is a key still held.)
    Stmt move = cached(QByteArray("UPDATE records SET ") + kOrderColumn + " = ? WHERE " + kOrderColumn + " = ?");
    auto store = [&](const std::pair<size_t, qint64> &m) {
        const Row &r = rows[m.first];
        if (r.inserted || r.order == m.second)
            return true; // a record not yet in the file moves in memory only
        move.bind(1, m.second, FieldType::Integer);
        move.bind(2, r.order, FieldType::Integer);
        const bool ok = move.step() == SQLITE_DONE && sqlite3_changes(conn) == 1;
        move.reset();
        return ok;
    };
    for (auto m = moves.rbegin(); m != moves.rend(); ++m)
        if (m->second > rows[m->first].order && !store(*m))
            return false;
    for (const auto &m : moves)
        if (m.second < rows[m.first].order && !store(m))
            return false;
    for (const auto &m : moves)
        rows[m.first].order = m.second;
    return true;
}

bool Database::Impl::load_range(size_t first, size_t count) {
    QList<int> wanted;
    for (int k = 0; k < fields.size(); ++k)
        if (columns[size_t(k)].loaded() && is_stored_in_row(fields[k]))
            wanted.append(k);
    if (wanted.isEmpty() || count == 0)
        return true;
    QByteArray sql = "SELECT " + QByteArray(kOrderColumn);
    for (int k : wanted)
        sql += ", " + quoted(fields[k].name);
    Stmt st(conn, sql + " FROM records WHERE " + kOrderColumn + " BETWEEN ? AND ? ORDER BY " + kOrderColumn);
    st.bind(1, rows[first].order, FieldType::Integer);
    st.bind(2, rows[first + count - 1].order, FieldType::Integer);
    size_t i = first;
    size_t found = 0;
    const bool read = for_each_row(st, [&](Stmt &st) {
        const qint64 order = sqlite3_column_int64(st.get(), 0);
        while (i < first + count && rows[i].order < order)
            ++i;
        if (i < first + count && rows[i].order == order) {
            ++found;
            for (int c = 0; c < wanted.size(); ++c)
                if (!columns[size_t(wanted[c])].set(rows[i].slot, st.get(), c + 1))
                    return false;
        }
        return true;
    });
    return read && found == count;
}

bool Engine::insert_blank(int n) {
    Database *db = d->current_db();
    if (!db || n < 1 || n > db->record_count() + 1)
        return false;
    Database::Impl &x = *db->d;
    if (d->tx.open && !x.join_engine_transaction())
        return false;
    Row r = x.blank_row();
    std::vector<qint64> key;
    // Inside the engine's transaction the record waits in memory until commit.
    const bool ok = x.write_transaction([&] {
        if (!x.make_room(size_t(n - 1), 1, key))
            return false;
        r.order = key[0];
        return d->tx.open || x.store_row(r);
    });
    if (!ok) {
        if (d->tx.open)
            d->fail_transaction();
        else
            x.reload(); // the keys moved in memory are those of the file again
        return false;
    }
    if (!d->tx.open)
        x.settle(r);
    ++x.next_id;
    x.rows.insert(x.rows.begin() + (n - 1), std::move(r));
    x.cursor = n - 1;
    return true;
}

bool Engine::append(const QString &source, const Condition &condition) {
    Database *dst = d->current_db();
    return dst && insert(source, dst->record_count() + 1, condition);
}

bool Engine::insert(const QString &source, int n, const Condition &condition) {
    Database *dst = d->current_db();
    Database *src = d->find(source);
    if (!dst || !src || src == dst || n < 1 || n > dst->record_count() + 1)
        return false;
    src->d->refresh();
    // Field k of the target takes field map[k] of the source, or stays blank.
    const QList<int> map = field_map(dst->d->fields, src->d->fields);
    std::vector<bool> picked(src->d->rows.size(), false);
    int count = 0;
    Impl::for_each_matching(*src, condition, [&](int i) { picked[size_t(i)] = true, ++count; });
    if (count == 0)
        return true;
    const bool own = begin();
    Database::Impl &to = *dst->d, &from = *src->d;
    const size_t at = size_t(n - 1);
    std::vector<qint64> keys;
    // Changes of the source still waiting in memory go into its file first,
    // so one pass over the source file sees every record as it stands.
    bool ok = to.join_engine_transaction() && (!from.in_transaction || from.flush()) && to.make_room(at, count, keys);
    std::vector<Row> added;
    if (ok) { // the statements end before a failure reads the files again
        Stmt sel(from.conn, mapped_select(to.fields, from.fields, map) + " ORDER BY " + kOrderColumn);
        Stmt ins = to.cached(full_insert(to.fields, "records"));
        ByteSetCopier byte_sets(from.conn, to.conn, to.fields, map);
        size_t i = 0;
        int rc = SQLITE_DONE;
        while (ok && (rc = sel.step()) == SQLITE_ROW) {
            const qint64 order = sqlite3_column_int64(sel.get(), 0);
            while (i < from.rows.size() && from.rows[i].order < order)
                ++i;
            if (i == from.rows.size() || from.rows[i].order != order || !picked[i])
                continue;
            if (added.size() == keys.size()) { // the file holds more than memory knows
                ok = false;
                break;
            }
            Row r;
            r.order = keys[added.size()];
            r.id = to.next_id + qint64(added.size());
            r.slot = to.new_slot();
            const int p = bind_mapped(ins, sel, to.fields, from.fields, map);
            ins.bind(p, r.id, FieldType::Integer);
            ins.bind(p + 1, r.order, FieldType::Integer);
            ok = ins.step() == SQLITE_DONE && byte_sets.copy(from.rows[i].id, r.id);
            ins.reset();
            added.push_back(std::move(r));
        }
        ok = ok && rc == SQLITE_DONE && added.size() == keys.size() && to.transaction_alive();
    }
    if (ok) {
        to.next_id += qint64(added.size());
        to.rows.insert(to.rows.begin() + qint64(at), std::make_move_iterator(added.begin()),
                       std::make_move_iterator(added.end()));
        to.cursor = int(at);
        // The columns memory holds are read for the new records at once.
        ok = to.load_range(at, added.size());
    }
    if (!ok) {
        d->note_failure(to.conn);
        d->fail_transaction(); // every file of the transaction read again
    }
    if (own)
        ok = commit() && ok;
    return ok;
}

bool Engine::shift(int first, int last, const QList<Shift> &shifts) {
    Database *db = d->current_db();
    if (!db || first < 1 || last < first || last > db->record_count() || shifts.isEmpty())
        return false;
    Database::Impl &x = *db->d;
    QList<int> ks;
    QByteArray set;
    for (const Shift &s : shifts) {
        const int k = db->field_index(s.field);
        if (k < 0 || x.fields[k].type != FieldType::Integer || ks.contains(k))
            return false;
        ks.append(k);
        const QByteArray f = quoted(x.fields[k].name);
        set += (set.isEmpty() ? "" : ", ") + f + " = CASE WHEN " + f + " > ? THEN " + f + " + ? ELSE " + f + " END";
    }
    const QByteArray range = QByteArray(" WHERE ") + kOrderColumn + " BETWEEN ? AND ?";
    QByteArray select = "SELECT " + QByteArray(kOrderColumn);
    for (int k : ks)
        select += ", " + quoted(x.fields[k].name);
    // The new values as the file holds them now, for memory after success.
    std::vector<QList<QVariant>> values;
    const bool ok = x.write_transaction([&] {
        // Changes waiting in memory go first: the statement works on the file.
        if (!x.flush())
            return false;
        Stmt up(x.conn, "UPDATE records SET " + set + range);
        int p = 1;
        for (const Shift &s : shifts) {
            up.bind(p++, s.above, FieldType::Integer);
            up.bind(p++, s.by, FieldType::Integer);
        }
        up.bind(p++, x.rows[size_t(first - 1)].order, FieldType::Integer);
        up.bind(p, x.rows[size_t(last - 1)].order, FieldType::Integer);
        if (up.step() != SQLITE_DONE)
            return false;
        Stmt sel(x.conn, select + " FROM records" + range + " ORDER BY " + kOrderColumn);
        sel.bind(1, x.rows[size_t(first - 1)].order, FieldType::Integer);
        sel.bind(2, x.rows[size_t(last - 1)].order, FieldType::Integer);
        size_t i = size_t(first - 1);
        const bool read = for_each_row(sel, [&](Stmt &st) {
            if (i >= size_t(last) || sqlite3_column_int64(st.get(), 0) != x.rows[i].order)
                return false; // the file holds other records than memory knows
            QList<QVariant> v;
            for (int c = 0; c < ks.size(); ++c)
                v.append(st.column(c + 1, FieldType::Integer));
            values.push_back(std::move(v));
            ++i;
            return true;
        });
        return read && values.size() == size_t(last - first + 1);
    });
    if (!ok) {
        d->fail_transaction();
        return false;
    }
    // Numbers are always loaded.
    for (size_t i = 0; i < values.size(); ++i)
        for (int c = 0; c < ks.size(); ++c)
            x.columns[size_t(ks[c])].set(x.rows[size_t(first - 1) + i].slot, values[i][c]);
    return true;
}

} // namespace nexalia::db

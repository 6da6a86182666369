// Rewrites inside the database's own file, in one transaction: re-sorting,
// new field lists, renamed fields.
#include "db/engine_impl.h"

#include "platform/text.h"

#include <algorithm>
#include <map>

namespace nexalia::db {

// Orders the record indices `order` of db by the keys (stable). Text keys
// compare by their GB18030 bytes, each encoded once.
void Engine::sort_rows(Database &db, const QList<int> &key_idx, const QList<bool> &ascending, std::vector<int> &order) {
    std::vector<std::vector<QVariant>> sort_keys(db.d->rows.size());
    for (int i : order)
        for (int k : key_idx) {
            const QVariant v = db.d->value(size_t(i), k);
            sort_keys[size_t(i)].push_back(is_numeric(db.d->fields[k].type) ? QVariant(v.toDouble())
                                                                            : QVariant(text::to_gb18030(v.toString())));
        }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int j = 0; j < key_idx.size(); ++j) {
            const QVariant &x = sort_keys[size_t(a)][size_t(j)], &y = sort_keys[size_t(b)][size_t(j)];
            int c;
            if (x.typeId() == QMetaType::Double)
                c = x.toDouble() < y.toDouble() ? -1 : x.toDouble() > y.toDouble() ? 1 : 0;
            else
                c = x.toByteArray() < y.toByteArray() ? -1 : x.toByteArray() > y.toByteArray() ? 1 : 0;
            if (c != 0)
                return (j < ascending.size() && !ascending[j]) ? c > 0 : c < 0;
        }
        return false;
    });
}

// Changes waiting in memory go into the file first unless `rebuild` takes
// them itself. On failure the file is left as it was (inside the engine's
// transaction: the whole transaction is rolled back); memory is read again
// from the file unless `rebuild` has brought it up to date itself.
bool Engine::rewrite_in_place(const std::function<bool(Database &)> &rebuild, bool takes_pending) {
    Database *db = d->current_db();
    if (!db)
        return false;
    Database::Impl &x = *db->d;
    x.forget_statements(); // the tables they name are about to change
    const bool ok = x.write_transaction([&] { return (takes_pending || x.flush()) && rebuild(*db); });
    if (!ok && d->tx.open)
        d->fail_transaction(); // every file of the transaction read again
    else if (!ok || !takes_pending)
        x.reload();
    return ok;
}

bool Engine::sort_in_place(const QStringList &keys, const QList<bool> &ascending) {
    Database *db = d->current_db();
    QList<int> key_idx;
    if (!db || !Impl::key_fields(*db, keys, key_idx))
        return false;
    std::vector<int> order = Impl::all_rows(*db);
    sort_rows(*db, key_idx, ascending, order);
    // One pass: every record is copied into the new table in key order with
    // its changes still waiting in memory, so a caller that shifted many
    // records and then re-sorts writes each record once. Byte sets stay where
    // they are: they belong to the record's identity, not to its place.
    return rewrite_in_place(
        [&](Database &db) {
            Database::Impl &x = *db.d;
            if (!exec_in_transaction(x.conn, create_table_sql("records_new", x.fields)))
                return false;
            QByteArray cols;
            for (const FieldDef &f : x.fields)
                if (is_stored_in_row(f))
                    cols += quoted(f.name) + ", ";
            cols += QByteArray(kIdColumn) + ", " + kOrderColumn;
            // A record with changes: those fields come from memory, the rest
            // from the old table; record k of the new order gets order k * kOrderGap.
            // An ordered map: QHash would hash an empty list through a null pointer.
            std::map<QList<int>, std::unique_ptr<Stmt>> copies;
            auto copy_for = [&](const QList<int> &changed) -> Stmt & {
                std::unique_ptr<Stmt> &st = copies[changed];
                if (!st) {
                    QByteArray select;
                    for (int k = 0; k < x.fields.size(); ++k)
                        if (is_stored_in_row(x.fields[k]))
                            select += (changed.contains(k) ? QByteArray("?") : quoted(x.fields[k].name)) + ", ";
                    st = std::make_unique<Stmt>(x.conn, "INSERT INTO records_new (" + cols + ") SELECT " + select
                                                            + kIdColumn + ", ? FROM records WHERE " + kOrderColumn
                                                            + " = ?");
                }
                return *st;
            };
            Stmt insert(x.conn, full_insert(x.fields, "records_new"));
            std::vector<Row> sorted;
            sorted.reserve(order.size());
            qint64 position = 1;
            for (int i : order) {
                Row &r = x.rows[size_t(i)];
                std::sort(
                    r.changes.begin(), r.changes.end(),
                    [](const QPair<int, QVariant> &a, const QPair<int, QVariant> &b) { return a.first < b.first; });
                QList<int> changed;
                for (const auto &c : std::as_const(r.changes))
                    if (is_stored_in_row(x.fields[c.first]))
                        changed.append(c.first);
                Stmt &st = r.inserted ? insert : copy_for(changed);
                int p = r.inserted ? x.bind_new_record(st, r) : 1;
                for (const auto &[k, v] : std::as_const(r.changes))
                    if (!r.inserted && is_stored_in_row(x.fields[k]))
                        st.bind(p++, v, x.fields[k].type);
                if (r.inserted)
                    st.bind(p++, r.id, FieldType::Integer);
                st.bind(p++, position * kOrderGap, FieldType::Integer);
                if (!r.inserted)
                    st.bind(p, r.order, FieldType::Integer);
                const bool stored = st.step() == SQLITE_DONE && x.store_byte_sets(r);
                st.reset();
                if (!stored)
                    return false;
                Row moved = r; // a copy: on failure memory is read again from the file
                moved.order = position++ * kOrderGap;
                x.settle(moved);
                sorted.push_back(std::move(moved));
            }
            if (!exec_in_transaction(x.conn, "DROP TABLE records")
                || !exec_in_transaction(x.conn, "ALTER TABLE records_new RENAME TO records"))
                return false;
            x.rows = std::move(sorted);
            x.cursor = x.rows.empty() ? -1 : 0;
            return true;
        },
        true);
}

bool Engine::restructure(const QList<FieldDef> &fields) {
    if (!valid_field_list(fields))
        return false;
    return rewrite_in_place(
        [&](Database &db) {
            Database::Impl &x = *db.d;
            const QList<int> map = field_map(fields, x.fields);
            if (!exec_in_transaction(x.conn, create_table_sql("records_new", fields))
                || !exec_in_transaction(x.conn, byte_set_table_sql("byte_sets_new")))
                return false;
            Stmt sel(x.conn, mapped_select(fields, x.fields, map));
            Stmt ins(x.conn, full_insert(fields, "records_new"));
            ByteSetCopier byte_sets(x.conn, x.conn, fields, map, "byte_sets_new");
            // A failed read has rolled the transaction back: nothing more runs,
            // so that its error is the one reported.
            if (!byte_sets.ok())
                return false;
            const bool copied = for_each_row(sel, [&](Stmt &sel) {
                const int p = bind_mapped(ins, sel, fields, x.fields, map);
                const qint64 id = sqlite3_column_int64(sel.get(), 1);
                ins.bind(p, id, FieldType::Integer);
                ins.bind(p + 1, sqlite3_column_int64(sel.get(), 0), FieldType::Integer);
                const bool ok = ins.step() == SQLITE_DONE && byte_sets.copy(id, id);
                ins.reset();
                return ok;
            });
            // A failed read is never the end of the records: the old tables stay.
            return copied && exec_in_transaction(x.conn, "DROP TABLE records")
                   && exec_in_transaction(x.conn, "ALTER TABLE records_new RENAME TO records")
                   && exec_in_transaction(x.conn, "DROP TABLE byte_sets")
                   && exec_in_transaction(x.conn, "ALTER TABLE byte_sets_new RENAME TO byte_sets")
                   && write_field_table(x.conn, fields);
        },
        false);
}

bool Engine::rename_field(const QString &old_name, const QString &new_name) {
    Database *db = d->current_db();
    if (!db)
        return false;
    const int i = db->field_index(old_name);
    if (i < 0 || new_name.isEmpty() || text::gb_length(new_name) > 16)
        return false;
    const int clash = db->field_index(new_name);
    QList<FieldDef> renamed = db->d->fields;
    renamed[i].name = new_name;
    if ((clash >= 0 && clash != i) || !valid_field_list(renamed))
        return false;
    // This SQLite has no RENAME COLUMN: the table is rebuilt.
    return rewrite_in_place(
        [&](Database &target) {
            sqlite3 *c = target.d->conn;
            return exec_in_transaction(c, create_table_sql("records_new", renamed))
                   && exec_in_transaction(c, "INSERT INTO records_new SELECT * FROM records")
                   && exec_in_transaction(c, "DROP TABLE records")
                   && exec_in_transaction(c, "ALTER TABLE records_new RENAME TO records")
                   && write_field_table(c, renamed);
        },
        false);
}

} // namespace nexalia::db

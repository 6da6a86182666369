// The engine's transaction over every open database.
#include "db/engine_impl.h"

namespace nexalia::db {

bool Engine::begin()
{
    if (d->in_tx)
        return false;
    d->in_tx = true;
    return true;
}

bool Engine::commit()
{
    if (!d->in_tx)
        return false;
    bool ok = true;
    for (const auto &db : d->open) {
        Database::Impl &x = *db->d;
        if (!x.in_transaction)
            continue;
        if (x.flush() && exec(x.conn, "COMMIT")) {
            x.in_transaction = false;
        } else {
            ok = false;
            exec(x.conn, "ROLLBACK");
            x.in_transaction = false;
            x.load();
        }
    }
    d->in_tx = false;
    return ok;
}

void Engine::rollback()
{
    if (!d->in_tx)
        return;
    for (const auto &db : d->open) {
        Database::Impl &x = *db->d;
        if (!x.in_transaction)
            continue;
        exec(x.conn, "ROLLBACK");
        x.in_transaction = false;
        const int cursor = x.cursor;
        x.load();
        x.cursor = std::min(cursor, int(x.rows.size()) - 1);
    }
    d->in_tx = false;
}

} // namespace nexalia::db

/*
 * Resets the saved open and closed state of every tree record in the open library, then runs the
 * steps shared by every exit path. The reset walks all records of the library alias inside one
 * transaction. finish_program resets first, while the database is still open, and only then closes
 * everything and deletes the scratch files.
 */
#include "app/exit_sequence.h"

#include "library/person_schema.h"
#include "platform/text.h"

namespace nexalia::app {

void reset_tree_state(db::Engine &engine) {
    // When the library alias cannot be made current, no transaction is opened and nothing changes.
    if (!engine.set_current(library::kLibraryAlias))
        return;
    db::Transaction transaction(engine);
    if (engine.go_first()) {
        do {
            const double position = engine.read(QStringLiteral("项目索引")).toDouble();
            // A position of 0 skips the record. nearly_equal avoids an exact comparison of doubles
            // read from the database.
            if (!text::nearly_equal(position, 0.0)) {
                engine.write(QStringLiteral("展开项目"), false);
                const double image = engine.read(QStringLiteral("图片索引")).toDouble();
                if (text::nearly_equal(image, 6.0)) {
                    engine.write(QStringLiteral("图片索引"), 4);
                    engine.write(QStringLiteral("选中图片索引"), 5);
                }
            }
        } while (engine.current() && engine.current()->go_next());
    }
    // The commit is also reached when go_first finds no record, so the transaction is closed
    // either way.
    transaction.commit();
}

void finish_program(AppState &state, db::Engine &engine) {
    if (state.library_open)
        reset_tree_state(engine);
    engine.close_all();
    library::delete_scratch_library_files(state.run_directory);
}

} // namespace nexalia::app

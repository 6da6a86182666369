// The person table: one record of 96 fields per node of the person tree.
#pragma once

#include "db/record_db.h"

namespace nexalia::library {

// Alias of the open library, and of the tree clipboard library.
inline const QString kLibraryAlias = QStringLiteral("人际库");
inline const QString kTempAlias = QStringLiteral("临时库");

// The 96 field definitions in file order.
const QList<db::FieldDef> &person_fields();
// The definition of the field of that name; nullptr when there is none.
const db::FieldDef *person_field(const QString &name);

// Creates an empty library file with the person fields at path, replacing a
// file of that name. Returns true on success.
bool create_library_file(db::Engine &engine, const QString &path);

// Scratch library files beside the program.
QString temp_library_path(const QString &run_directory); // run_directory + "/临时库.edb"
QString sort_library_path(const QString &run_directory); // run_directory + "/排序库.edb"
// Deletes 排序库 then 临时库 (with their ".edt" companions, journals and lock
// files); missing files are no error.
void delete_scratch_library_files(const QString &run_directory);

} // namespace nexalia::library

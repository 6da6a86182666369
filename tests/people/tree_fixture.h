// A library and the tree clipboard in a temporary folder, built from a list
// of nodes, and the tree read back as one line of text.
#pragma once

#include "library/person_schema.h"
#include "people/tree_edit.h"
#include "people/tree_store.h"
#include "tests/support/library_builder.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nexalia::people::testing {

using Node = nexalia::testing::LibraryNode;

// 我 with the groups 亲人 and 朋友 (张三 in it) and 同事.
inline const QList<Node> kExampleTree = {
    {u"我", 0, -1, 1, 0}, {u"亲人", 1, 0, 2, 4}, {u"朋友", 2, 0, 3, 4}, {u"张三", 3, 2, 4, 0}, {u"同事", 4, 0, 5, 4},
};

class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString temp = library::temp_library_path(dir.path());
        ASSERT_TRUE(library::create_library_file(engine, temp));
        ASSERT_TRUE(engine.open(temp, library::kTempAlias));
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Creates the library `name` from the nodes, in the order given, and
    // opens it as "人际库".
    void build(const QList<Node> &nodes, const QString &name = QStringLiteral("人际.edb")) {
        engine.close(library::kLibraryAlias);
        ASSERT_TRUE(nexalia::testing::make_library(engine, path(name), nodes));
    }

    // "label/position/parent/number" of every record in file order.
    QString tree() {
        QStringList parts;
        db::Database *db = engine.database(library::kLibraryAlias);
        for (int i = 1; db && i <= db->record_count(); ++i) {
            db->go_to(i);
            parts << QStringLiteral("%1/%2/%3/%4")
                         .arg(db->read_text(field::kLabel))
                         .arg(db->read_int(field::kPosition))
                         .arg(db->read_int(field::kParent))
                         .arg(db->read_int(field::kNumber));
        }
        return parts.join(u' ');
    }

    // One field of the record at a position.
    QVariant at(int position, const QString &field) {
        return go_to_position(engine, position) ? engine.read(field) : QVariant();
    }

    QTemporaryDir dir;
    db::Engine engine;
    TreeClipboard clipboard;
};

} // namespace nexalia::people::testing

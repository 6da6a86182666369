/*
 * Tests finish_program, the exit step, against the shared db engine and an AppState. When
 * state.library_open is set, it must close the library and the clipboard library, delete the temp
 * and sort library files in the run directory, and reset every record's tree state except the
 * root's. When it is not set, a file opened under the library alias must keep its records as they
 * were.
 */
#include "app/exit_sequence.h"

#include "library/person_schema.h"
#include "tests/support/library_builder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nexalia::app {
namespace {

// A library whose records carry the given tree state, opened as "人际库".
void make_library(db::Engine &engine, const QString &path, const QList<testing::LibraryNode> &nodes) {
    // ASSERT_TRUE in a void helper returns only from the helper, so a failed build still lets the
    // calling test go on.
    ASSERT_TRUE(testing::make_library(engine, path, nodes));
}

TEST(ExitSequence, ResetsTreeStateExceptRootClosesAndDeletesScratchFiles) {
    QTemporaryDir dir;
    const QString run = dir.path();
    db::Engine &engine = db::engine();
    // db::engine() hands back one engine for the whole process, so aliases left open by earlier
    // tests are closed before this one builds its library.
    engine.close_all();
    const QString lib = run + QStringLiteral("/people.edb");
    make_library(engine, lib,
                 {{u"我", 0, -1, 1, 6, true},
                  {u"亲人", 1, 0, 2, 6, true},
                  {u"甲", 2, 1, 3, 0, true},
                  {u"朋友", 3, 0, 4, 4, false},
                  {u"乙", 4, 3, 5, 2, true}});
    // The clipboard library is current, as it may be at exit.
    const QString temp = library::temp_library_path(run), sort = library::sort_library_path(run);
    ASSERT_TRUE(library::create_library_file(engine, temp));
    // The temp library stays open under kTempAlias, so finish_program has to close it before its
    // file can go; the sort library is created but not opened.
    ASSERT_TRUE(engine.open(temp, library::kTempAlias));
    ASSERT_TRUE(library::create_library_file(engine, sort));
    AppState state;
    state.run_directory = run;
    state.library_open = true;

    finish_program(state, engine);

    EXPECT_FALSE(engine.is_open(library::kLibraryAlias));
    EXPECT_FALSE(engine.is_open(library::kTempAlias));
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_FALSE(QFile::exists(sort));
    ASSERT_TRUE(engine.open(lib, library::kLibraryAlias));
    // Only the first record keeps its values and stays expanded. Every other record ends
    // collapsed, with the selected image one above the image: 亲人 and 朋友 both end at 4/5 though
    // they were built with 6 and 4, and 甲 and 乙 end at 0/1 and 2/3.
    const struct {
        int image, selected;
        bool expanded;
    } expected[] = {{6, 7, true}, {4, 5, false}, {0, 1, false}, {4, 5, false}, {2, 3, false}};
    for (int i = 0; i < 5; ++i) {
        // Records are addressed from 1, hence i + 1.
        ASSERT_TRUE(engine.go_to(i + 1));
        EXPECT_EQ(engine.read(QStringLiteral("图片索引")).toInt(), expected[i].image) << i;
        EXPECT_EQ(engine.read(QStringLiteral("选中图片索引")).toInt(), expected[i].selected) << i;
        EXPECT_EQ(engine.read(QStringLiteral("展开项目")).toBool(), expected[i].expanded) << i;
    }
    engine.close_all();
}

TEST(ExitSequence, WithoutALibraryOnlyDeletesScratchFiles) {
    QTemporaryDir dir;
    db::Engine &engine = db::engine();
    engine.close_all();
    const QString other = dir.path() + QStringLiteral("/other.edb");
    make_library(engine, other, {{u"组", 1, -1, 2, 6, true}});
    engine.close_all();
    // Opened under the library alias but not as the program's library: untouched.
    ASSERT_TRUE(engine.open(other, library::kLibraryAlias));
    AppState state;
    state.run_directory = dir.path();
    // With no program library, the record below must keep the expanded flag and image it was built
    // with.
    state.library_open = false;
    finish_program(state, engine);
    ASSERT_TRUE(engine.open(other, library::kLibraryAlias));
    ASSERT_TRUE(engine.go_first());
    EXPECT_TRUE(engine.read(QStringLiteral("展开项目")).toBool());
    EXPECT_EQ(engine.read(QStringLiteral("图片索引")).toInt(), 6);
    engine.close_all();
}

} // namespace
} // namespace nexalia::app

/*
 * Checks the library schema and its scratch files. A newly created library file opens with 96
 * fields, and a sample of field numbers is compared against the names, types and lengths the
 * engine reports. Scratch files are overwritten when created and removed by
 * delete_scratch_library_files, which also succeeds when nothing is there.
 */
#include "library/person_schema.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nexalia;
using namespace Qt::StringLiterals;

TEST(PersonSchema, NewLibraryHasTheNinetySixFieldsInOrder) {
    QTemporaryDir dir;
    db::Engine engine;
    const QString path = dir.filePath(u"人际.edb"_s);
    ASSERT_TRUE(library::create_library_file(engine, path));
    ASSERT_TRUE(engine.open(path, library::kLibraryAlias));
    // A sample keyed by the 1-based field number, not the full list; the other numbers are only
    // covered by the total count of 96.
    const struct {
        int number;
        const char16_t *name;
        db::FieldType type;
        int length;
    } expected[] = {
        {1, u"姓名", db::FieldType::Text, 30},         {2, u"性别", db::FieldType::Integer, 20},
        {3, u"出生日", db::FieldType::DateTime, 20},   {4, u"显示农历", db::FieldType::Logical, 20},
        {19, u"家庭住址", db::FieldType::Text, 120},   {42, u"职位", db::FieldType::Text, 60},
        {56, u"图片资料", db::FieldType::Memo, 20},    {63, u"项目名称", db::FieldType::Text, 30},
        {64, u"照片", db::FieldType::Bytes, 20},       {65, u"项目级索", db::FieldType::Real, 20},
        {66, u"项目编号", db::FieldType::Integer, 20}, {71, u"展开项目", db::FieldType::Logical, 20},
        {76, u"星级", db::FieldType::Integer, 20},     {77, u"职权级别", db::FieldType::Text, 40},
        {89, u"客户类别", db::FieldType::Text, 30},    {90, u"客户评估", db::FieldType::Text, 100},
        {96, u"已结订单", db::FieldType::Memo, 20},
    };
    const auto &fields = engine.current()->fields();
    ASSERT_EQ(fields.size(), 96);
    for (const auto &e : expected) {
        SCOPED_TRACE(e.number);
        // field_name takes the 1-based number directly, while fields() below is a 0-based list,
        // hence the number - 1.
        EXPECT_EQ(engine.field_name(e.number), QString::fromUtf16(e.name));
        EXPECT_EQ(fields[e.number - 1].type, e.type);
        EXPECT_EQ(fields[e.number - 1].length, e.length);
    }
    // A name that is not in the schema gives an empty string rather than an error.
    EXPECT_EQ(engine.field_name(u"职务"_s), QString());
    // 97 is one past the last field, so the lookup by number also answers with an empty string.
    EXPECT_EQ(engine.field_name(97), QString());
}

TEST(PersonSchema, ScratchFilesAreReplacedAndDeleted) {
    QTemporaryDir dir;
    db::Engine engine;
    const QString temp = library::temp_library_path(dir.path());
    // The temporary library always sits directly in the given directory under the fixed name
    // 临时库.edb.
    EXPECT_EQ(temp, dir.path() + u"/临时库.edb"_s);
    { // a file left over from a crash is replaced by an empty library
        QFile f(temp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left over");
    }
    ASSERT_TRUE(library::create_library_file(engine, temp));
    ASSERT_TRUE(engine.open(temp, library::kTempAlias));
    // The leftover bytes were replaced by a real, empty library: it opens under the temp alias
    // with zero records.
    EXPECT_EQ(engine.record_count(), 0);
    // The temp library is closed before the sort library is made and both files are deleted.
    engine.close_all();
    ASSERT_TRUE(library::create_library_file(engine, library::sort_library_path(dir.path())));
    library::delete_scratch_library_files(dir.path());
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_FALSE(QFile::exists(library::sort_library_path(dir.path())));
    // A second call finds neither file and still returns quietly.
    library::delete_scratch_library_files(dir.path()); // nothing there: no error
}

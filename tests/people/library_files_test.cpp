#include "people/library_files.h"

#include "db/files.h"

#include "fault_vfs.h"
#include "tests/support/cipher_calls.h"
#include "tree_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>

using namespace nexalia;
using namespace nexalia::people;
using namespace nexalia::people::testing;
using namespace Qt::StringLiterals;

using LibraryFiles = TreeFixture;
using library::LibraryError;

namespace {

QByteArray file_hash(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

QStringList field_names(const QList<db::FieldDef> &fields) {
    QStringList names;
    for (const db::FieldDef &f : fields)
        names << f.name;
    return names;
}

} // namespace

TEST_F(LibraryFiles, NewLibraryHoldsTheRootAndTheDefaultGroups) {
    const struct {
        const char16_t *groups;
        const char16_t *expected;
    } cases[] = {
        {u"", u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 同事/3/0/4"},
        {u"同学、球友", u"我/0/-1/1 同学/1/0/2 球友/2/0/3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.groups).toStdString());
        // Created twice under one name: the second replaces the first.
        for (int round = 0; round < 2; ++round)
            ASSERT_TRUE(library::create_library(engine, path(u"新.edb"_s), QString::fromUtf16(c.groups)));
        EXPECT_EQ(engine.current(), engine.database(library::kLibraryAlias));
        EXPECT_EQ(tree(), QString::fromUtf16(c.expected));
        EXPECT_EQ(at(0, field::kImage).toInt(), 0);
        EXPECT_EQ(at(0, field::kSelectedImage).toInt(), 1);
        EXPECT_EQ(at(1, field::kImage).toInt(), kClosedGroupImage);
        EXPECT_FALSE(db::Engine::is_encrypted(path(u"新.edb"_s)));
    }
}

TEST_F(LibraryFiles, OpeningAnEmptyLibraryWritesTheRootAndTheGroups) {
    ASSERT_TRUE(library::create_library_file(engine, path(u"空.edb"_s)));
    ASSERT_EQ(library::open_library_file(engine, path(u"空.edb"_s), QString(), u"家人"_s), LibraryError::None);
    EXPECT_EQ(tree(), u"我/0/-1/1 家人/1/0/2"_s);
    EXPECT_EQ(load_tree_nodes(engine).size(), 2);
}

namespace {

// A library of the older schema (职务 where 职位 is now, unless `post` names
// 职位, and no customer fields) whose records are not yet in tree order, with
// the password 口令 unless told otherwise.
void make_old_library(db::Engine &engine, const QString &file, const QString &password = u"口令"_s,
                      const QString &post = u"职务"_s) {
    QList<db::FieldDef> old;
    for (db::FieldDef f : library::person_fields()) {
        if (f.name == u"职位"_s)
            f.name = post;
        if (!QStringList{u"客户类别"_s, u"客户评估"_s, u"需求商品"_s, u"未结订单"_s}.contains(f.name))
            old.append(f);
    }
    ASSERT_TRUE(engine.create(file, old));
    ASSERT_TRUE(engine.open(file, u"旧"_s));
    const struct {
        const char16_t *label;
        int position, parent, number;
        const char16_t *post;
    } records[] = {
        {u"我", 0, -1, 1, u""}, {u"张三", 2, 1, 3, u"经理"}, {u"亲人", 1, 0, 2, u""}, // not yet in tree order
    };
    for (const auto &r : records) {
        ASSERT_TRUE(engine.add_blank());
        engine.write(field::kLabel, QString::fromUtf16(r.label));
        engine.write(u"姓名"_s, QString::fromUtf16(r.label));
        engine.write(field::kPosition, r.position);
        engine.write(field::kParent, r.parent);
        engine.write(field::kNumber, r.number);
        engine.write(post, QString::fromUtf16(r.post));
    }
    if (!password.isEmpty()) {
        ASSERT_TRUE(engine.set_password(password));
    }
    engine.close(u"旧"_s);
}

} // namespace

TEST_F(LibraryFiles, OldSchemaIsUpgradedInsideTheFileKeepingValuesAndPassword) {
    const QString file = path(u"旧.edb"_s);
    ASSERT_NO_FATAL_FAILURE(make_old_library(engine, file));

    ASSERT_EQ(library::open_library_file(engine, file, u"口令"_s), LibraryError::None);
    EXPECT_EQ(field_names(engine.current()->fields()), field_names(library::person_fields()));
    EXPECT_EQ(tree(), u"我/0/-1/1 亲人/1/0/2 张三/2/1/3"_s);
    EXPECT_EQ(at(2, u"职位"_s).toString(), u"经理"_s);
    EXPECT_EQ(at(2, u"姓名"_s).toString(), u"张三"_s);
    EXPECT_EQ(at(2, u"客户类别"_s).toString(), QString());

    engine.close_all();
    EXPECT_TRUE(db::Engine::is_encrypted(file));
    db::Engine::OpenError error;
    EXPECT_FALSE(engine.open(file, QString(), db::kShared, QString(), &error));
    EXPECT_EQ(error, db::Engine::OpenError::WrongPassword);
    ASSERT_EQ(library::open_library_file(engine, file, u"口令"_s), LibraryError::None);
    EXPECT_EQ(engine.current()->fields().size(), 96);
}

TEST_F(LibraryFiles, AFailedUpgradeLeavesTheFileByteForByte) {
    const QString file = path(u"旧.edb"_s);
    ASSERT_NO_FATAL_FAILURE(make_old_library(engine, file));
    const QByteArray before = file_hash(file);
    engine.fail_next_commit(library::kLibraryAlias); // rename, restructure and re-sort commit once
    EXPECT_NE(library::open_library_file(engine, file, u"口令"_s), LibraryError::None);
    EXPECT_FALSE(engine.is_open(library::kLibraryAlias));
    EXPECT_EQ(file_hash(file), before);
    ASSERT_EQ(library::open_library_file(engine, file, u"口令"_s), LibraryError::None);
    EXPECT_EQ(tree(), u"我/0/-1/1 亲人/1/0/2 张三/2/1/3"_s);
}

TEST_F(LibraryFiles, AnUpgradeOnAFullDiskKeepsTheFileAsItWas) {
    // The disk fills up at every write of the upgrade in turn: the opening
    // fails and says so (not "damaged"), and the file, once SQLite has rolled
    // back what the full disk left, is byte for byte what it was.
    using db::testing::Fault;
    using db::testing::FaultVfs;
    FaultVfs::install();
    const QString file = path(u"旧.edb"_s), pristine = path(u"原样.edb"_s);
    ASSERT_NO_FATAL_FAILURE(make_old_library(engine, pristine, QString()));
    const QByteArray before = file_hash(pristine);
    auto fresh_copy = [&] {
        QFile::remove(file);
        return QFile::copy(pristine, file);
    };
    ASSERT_TRUE(fresh_copy());
    FaultVfs::arm(Fault::None);
    ASSERT_EQ(library::open_library_file(engine, file, QString()), LibraryError::None);
    const int writes = FaultVfs::writes();
    engine.close(library::kLibraryAlias);
    ASSERT_GT(writes, 0);
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(fresh_copy());
        FaultVfs::arm(Fault::DiskFull, n);
        const LibraryError result = library::open_library_file(engine, file, QString());
        FaultVfs::disarm();
        EXPECT_EQ(result, LibraryError::DiskFull);
        EXPECT_TRUE(library::open_failure_text(result, file).startsWith(u"磁盘空间不足"_s));
        EXPECT_FALSE(engine.is_open(library::kLibraryAlias));
        {
            db::Engine reader; // rolls back a journal the full disk left
            ASSERT_TRUE(reader.open(file));
        }
        EXPECT_EQ(file_hash(file), before);
    }
    std::cout << "opening an old library: " << writes << " writes on a full disk\n";
}

TEST_F(LibraryFiles, OutOfTreeOrderOnAFullDiskItOpensAsItLiesWithItsTreeInOrder) {
    // The re-sort at opening writes every record again. When only that does
    // not fit on the disk, the library opens as it lies in the file, says so,
    // and shows the tree it would show sorted; an edit that re-sorts fails
    // whole while the disk stays full, and sorts the file once there is room.
    using db::testing::Fault;
    using db::testing::FaultVfs;
    FaultVfs::install();
    const auto disarm = qScopeGuard([] { FaultVfs::disarm(); }); // also when the test stops early
    const QString file = path(u"乱序.edb"_s), pristine = path(u"原样.edb"_s);
    const QList<Node> shuffled = {kExampleTree[0], kExampleTree[3], kExampleTree[1], kExampleTree[4], kExampleTree[2]};
    build(shuffled, u"原样.edb"_s);
    const QString as_it_lies = tree();
    engine.close(library::kLibraryAlias);
    const QByteArray before = file_hash(pristine);
    auto fresh_copy = [&] {
        QFile::remove(file);
        return QFile::copy(pristine, file);
    };

    ASSERT_TRUE(fresh_copy());
    FaultVfs::arm(Fault::None);
    bool unsorted = true;
    ASSERT_EQ(library::open_library_file(engine, file, QString(), QString(), &unsorted), LibraryError::None);
    const int writes = FaultVfs::writes();
    EXPECT_FALSE(unsorted);
    const QString sorted = tree();
    EXPECT_EQ(sorted, u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 同事/4/0/5"_s);
    const QList<TreeNode> nodes = load_tree_nodes(engine);
    engine.close(library::kLibraryAlias);
    ASSERT_GT(writes, 0);

    // Once the re-sort has begun to write the file itself, undoing it writes
    // too: while the disk stays full the opening is refused as before.
    QList<int> opened, refused;
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(fresh_copy());
        FaultVfs::arm(Fault::DiskFull, n);
        const LibraryError result = library::open_library_file(engine, file, QString(), QString(), &unsorted);
        FaultVfs::disarm();
        if (result == LibraryError::None) {
            opened << n;
            EXPECT_TRUE(unsorted);
            EXPECT_EQ(tree(), as_it_lies);
            EXPECT_EQ(load_tree_nodes(engine), nodes);
            EXPECT_EQ(at(3, field::kLabel).toString(), u"张三"_s);
        } else {
            refused << n;
            EXPECT_EQ(result, LibraryError::DiskFull);
        }
        engine.close(library::kLibraryAlias);
        {
            db::Engine reader; // rolls back a journal the full disk left
            ASSERT_TRUE(reader.open(file));
        }
        EXPECT_EQ(file_hash(file), before);
    }
    std::cout << "opening out of tree order, " << writes << " writes on a full disk: opened at " << opened.size()
              << ", refused at " << refused.size() << "\n";
    EXPECT_FALSE(opened.isEmpty());
    EXPECT_TRUE(library::unsorted_notice_text(file).startsWith(u"磁盘空间不足"_s));

    // On the disk still full an edit that re-sorts fails whole; with room it sorts the file.
    ASSERT_TRUE(fresh_copy());
    FaultVfs::arm(Fault::DiskFull, 1);
    ASSERT_EQ(library::open_library_file(engine, file, QString(), QString(), &unsorted), LibraryError::None);
    ASSERT_TRUE(unsorted);
    EXPECT_EQ(create_item_record(engine, u"李四"_s, new_item_position(engine, 2), 2, kMaleImage), 0);
    FaultVfs::disarm();
    EXPECT_EQ(tree(), as_it_lies);
    EXPECT_EQ(create_item_record(engine, u"李四"_s, new_item_position(engine, 2), 2, kMaleImage), 6);
    EXPECT_EQ(tree(), u"我/0/-1/1 亲人/1/0/2 朋友/2/0/3 张三/3/2/4 李四/4/2/6 同事/5/0/5"_s);
}

TEST_F(LibraryFiles, AnIoErrorWhileAnOldLibraryIsUpgradedLeavesItUnreadNotDamaged) {
    // A read, write or sync fails once at each step of the upgrade in turn:
    // the opening says the file could not be read or written and is as it
    // was, never that it is damaged (or it went through).
    using db::testing::Fault;
    using db::testing::FaultVfs;
    FaultVfs::install();
    const auto disarm = qScopeGuard([] { FaultVfs::disarm(); }); // also when the test stops early
    const QString file = path(u"旧.edb"_s), pristine = path(u"原样.edb"_s);
    ASSERT_NO_FATAL_FAILURE(make_old_library(engine, pristine, QString()));
    const QByteArray before = file_hash(pristine);
    // A fresh copy, opened once so that it is known sound: its first opening
    // then runs no check in a child process, whose reads would not count here.
    auto fresh_copy = [&] {
        QFile::remove(file);
        db::Engine reader;
        return QFile::copy(pristine, file) && reader.open(file);
    };
    ASSERT_TRUE(fresh_copy());
    FaultVfs::arm(Fault::None);
    {
        db::Engine plain;
        ASSERT_TRUE(plain.open(file, library::kLibraryAlias, db::kExclusive));
    }
    const int opening = FaultVfs::operations();
    FaultVfs::arm(Fault::None);
    ASSERT_EQ(library::open_library_file(engine, file, QString()), LibraryError::None);
    const int all = FaultVfs::operations();
    engine.close(library::kLibraryAlias);
    ASSERT_GT(all, opening);

    int refused = 0;
    for (int n = opening + 1; n <= all; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(fresh_copy());
        FaultVfs::arm(Fault::IoError, n);
        const LibraryError result = library::open_library_file(engine, file, QString());
        FaultVfs::disarm();
        if (result == LibraryError::None) { // a failed sync after the commit point
            EXPECT_EQ(tree(), u"我/0/-1/1 亲人/1/0/2 张三/2/1/3"_s);
            engine.close(library::kLibraryAlias);
            continue;
        }
        ++refused;
        EXPECT_EQ(result, LibraryError::Unreadable);
        EXPECT_EQ(library::open_failure_text(result, file), u"读写此人际库文件时出错，无法打开（文件未受影响）。"_s);
        EXPECT_FALSE(engine.is_open(library::kLibraryAlias));
        {
            db::Engine reader; // rolls back a journal the failure left
            ASSERT_TRUE(reader.open(file));
        }
        EXPECT_EQ(file_hash(file), before);
    }
    EXPECT_GT(refused, 0);
}

TEST_F(LibraryFiles, AFailedOpeningLeavesNoLibraryOpenAndTheFileAsItWas) {
    const QString locked = path(u"加密.edb"_s);
    ASSERT_TRUE(library::create_library(engine, locked));
    ASSERT_TRUE(engine.set_password(u"对的"_s));
    engine.close(library::kLibraryAlias);
    {
        QFile f(path(u"坏.edb"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x5a'));
    }
    QFile(path(u"空.edb"_s)).open(QIODevice::WriteOnly); // 0 bytes: no database at all
    const QString foreign = path(u"别的.edb"_s);         // a database of the engine without a person tree
    ASSERT_TRUE(engine.create(foreign, {{u"名称"_s, db::FieldType::Text, 20}}));

    const struct {
        QString file;
        QString password;
        bool held_elsewhere;
        LibraryError expected;
    } cases[] = {
        {path(u"无.edb"_s), QString(), false, LibraryError::Missing},
        {locked, u"错的"_s, false, LibraryError::WrongPassword},
        {locked, QString(), false, LibraryError::WrongPassword},
        {path(u"坏.edb"_s), QString(), false, LibraryError::Damaged},
        {path(u"空.edb"_s), QString(), false, LibraryError::Damaged},
        {foreign, QString(), false, LibraryError::Damaged},
        {locked, u"对的"_s, true, LibraryError::InUse},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_TRUE(library::create_library(engine, path(u"先前.edb"_s))); // a library that was open before
        if (c.held_elsewhere) {
            ASSERT_TRUE(engine.open(c.file, u"别处"_s, db::kExclusive, c.password));
        }
        const QByteArray before = file_hash(c.file);
        const qint64 size = QFileInfo(c.file).size();
        EXPECT_EQ(library::open_library_file(engine, c.file, c.password), c.expected);
        EXPECT_FALSE(engine.is_open(library::kLibraryAlias));
        EXPECT_EQ(file_hash(c.file), before);
        EXPECT_EQ(QFileInfo(c.file).size(), size);
        engine.close(u"别处"_s);
    }
    EXPECT_EQ(library::open_library_file(engine, locked, u"对的"_s), LibraryError::None);
}

namespace {

// Gives the schema table's entry of byte_sets the row number 35 instead of 3,
// so that the schema's b-tree on page 1 is out of order: SQLite still opens
// the file and reads its schema, but a table created in it cannot be found.
bool misnumber_byte_sets_entry(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray page = f.read(4096);
    if (page.size() < 4096 || quint8(page[100]) != 0x0d) // a leaf of the table b-tree
        return false;
    const int cells = (quint8(page[103]) << 8) | quint8(page[104]);
    for (int i = 0; i < cells; ++i) {
        int at = (quint8(page[108 + 2 * i]) << 8) | quint8(page[109 + 2 * i]);
        while (at < page.size() && (quint8(page[at]) & 0x80)) // the payload's length
            ++at;
        const int rowid = at + 1;
        if (rowid >= page.size() || page[rowid] != 3 || !page.mid(rowid, 64).contains("tablebyte_setsbyte_sets"))
            continue;
        page[rowid] = 35;
        return f.seek(0) && f.write(page) == page.size();
    }
    return false;
}

} // namespace

TEST_F(LibraryFiles, ADamagedSchemaTableFailsTheUpgradeOrReSortAndTheFileStaysAsItWas) {
    // The whole-file rewrites create a table, and here it cannot be seen
    // afterwards: every statement on it fails to prepare. The opening must
    // call the library damaged and leave the file byte for byte.
    const QString renamed = path(u"旧.edb"_s), restructured = path(u"缺客户字段.edb"_s), shuffled = path(u"乱序.edb"_s);
    ASSERT_NO_FATAL_FAILURE(make_old_library(engine, renamed, QString()));
    ASSERT_NO_FATAL_FAILURE(make_old_library(engine, restructured, QString(), u"职位"_s));
    build({kExampleTree[0], kExampleTree[3], kExampleTree[1], kExampleTree[4], kExampleTree[2]}, u"乱序.edb"_s);
    engine.close(library::kLibraryAlias);
    for (const QString &file : {renamed, restructured, shuffled}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(misnumber_byte_sets_entry(file));
        const QByteArray before = file_hash(file);
        EXPECT_EQ(library::open_library_file(engine, file, QString()), LibraryError::Damaged);
        EXPECT_FALSE(engine.is_open(library::kLibraryAlias));
        EXPECT_EQ(file_hash(file), before);
    }
}

// Runs check in a child process as an unprivileged user (root writes
// read-only files anyway); the check's result comes back as its exit status.
int run_unprivileged(const std::function<int()> &check) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST_F(LibraryFiles, ReadOnlyFilesAreRefusedAndWritesInAReadOnlyFolderSayWhy) {
    const auto all = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOwner
                     | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), all | QFileDevice::WriteOwner));
    build(kExampleTree, u"只读.edb"_s);
    engine.close_all();
    const QString read_only = path(u"只读.edb"_s);
    ASSERT_TRUE(
        QFile::setPermissions(read_only, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QByteArray before = file_hash(read_only);
    EXPECT_EQ(run_unprivileged([&] {
                  db::Engine e;
                  return int(library::open_library_file(e, read_only, QString()));
              }),
              int(LibraryError::ReadOnly));
    EXPECT_EQ(file_hash(read_only), before);

    // A writable file in a folder that is not: it opens, an edit fails and says why.
    const QString folder = path(u"只读文件夹"_s);
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString inside = folder + u"/人际.edb"_s;
    ASSERT_TRUE(QFile::copy(read_only, inside));
    ASSERT_TRUE(QFile::setPermissions(inside, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                                  | QFileDevice::WriteOther));
    ASSERT_TRUE(QFile::setPermissions(folder, all));
    EXPECT_EQ(run_unprivileged([&] {
                  db::Engine e;
                  if (library::open_library_file(e, inside, QString()) != LibraryError::None)
                      return 1;
                  if (create_item_record(e, u"新"_s, new_item_position(e, 1), 1, kMaleImage) != 0)
                      return 2;
                  if (library::write_failure_cause(inside) != u"人际库所在的文件夹不可写入。"_s)
                      return 3;
                  return load_tree_nodes(e).size() == 5 ? 0 : 4;
              }),
              0);
    ASSERT_TRUE(QFile::setPermissions(folder, all | QFileDevice::WriteOwner));
}

TEST_F(LibraryFiles, ALockFileThatCannotBeTakenRefusesTheOpening) {
    // Another user's lock file may be held by its owner right now (a password
    // change swaps the library under it): one this user cannot open refuses
    // the opening, never counts as holding the lock; one this user may only
    // read takes the lock all the same.
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                          | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    const auto read_only = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), everyone | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                                      | QFileDevice::ExeOther));
    const QString file = path(u"共用.edb"_s), lock = file + u".lock"_s;
    ASSERT_TRUE(library::create_library(engine, file));
    engine.close_all();
    ASSERT_TRUE(QFile::exists(lock));
    ASSERT_TRUE(QFile::setPermissions(file, everyone));
    const QByteArray before = file_hash(file);

    const struct {
        const char *what;
        QFileDevice::Permissions lock;
        bool held_by_owner;
        LibraryError expected;
    } cases[] = {
        {"unreadable", QFileDevice::Permissions(), false, LibraryError::InUse},
        {"read-only, held by its owner", read_only, true, LibraryError::InUse},
        {"read-only", read_only, false, LibraryError::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFile::setPermissions(lock, c.lock));
        db::FileLock owner;
        if (c.held_by_owner) {
            ASSERT_TRUE(owner.acquire(file, db::FileLock::Exclusive));
        }
        EXPECT_EQ(run_unprivileged([&] {
                      db::Engine e;
                      return int(library::open_library_file(e, file, QString()));
                  }),
                  int(c.expected));
        EXPECT_EQ(file_hash(file), before);
    }
}

TEST_F(LibraryFiles, TheOpenLibraryStaysLockedThroughItsEdits) {
    const QString file = path(u"独占.edb"_s);
    ASSERT_TRUE(library::create_library(engine, file));
    ASSERT_TRUE(engine.set_password(u"口令"_s));
    ASSERT_EQ(library::open_library_file(engine, file, u"口令"_s), LibraryError::None);
    // A node in the middle makes the file be re-sorted.
    ASSERT_GT(create_item_record(engine, u"张三"_s, new_item_position(engine, 1), 1, kMaleImage), 0);
    EXPECT_EQ(tree(), u"我/0/-1/1 亲人/1/0/2 张三/2/1/5 朋友/3/0/3 同事/4/0/4"_s);
    db::Engine other;
    EXPECT_EQ(library::open_library_file(other, file, u"口令"_s), LibraryError::InUse);
    engine.close_all();
    EXPECT_EQ(library::open_library_file(other, file, u"口令"_s), LibraryError::None);
}

TEST_F(LibraryFiles, TheClipboardOpensWithItsKeyAloneAndDerivesNone) {
    engine.close_all(); // made anew, as at a start
    const QString clipboard = path(u"临时库.edb"_s);
    const QString key = library::new_clipboard_key();
    const int derived = nexalia::testing::cipher_calls().derivations;
    ASSERT_TRUE(library::create_clipboard_library(engine, clipboard, key));
    ASSERT_TRUE(engine.add_blank());
    engine.close_all();
    ASSERT_TRUE(engine.open(clipboard, library::kTempAlias, db::kShared, key));
    EXPECT_EQ(engine.record_count(), 1);
    engine.close_all();
    EXPECT_EQ(nexalia::testing::cipher_calls().derivations, derived);
    // Encrypted all the same: no key, another run's key, or the key's digits
    // taken as a passphrase open nothing.
    EXPECT_TRUE(db::Engine::is_encrypted(clipboard));
    for (const QString &wrong : {QString(), library::new_clipboard_key(), key.mid(2, 64)}) {
        db::Engine::OpenError error = db::Engine::OpenError::None;
        EXPECT_FALSE(engine.open(clipboard, library::kTempAlias, db::kShared, wrong, &error)) << wrong.toStdString();
        EXPECT_EQ(error, db::Engine::OpenError::WrongPassword) << wrong.toStdString();
    }
}

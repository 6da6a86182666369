#include "people/library_files.h"

#include "library/person_schema.h"
#include "people/tree_edit.h"
#include "people/tree_store.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

using namespace Qt::StringLiterals;

namespace nexalia::library {

namespace {

namespace field = people::field;

// The user's own record at the root, then the default groups under it, in
// one transaction.
bool write_root_and_groups(db::Engine &engine, const QString &custom_groups) {
    db::Transaction tx(engine);
    db::Database *db = people::open_library_db(engine);
    if (!db || !engine.add_blank())
        return false;
    const bool root = db->write(field::kNumber, 1) && db->write(field::kPosition, 0) && db->write(field::kParent, -1)
                      && db->write(field::kLabel, u"我"_s) && db->write(field::kImage, people::kMaleImage)
                      && db->write(field::kSelectedImage, people::kMaleImage + 1);
    return root && people::insert_common_groups(engine, 0, custom_groups) && tx.commit();
}

LibraryError error_of(db::Engine::OpenError e) {
    switch (e) {
    case db::Engine::OpenError::None: return LibraryError::None;
    case db::Engine::OpenError::Missing: return LibraryError::Missing;
    case db::Engine::OpenError::WrongPassword: return LibraryError::WrongPassword;
    case db::Engine::OpenError::InUse:
    case db::Engine::OpenError::AliasInUse: return LibraryError::InUse;
    case db::Engine::OpenError::Damaged: return LibraryError::Damaged;
    }
    return LibraryError::Damaged;
}

// The field renamed, the current fields when 客户类别 is missing and, when
// `sort`, the records in tree order, in one commit: a failure leaves the
// file as it was.
bool upgrade(db::Engine &engine, bool sort) {
    db::Transaction tx(engine);
    if (!engine.field_name(u"职务"_s).isEmpty() && engine.field_name(u"职位"_s).isEmpty()
        && !engine.rename_field(u"职务"_s, u"职位"_s))
        return false;
    if (engine.field_name(u"客户类别"_s).isEmpty() && !engine.restructure(person_fields()))
        return false;
    return (!sort || people::resort_library_file(engine)) && tx.commit();
}

// Why bringing the library up to date failed; the library is closed. A full
// disk or a failed read or write is no fault of the file, which the failed
// transaction left as it was.
LibraryError close_after_failure(db::Engine &engine) {
    const LibraryError failure = engine.disk_full()  ? LibraryError::DiskFull
                                 : engine.io_error() ? LibraryError::Unreadable
                                                     : LibraryError::Damaged;
    engine.close(kLibraryAlias);
    return failure;
}

} // namespace

bool create_library(db::Engine &engine, const QString &path, const QString &custom_groups) {
    engine.close(kLibraryAlias);
    if (!create_library_file(engine, path) || !engine.open(path, kLibraryAlias, db::kExclusive))
        return false;
    if (write_root_and_groups(engine, custom_groups))
        return true;
    engine.close(kLibraryAlias);
    return false;
}

LibraryError open_library_file(db::Engine &engine, const QString &path, const QString &password,
                               const QString &custom_groups, bool *unsorted) {
    if (unsorted)
        *unsorted = false;
    engine.close(kLibraryAlias);
    const QFileInfo file(path);
    if (file.exists() && file.isFile() && !file.isWritable())
        return LibraryError::ReadOnly;
    if (file.exists() && file.size() == 0) // no database at all; opening would write one into it
        return LibraryError::Damaged;
    db::Engine::OpenError error = db::Engine::OpenError::None;
    if (!engine.open(path, kLibraryAlias, db::kExclusive, password, &error))
        return error_of(error);
    // A file of this engine that holds no person tree is no library.
    if (engine.field_name(field::kPosition).isEmpty() || engine.field_name(field::kParent).isEmpty()
        || engine.field_name(field::kNumber).isEmpty()) {
        engine.close(kLibraryAlias);
        return LibraryError::Damaged;
    }
    const bool sorted = upgrade(engine, true);
    if (!sorted && !engine.disk_full())
        return close_after_failure(engine);
    if (!sorted) {
        // The re-sort writes every record again: when only that does not fit
        // on the disk, the library opens as it lies (its tree still shows in
        // tree order). Opened afresh, so that nothing the failure left in
        // memory or in the file's journal stays behind.
        engine.close(kLibraryAlias);
        if (!engine.open(path, kLibraryAlias, db::kExclusive, password))
            return LibraryError::DiskFull;
        if (!upgrade(engine, false))
            return close_after_failure(engine);
    }
    if (engine.record_count() == 0 && !write_root_and_groups(engine, custom_groups))
        return close_after_failure(engine);
    if (unsorted)
        *unsorted = !sorted;
    engine.set_current(kLibraryAlias);
    return LibraryError::None;
}

qint64 space_needed_to_open(const QString &path) { return 2 * QFileInfo(path).size(); }

namespace {

// The space to free before a library opens sorted, in whole megabytes.
qint64 megabytes_to_free(const QString &path) {
    return std::max<qint64>((space_needed_to_open(path) + (1 << 20) - 1) >> 20, 1);
}

} // namespace

QString open_failure_text(LibraryError error, const QString &path) {
    switch (error) {
    case LibraryError::WrongPassword: return u"密码错误，无法打开此人际库。"_s;
    case LibraryError::InUse: return u"此人际库正在被其他程序使用，无法打开。"_s;
    case LibraryError::Missing: return u"找不到此人际库文件。"_s;
    case LibraryError::ReadOnly: return u"此人际库文件是只读的，无法打开。"_s;
    case LibraryError::DiskFull:
        return u"磁盘空间不足，无法打开此人际库（文件未受影响）。请在其所在的磁盘上腾出约 %1 MB 空间后再打开。"_s.arg(
            megabytes_to_free(path));
    case LibraryError::Unreadable: return u"读写此人际库文件时出错，无法打开（文件未受影响）。"_s;
    case LibraryError::Damaged:
    case LibraryError::None: break;
    }
    return u"此文件已损坏或不是人际库，无法打开。"_s;
}

QString unsorted_notice_text(const QString &path) {
    return u"磁盘空间不足，此人际库未能按树的顺序重新整理，已照原样打开。请在其所在的磁盘上腾出约 %1 MB 空间，否则增加、粘贴或删除项目时将无法保存。"_s
        .arg(megabytes_to_free(path));
}

QString write_failure_cause(const QString &path) {
    const QFileInfo file(path);
    if (file.exists() && !file.isWritable())
        return u"人际库文件是只读的。"_s;
    if (!QFileInfo(file.absolutePath()).isWritable())
        return u"人际库所在的文件夹不可写入。"_s;
    const QStorageInfo disk(file.absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < 1024 * 1024)
        return u"磁盘空间不足。"_s;
    return u"写入人际库文件时出错。"_s;
}

bool create_clipboard_library(db::Engine &engine, const QString &path, const QString &key) {
    // Created empty and readable by the user alone before any record reaches it.
    if (!create_library_file(engine, path)
        || !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || !engine.open(path, kTempAlias))
        return false;
    if (engine.set_password(key) && QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return true;
    engine.close(kTempAlias);
    return false;
}

QString new_clipboard_key() {
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return db::Engine::raw_key_password(QByteArray(reinterpret_cast<const char *>(words), sizeof words));
}

} // namespace nexalia::library

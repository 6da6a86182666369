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

// The field renamed, the current fields when 客户类别 is missing, the
// records in tree order and, for an empty library, the root and the groups.
// The upgrade is one commit: a failure leaves the file as it was.
bool bring_up_to_date(db::Engine &engine, const QString &custom_groups) {
    db::Transaction tx(engine);
    if (!engine.field_name(u"职务"_s).isEmpty() && engine.field_name(u"职位"_s).isEmpty()
        && !engine.rename_field(u"职务"_s, u"职位"_s))
        return false;
    if (engine.field_name(u"客户类别"_s).isEmpty() && !engine.restructure(person_fields()))
        return false;
    if (!people::resort_library_file(engine) || !tx.commit())
        return false;
    return engine.record_count() > 0 || write_root_and_groups(engine, custom_groups);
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
                               const QString &custom_groups) {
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
    const bool library = !engine.field_name(field::kPosition).isEmpty() && !engine.field_name(field::kParent).isEmpty()
                         && !engine.field_name(field::kNumber).isEmpty();
    if (library && bring_up_to_date(engine, custom_groups)) {
        engine.set_current(kLibraryAlias);
        return LibraryError::None;
    }
    // A full disk is no fault of the file, which the failed upgrade left as it was.
    const bool disk_full = engine.disk_full();
    engine.close(kLibraryAlias);
    return disk_full ? LibraryError::DiskFull : LibraryError::Damaged;
}

qint64 space_needed_to_open(const QString &path) { return 2 * QFileInfo(path).size(); }

QString open_failure_text(LibraryError error, const QString &path) {
    switch (error) {
    case LibraryError::WrongPassword: return u"密码错误，无法打开此人际库。"_s;
    case LibraryError::InUse: return u"此人际库正在被其他程序使用，无法打开。"_s;
    case LibraryError::Missing: return u"找不到此人际库文件。"_s;
    case LibraryError::ReadOnly: return u"此人际库文件是只读的，无法打开。"_s;
    case LibraryError::DiskFull: {
        const qint64 mb = (space_needed_to_open(path) + (1 << 20) - 1) >> 20;
        return u"磁盘空间不足，无法打开此人际库（文件未受影响）。请在其所在的磁盘上腾出约 %1 MB 空间后再打开。"_s.arg(
            std::max<qint64>(mb, 1));
    }
    case LibraryError::Damaged:
    case LibraryError::None: break;
    }
    return u"此文件已损坏或不是人际库，无法打开。"_s;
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
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

} // namespace nexalia::library

/*
 * Wraps the process's default SQLite VFS in one registered as the new default, so files opened
 * afterwards through the default VFS come through `x_open`. Each such file is a `File` header
 * followed in the same allocation by the base VFS's own file. Reads, writes and syncs pass through
 * `fault_for` before reaching the real methods, and every other method is forwarded unchanged. All
 * counters live in one file-scope `State` that `arm()` resets, so counts and failures run across
 * every wrapped file at once. `install()` only takes effect the first time it is called.
 */
#include "fault_vfs.h"

#include <sqlcipher/sqlite3.h>

#include <cstring>

namespace nexalia::db::testing {

namespace {

// `n` is the threshold given to `arm()`, `operations` counts reads, writes and syncs, `writes`
// counts writes only, and `failed` counts the errors returned instead of the real call.
struct State {
    Fault fault = Fault::None;
    int n = 0;
    int operations = 0;
    int writes = 0;
    int failed = 0;
} state;

sqlite3_vfs *base = nullptr;
sqlite3_vfs vfs;

// A file of the wrapped VFS follows this header in the same allocation.
struct File {
    sqlite3_file header;
    // `this + 1` points just past the header, which is why `install()` sizes each file as
    // `sizeof(File)` plus the base file.
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

File *of(sqlite3_file *f) { return reinterpret_cast<File *>(f); }

enum class Op { Read, Write, Sync };

// Counts the operation; its error code when it is to fail, else SQLITE_OK.
int fault_for(Op op) {
    // The counters go up before the check, so with IoError and n = 3 the third operation since
    // `arm()` fails. With IoError and n = 0 the count is never equal to n, so nothing fails.
    ++state.operations;
    if (op == Op::Write)
        ++state.writes;
    bool fail = false;
    if (state.fault == Fault::IoError)
        fail = state.operations == state.n;
    else if (state.fault == Fault::DiskFull)
        fail = op == Op::Write && state.writes >= state.n;
    if (!fail)
        return SQLITE_OK;
    ++state.failed;
    switch (op) {
    case Op::Read: return SQLITE_IOERR_READ;
    case Op::Sync: return SQLITE_IOERR_FSYNC;
    // A DiskFull failure can only be a write, so it reports SQLITE_FULL, while an IoError write
    // reports SQLITE_IOERR_WRITE.
    case Op::Write: return state.fault == Fault::DiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    }
    return SQLITE_IOERR;
}

int x_close(sqlite3_file *f) { return of(f)->real()->pMethods->xClose(of(f)->real()); }

int x_read(sqlite3_file *f, void *buf, int amount, sqlite3_int64 offset) {
    if (const int rc = fault_for(Op::Read))
        return rc;
    return of(f)->real()->pMethods->xRead(of(f)->real(), buf, amount, offset);
}

int x_write(sqlite3_file *f, const void *buf, int amount, sqlite3_int64 offset) {
    if (const int rc = fault_for(Op::Write))
        return rc;
    return of(f)->real()->pMethods->xWrite(of(f)->real(), buf, amount, offset);
}

int x_sync(sqlite3_file *f, int flags) {
    if (const int rc = fault_for(Op::Sync))
        return rc;
    return of(f)->real()->pMethods->xSync(of(f)->real(), flags);
}

int x_truncate(sqlite3_file *f, sqlite3_int64 size) { return of(f)->real()->pMethods->xTruncate(of(f)->real(), size); }
int x_file_size(sqlite3_file *f, sqlite3_int64 *size) {
    return of(f)->real()->pMethods->xFileSize(of(f)->real(), size);
}
int x_lock(sqlite3_file *f, int level) { return of(f)->real()->pMethods->xLock(of(f)->real(), level); }
int x_unlock(sqlite3_file *f, int level) { return of(f)->real()->pMethods->xUnlock(of(f)->real(), level); }
int x_check_reserved(sqlite3_file *f, int *out) {
    return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), out);
}
int x_file_control(sqlite3_file *f, int op, void *arg) {
    return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, arg);
}
int x_sector_size(sqlite3_file *f) { return of(f)->real()->pMethods->xSectorSize(of(f)->real()); }
int x_device(sqlite3_file *f) { return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real()); }

// Version 1 methods only: SQLite then uses no shared memory and no mmap,
// which a rollback-journal database does not need.
const sqlite3_io_methods methods = {
    1,       x_close,  x_read,           x_write,        x_truncate,    x_sync,   x_file_size,
    x_lock,  x_unlock, x_check_reserved, x_file_control, x_sector_size, x_device, nullptr,
    nullptr, nullptr,  nullptr,          nullptr,        nullptr,
};

int x_open(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *out_flags) {
    File *file = of(f);
    // The header starts with no methods and gets this VFS's table only when the base open
    // succeeded and gave the real file methods, so the wrappers only ever forward to a file that
    // has methods.
    file->header.pMethods = nullptr;
    const int rc = base->xOpen(base, name, file->real(), flags, out_flags);
    if (rc == SQLITE_OK && file->real()->pMethods)
        file->header.pMethods = &methods;
    return rc;
}

} // namespace

void FaultVfs::install() {
    if (base)
        return;
    // Passing null returns the current default VFS. `base` also marks the VFS as installed, which
    // is why a second `install()` returns early.
    base = sqlite3_vfs_find(nullptr);
    // Copying the whole base struct keeps its other methods and app data. Only the name, the list
    // link, the per-file size and `xOpen` are replaced below.
    std::memcpy(&vfs, base, sizeof vfs);
    vfs.zName = "fault";
    vfs.pNext = nullptr;
    vfs.szOsFile = int(sizeof(File)) + base->szOsFile;
    vfs.xOpen = x_open;
    // The second argument makes this the default VFS, so connections opened without naming a VFS
    // use it.
    sqlite3_vfs_register(&vfs, 1);
}

// Every counter restarts at zero, so counts and thresholds apply from this call on.
void FaultVfs::arm(Fault fault, int n) { state = {fault, n, 0, 0, 0}; }
int FaultVfs::operations() { return state.operations; }
int FaultVfs::writes() { return state.writes; }
int FaultVfs::failed() { return state.failed; }

} // namespace nexalia::db::testing

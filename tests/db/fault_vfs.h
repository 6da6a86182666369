// A test VFS over SQLite's default one that numbers the reads, writes and
// syncs of every file SQLite opens and makes a chosen one fail, as SQLite's
// own fault-injection tests do. Installed as the default VFS, so every
// connection of the engine goes through it.
#pragma once

namespace nexalia::db::testing {

enum class Fault {
    None,
    IoError,  // the nth read, write or sync fails once (SQLITE_IOERR_…)
    DiskFull, // the nth write and every write after it fail (SQLITE_FULL)
};

struct FaultVfs {
    static void install();
    // Numbers the operations from here on; `n` is 1-based and counts every
    // read, write and sync for IoError, the writes only for DiskFull.
    static void arm(Fault fault, int n = 0);
    static void disarm() { arm(Fault::None); }
    static int operations(); // reads, writes and syncs since arm()
    static int writes();     // writes since arm()
    static int failed();     // operations failed since arm()
};

} // namespace nexalia::db::testing

/*
 * Two scope guards, each of which changes the process's surroundings when constructed and undoes
 * that when destroyed. One lowers the calling thread's effective capabilities through raw system
 * calls. The other makes itself SQLite's default VFS, so a connection opened afterwards without
 * naming a VFS gets files whose calls run through the wrapper's method table to the real file. The
 * wrapper keeps its state in statics, because SQLite's callbacks are plain function pointers, so
 * only one FullDisk may exist at a time.
 */
#pragma once
// Real causes of the engine's failures, made in a test: a user the permission bits bind
// (the tests run as root, whom they do not), and a disk that fills up, through the
// engine's file-system seam (a VFS that passes everything on until told the disk is full).
#include <linux/capability.h>
#include <sqlcipher/sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hostile {

// While alive, the calling thread obeys file permission bits even as root.
class BoundByPermissions {
public:
    // A failure of either system call leaves `m_active` false; a test has to ask `active()` before
    // relying on denied access.
    BoundByPermissions() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &m_header, m_saved) != 0) return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, m_saved, sizeof reduced);
        // Capabilities span two 32-bit words: CAP_FOWNER is 3, so word 3 / 32 = 0 loses bit 3 % 32
        // = 3. Only the effective set shrinks; the permitted set stays, which is what lets the
        // destructor raise the bits again.
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    // Must run on the thread that constructed the object, since capabilities belong to a thread.
    ~BoundByPermissions() {
        if (m_active) syscall(SYS_capset, &m_header, m_saved);
    }
    bool active() const { return m_active; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};

// The default VFS wrapped: once `full` is set, every write and every growth of the
// shared-memory file fails as the system fails them on a full disk (ENOSPC).
class FullDisk {
public:
    FullDisk() {
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "tolva-full-disk";
        // SQLite allocates this many bytes per file, so one block holds the wrapper followed by
        // the real VFS's own file object.
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + s_real->szOsFile;
        m_vfs.xOpen = open;
        sqlite3_vfs_register(&m_vfs, 1);
        s_full = false;
    }
    // Close connections opened through this VFS first: they keep pointing at `m_vfs`, which dies
    // with the object.
    ~FullDisk() {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
        s_full = false;
    }
    // Takes effect at once on files already open too, because the callbacks read the flag on each
    // call.
    void fill() { s_full = true; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* file = reinterpret_cast<File*>(f);
        // The real file object starts right after the wrapper, in the space reserved by
        // `szOsFile`.
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        const int rc = s_real->xOpen(s_real, name, file->real, flags, outFlags);
        if (rc != SQLITE_OK || !file->real->pMethods) {
            // Null methods tell SQLite that there is no open file here to close.
            file->base.pMethods = nullptr;
            return rc;
        }
        // Copying the real table keeps its `iVersion`, by which SQLite knows which later methods
        // it may call.
        s_methods = *file->real->pMethods;
        s_methods.xClose = [](sqlite3_file* x) { return real(x)->pMethods->xClose(real(x)); };
        s_methods.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) {
            return real(x)->pMethods->xRead(real(x), b, n, o);
        };
        s_methods.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) {
            // Fails before reaching the real file, so its contents stay untouched, even where the
            // write would only overwrite existing bytes.
            if (s_full) {
                errno = ENOSPC;
                return SQLITE_FULL;
            }
            return real(x)->pMethods->xWrite(real(x), b, n, o);
        };
        s_methods.xTruncate = [](sqlite3_file* x, sqlite3_int64 n) { return real(x)->pMethods->xTruncate(real(x), n); };
        s_methods.xSync = [](sqlite3_file* x, int fl) { return real(x)->pMethods->xSync(real(x), fl); };
        s_methods.xFileSize = [](sqlite3_file* x, sqlite3_int64* n) { return real(x)->pMethods->xFileSize(real(x), n); };
        s_methods.xLock = [](sqlite3_file* x, int l) { return real(x)->pMethods->xLock(real(x), l); };
        s_methods.xUnlock = [](sqlite3_file* x, int l) { return real(x)->pMethods->xUnlock(real(x), l); };
        s_methods.xCheckReservedLock = [](sqlite3_file* x, int* r) {
            return real(x)->pMethods->xCheckReservedLock(real(x), r);
        };
        s_methods.xFileControl = [](sqlite3_file* x, int op, void* a) {
            return real(x)->pMethods->xFileControl(real(x), op, a);
        };
        s_methods.xSectorSize = [](sqlite3_file* x) { return real(x)->pMethods->xSectorSize(real(x)); };
        s_methods.xDeviceCharacteristics = [](sqlite3_file* x) {
            return real(x)->pMethods->xDeviceCharacteristics(real(x));
        };
        s_methods.xShmMap = [](sqlite3_file* x, int pg, int sz, int extend, void volatile** p) {
            // With `extend` zero nothing has to grow, so mapping an existing region still goes
            // through on a full disk.
            if (s_full && extend) {
                errno = ENOSPC;
                return SQLITE_IOERR_SHMSIZE;
            }
            return real(x)->pMethods->xShmMap(real(x), pg, sz, extend, p);
        };
        s_methods.xShmLock = [](sqlite3_file* x, int o, int n, int fl) { return real(x)->pMethods->xShmLock(real(x), o, n, fl); };
        s_methods.xShmBarrier = [](sqlite3_file* x) { real(x)->pMethods->xShmBarrier(real(x)); };
        s_methods.xShmUnmap = [](sqlite3_file* x, int d) { return real(x)->pMethods->xShmUnmap(real(x), d); };
        s_methods.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** p) {
            return real(x)->pMethods->xFetch(real(x), o, n, p);
        };
        s_methods.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) {
            return real(x)->pMethods->xUnfetch(real(x), o, p);
        };
        file->base.pMethods = &s_methods;
        return rc;
    }

    sqlite3_vfs m_vfs{};
    static inline sqlite3_vfs* s_real = nullptr;
    static inline sqlite3_io_methods s_methods{};
    static inline bool s_full = false;
};

} // namespace hostile

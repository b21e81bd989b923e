#pragma once
// An SQLite file layer over the default one that fails the way real disks do, for the
// preference store's tests: writes fail with SQLITE_FULL once a byte budget is spent (a disk
// that fills), and database files can be opened read-only as for a user without write
// permission (which chmod cannot show when the tests run as root). It is the default layer
// while it lives.

#include <cstdint>

#include <sqlite3.h>

namespace vials::testing {

class FailingVfs {
 public:
  FailingVfs() {
    s_real = sqlite3_vfs_find(nullptr);
    m_vfs = *s_real;
    m_vfs.pNext = nullptr;
    m_vfs.zName = "vials-failing";
    m_vfs.szOsFile = static_cast<int>(sizeof(File)) + s_real->szOsFile;
    m_vfs.xOpen = &Open;
    budget = -1;
    readOnly = false;
    sqlite3_vfs_register(&m_vfs, 1);
  }
  ~FailingVfs() {
    sqlite3_vfs_unregister(&m_vfs);
    sqlite3_vfs_register(s_real, 1);
  }
  FailingVfs(const FailingVfs&) = delete;
  FailingVfs& operator=(const FailingVfs&) = delete;

  // bytes that may still be written; negative: no limit
  static inline std::int64_t budget = -1;
  // database files opened from now on are read-only
  static inline bool readOnly = false;

 private:
  // Our handle, followed in the same allocation by the real layer's.
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };
  static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static int Open(sqlite3_vfs* /*vfs*/, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<File*>(file);
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    wrapper->real->pMethods = nullptr;
    if (readOnly && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = s_real->xOpen(s_real, name, wrapper->real, flags, outFlags);
    file->pMethods = wrapper->real->pMethods != nullptr ? &s_methods : nullptr;
    return rc;
  }

  static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (budget >= 0) {
      if (amount > budget) return SQLITE_FULL;
      budget -= amount;
    }
    return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
  }

  static inline sqlite3_vfs* s_real = nullptr;
  static inline const sqlite3_io_methods s_methods = {
      3,
      [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
      [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
      },
      &Write,
      [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
      [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
      [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
      [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
      [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
      [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
      [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
      [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
      },
      [](sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); },
      [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
      [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
      [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
      },
      [](sqlite3_file* f, sqlite3_int64 offset, void* page) { return Real(f)->pMethods->xUnfetch(Real(f), offset, page); },
  };

  sqlite3_vfs m_vfs{};
};

}  // namespace vials::testing

#pragma once
// The preference store kept in one SQLite file (desktop).
//
// Every write is its own committed transaction in a WAL journal with full sync, so a write that
// has returned survives the process being killed. The file is opened in exclusive locking mode
// and held for the whole session: a second copy of the game finds it locked and plays on
// defaults in memory instead of writing beside the first. A file that is damaged, unreadable,
// locked or belongs to another program is reported and never written, moved or deleted.
// A key holding NULL (only another program writes one) reads as missing and is reported once.
//
// A file deleted or replaced while the game runs is noticed at the next write (the path no
// longer names the file that is open): that is reported in one line, and every current value
// goes into a new file at the path, so nothing the player did is lost.

#include <filesystem>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vials {

// Which file a path names: its device and inode.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class SqlitePreferenceStore : public PreferenceStore {
 public:
  // Opens (or creates, with its folders) the file. On failure returns none and says why in
  // `problem` (one line, naming the file).
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& path, std::string& problem);

  // Only Open makes one.
  struct OpenToken {
   private:
    OpenToken() = default;
    friend class SqlitePreferenceStore;
  };
  SqlitePreferenceStore(OpenToken, std::filesystem::path path, sqlite3* db);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  // True once a read or write of the file failed: from then on the values live in memory for
  // the rest of the session (logged once), and the file is not touched again.
  bool InMemoryFromNowOn() const { return m_fallback != nullptr; }

 protected:
  std::optional<PreferenceValue> Read(const std::string& key) const override;
  void Write(const std::string& key, const PreferenceValue& value) override;
  void Erase(const std::string& key) override;
  std::vector<PreferenceEntry> ReadAll() const override;

 private:
  bool Prepare(std::string& problem);
  // Keeps the session going in memory after a failure of the file.
  void FallBack(const std::string& what, int code) const;
  // Before a write: when the path no longer names the open file (deleted, or another file put
  // there), carries every value over to a new file at the path; false when that failed and the
  // session went on in memory.
  bool FollowPath();
  void CloseDatabase();

  std::optional<FileIdentity> m_identity;  // the file that is open, as its path named it then
  std::filesystem::path m_path;
  sqlite3* m_db;
  sqlite3_stmt* m_select = nullptr;
  sqlite3_stmt* m_upsert = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  sqlite3_stmt* m_selectAll = nullptr;
  mutable std::unique_ptr<std::map<std::string, PreferenceValue>> m_fallback;
  mutable std::set<std::string> m_reportedNulls;  // keys found holding NULL, each reported once
};

// What OpenPreferenceFile gives: a store that is always usable, and the problem, if any.
struct PreferenceFile {
  std::shared_ptr<PreferenceStore> store;  // never none
  bool persistent = false;                 // false: an in-memory store with defaults
  std::string problem;                     // one line for the log when not persistent
};

// The SQLite store at `path`, or an in-memory store with the reason. Never throws.
PreferenceFile OpenPreferenceFile(const std::filesystem::path& path);

// $XDG_DATA_HOME/vials/prefs.sqlite3, else ~/.local/share/vials/prefs.sqlite3; empty when
// neither variable gives an absolute folder.
std::filesystem::path DefaultPreferencePath();

}  // namespace vials

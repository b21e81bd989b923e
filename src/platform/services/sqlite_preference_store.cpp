#include "platform/services/sqlite_preference_store.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/base/data_folder.h"
#include "platform/base/log.h"

namespace vials {

namespace {

// Marks files made by this store ("VIAL"), so that a database of another program given by
// mistake is refused rather than altered.
constexpr int APPLICATION_ID = 0x5649414C;
constexpr int BUSY_TIMEOUT_MS = 200;

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// Reports are one log line each; SQLite's integrity report spans several.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// Why the file cannot be used, from an SQLite result code.
std::string Reason(int code, sqlite3* db) {
  const std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "it is locked by another running copy of the game";
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return "it is damaged (" + detail + ")";
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_READONLY:
      return "it is read-only (" + detail + ")";
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_IOERR:
      return "it cannot be read and written (" + detail + ")";
    default:
      return detail;
  }
}

// Runs a statement that yields at most one row; `text` receives its first column.
int StepOnce(sqlite3* db, const char* sql, std::string* text = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    if (text != nullptr) {
      const unsigned char* value = sqlite3_column_text(statement, 0);
      *text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    }
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  const int finalized = sqlite3_finalize(statement);
  return rc != SQLITE_OK ? rc : finalized;
}

PreferenceValue ColumnValue(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) {
    return PreferenceValue(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
  }
  const unsigned char* text = sqlite3_column_text(statement, column);
  const int bytes = sqlite3_column_bytes(statement, column);
  return PreferenceValue(text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes))
                                         : std::string());
}

// The key and value of an upsert.
void BindEntry(sqlite3_stmt* upsert, const std::string& key, const PreferenceValue& value) {
  sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const auto* number = std::get_if<std::int64_t>(&value)) {
    sqlite3_bind_int64(upsert, 2, *number);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
}

void Finalize(sqlite3_stmt*& statement) {
  sqlite3_finalize(statement);
  statement = nullptr;
}

// Closes a connection that failed to open without letting it checkpoint its journal into the
// file: a file we refuse is left exactly as it was found.
void CloseUntouched(sqlite3* db) {
  if (db == nullptr) return;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db);
}

// The files SQLite may make beside the database, and the database itself.
std::vector<std::filesystem::path> DatabaseFiles(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> files{path};
  for (const char* suffix : {"-wal", "-shm", "-journal"}) files.emplace_back(path.string() + suffix);
  return files;
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& path,
                                                                   std::string& problem) {
  // A refused start leaves no file of its own beside the player's.
  std::vector<std::filesystem::path> created;
  for (const std::filesystem::path& file : DatabaseFiles(path)) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) created.push_back(file);
  }
  auto refuse = [&](const std::string& why) {
    problem = OneLine("cannot use the preference file " + Quoted(path) + ": " + why);
    for (const std::filesystem::path& file : created) {
      std::error_code error;
      std::filesystem::remove(file, error);
    }
    return nullptr;
  };

  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return refuse("it is a folder");
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return refuse("its folder cannot be created (" + error.message() + ")");
  }

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    std::string why = Reason(code, db);
    CloseUntouched(db);
    return refuse(why);
  };
  if (rc != SQLITE_OK) return fail(rc);
  // A file the user may not write is opened read-only: say so before anything else fails on it.
  if (sqlite3_db_readonly(db, "main") == 1) {
    CloseUntouched(db);
    return refuse("it is read-only to this user");
  }
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);

  // Exclusive from the first read on: the session owns the file until it closes it.
  if ((rc = StepOnce(db, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) return fail(rc);

  // Everything up to here only reads, so a file refused here is unchanged.
  std::string check;
  if ((rc = StepOnce(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    CloseUntouched(db);
    return refuse("it is damaged (integrity check: " + check + ")");
  }
  std::string applicationId;
  std::string tables;
  std::string ours;
  if ((rc = StepOnce(db, "PRAGMA application_id", &applicationId)) != SQLITE_OK) return fail(rc);
  if ((rc = StepOnce(db, "SELECT count(*) FROM sqlite_schema", &tables)) != SQLITE_OK) return fail(rc);
  if ((rc = StepOnce(db, "SELECT count(*) FROM sqlite_schema WHERE type='table' AND name='prefs'", &ours)) !=
      SQLITE_OK) {
    return fail(rc);
  }
  const bool fresh = tables == "0";
  if (!fresh && (applicationId != std::to_string(APPLICATION_ID) || ours != "1")) {
    CloseUntouched(db);
    return refuse("it is a database of another program, not a preference file of this game");
  }

  std::string mode;
  if ((rc = StepOnce(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc);
  if ((rc = StepOnce(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
  // The first write takes the exclusive lock that is then held: a fresh file gets its table,
  // a known one has its mark rewritten with the value it already holds.
  const std::string setup = std::string("BEGIN IMMEDIATE; PRAGMA application_id=") + std::to_string(APPLICATION_ID) +
                            "; CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                            " COMMIT;";
  if ((rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
    // the reason first: the rollback has an error text of its own
    const std::string why = Reason(rc, db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    CloseUntouched(db);
    return refuse(why);
  }

  auto store = std::make_unique<SqlitePreferenceStore>(OpenToken{}, path, db);
  if (!store->Prepare(problem)) return nullptr;
  store->m_identity = IdentityOf(path);
  return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(OpenToken /*token*/, std::filesystem::path path, sqlite3* db)
    : m_path(std::move(path)), m_db(db) {}

SqlitePreferenceStore::~SqlitePreferenceStore() { CloseDatabase(); }

void SqlitePreferenceStore::CloseDatabase() {
  Finalize(m_select);
  Finalize(m_upsert);
  Finalize(m_delete);
  Finalize(m_selectAll);
  sqlite3_close_v2(m_db);
  m_db = nullptr;
}

bool SqlitePreferenceStore::Prepare(std::string& problem) {
  const struct {
    sqlite3_stmt** statement;
    const char* sql;
  } statements[] = {
      {&m_select, "SELECT value FROM prefs WHERE key = ?1"},
      {&m_upsert, "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
      {&m_selectAll, "SELECT key, value FROM prefs WHERE value IS NOT NULL"},
  };
  for (const auto& entry : statements) {
    const int rc = sqlite3_prepare_v3(m_db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr);
    if (rc != SQLITE_OK) {
      problem = "cannot use the preference file " + Quoted(m_path) + ": " + Reason(rc, m_db);
      return false;
    }
  }
  return true;
}

void SqlitePreferenceStore::FallBack(const std::string& what, int code) const {
  if (m_fallback) return;
  // The reason first: reading the values back below resets the connection's error text.
  const std::string why = Reason(code, m_db);
  // Keep what the file still gives, so the session goes on with the values it had.
  auto values = std::make_unique<std::map<std::string, PreferenceValue>>();
  for (int rc = sqlite3_step(m_selectAll); rc == SQLITE_ROW; rc = sqlite3_step(m_selectAll)) {
    const unsigned char* key = sqlite3_column_text(m_selectAll, 0);
    if (key != nullptr) (*values)[reinterpret_cast<const char*>(key)] = ColumnValue(m_selectAll, 1);
  }
  sqlite3_reset(m_selectAll);
  Log::Error(OneLine("the preference file " + Quoted(m_path) + " failed while " + what + " (" + why +
                     "); settings are kept in memory for the rest of this session"));
  m_fallback = std::move(values);
}

std::optional<PreferenceValue> SqlitePreferenceStore::Read(const std::string& key) const {
  if (!m_fallback) {
    sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(m_select);
    std::optional<PreferenceValue> value;
    const bool null = rc == SQLITE_ROW && sqlite3_column_type(m_select, 0) == SQLITE_NULL;
    if (rc == SQLITE_ROW && !null) value = ColumnValue(m_select, 0);
    if (null && m_reportedNulls.insert(key).second) {
      Log::Warning("preference \"" + key + "\" in " + Quoted(m_path) +
                   " holds NULL, no value; it reads as unset and is left as it is");
    }
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return value;
    FallBack("reading \"" + key + "\"", rc);
  }
  auto found = m_fallback->find(key);
  if (found == m_fallback->end()) return std::nullopt;
  return found->second;
}

bool SqlitePreferenceStore::FollowPath() {
  if (m_fallback) return false;
  const std::optional<FileIdentity> now = IdentityOf(m_path);
  if (now && now == m_identity) return true;
  const std::string gone = now ? "was replaced by another file" : "was deleted";
  // The open file still holds every value, whatever happened to its name.
  const std::vector<PreferenceEntry> values = ReadAll();
  if (m_fallback) return false;
  // Closed first, and its journal with it: SQLite keeps the journal of a moved file, and a new
  // file at the path would take that journal's pages for its own.
  const std::filesystem::path journal = m_path.string() + "-wal";
  const std::optional<FileIdentity> ourJournal = IdentityOf(journal);
  CloseDatabase();
  if (ourJournal && IdentityOf(journal) == ourJournal) {
    std::error_code error;
    std::filesystem::remove(journal, error);
  }
  std::string problem;
  std::unique_ptr<SqlitePreferenceStore> fresh = Open(m_path, problem);
  bool copied = fresh != nullptr;
  if (copied && sqlite3_exec(fresh->m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    problem = Reason(sqlite3_errcode(fresh->m_db), fresh->m_db);
    copied = false;
  }
  for (std::size_t i = 0; copied && i < values.size(); ++i) {
    sqlite3_stmt* upsert = fresh->m_upsert;
    const PreferenceEntry& entry = values[i];
    BindEntry(upsert, entry.key, entry.value);
    copied = sqlite3_step(upsert) == SQLITE_DONE;
    if (!copied) problem = Reason(sqlite3_errcode(fresh->m_db), fresh->m_db);
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
  }
  if (copied && sqlite3_exec(fresh->m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    problem = Reason(sqlite3_errcode(fresh->m_db), fresh->m_db);
    copied = false;
  }
  if (!copied) {
    if (fresh != nullptr) sqlite3_exec(fresh->m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    Log::Error(OneLine("the preference file " + Quoted(m_path) + " " + gone + " while the game ran, and a new one " +
                       "cannot be written (" + problem + "); settings are kept in memory for the rest of this session"));
    auto kept = std::make_unique<std::map<std::string, PreferenceValue>>();
    for (const PreferenceEntry& entry : values) (*kept)[entry.key] = entry.value;
    m_fallback = std::move(kept);
    return false;
  }
  // From now on this store is the new file.
  std::swap(m_db, fresh->m_db);
  std::swap(m_select, fresh->m_select);
  std::swap(m_upsert, fresh->m_upsert);
  std::swap(m_delete, fresh->m_delete);
  std::swap(m_selectAll, fresh->m_selectAll);
  m_identity = fresh->m_identity;
  Log::Warning(OneLine("the preference file " + Quoted(m_path) + " " + gone + " while the game ran; its " +
                       std::to_string(values.size()) + " values are written to a new file there"));
  return true;
}

void SqlitePreferenceStore::Write(const std::string& key, const PreferenceValue& value) {
  if (FollowPath()) {
    BindEntry(m_upsert, key, value);
    const int rc = sqlite3_step(m_upsert);
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    if (rc == SQLITE_DONE) return;
    FallBack("writing \"" + key + "\"", rc);
  }
  (*m_fallback)[key] = value;
}

void SqlitePreferenceStore::Erase(const std::string& key) {
  if (FollowPath()) {
    sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(m_delete);
    sqlite3_reset(m_delete);
    sqlite3_clear_bindings(m_delete);
    if (rc == SQLITE_DONE) return;
    FallBack("deleting \"" + key + "\"", rc);
  }
  m_fallback->erase(key);
}

std::vector<PreferenceEntry> SqlitePreferenceStore::ReadAll() const {
  std::vector<PreferenceEntry> entries;
  if (!m_fallback) {
    int rc = sqlite3_step(m_selectAll);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(m_selectAll)) {
      const unsigned char* key = sqlite3_column_text(m_selectAll, 0);
      if (key != nullptr) entries.push_back({reinterpret_cast<const char*>(key), ColumnValue(m_selectAll, 1)});
    }
    sqlite3_reset(m_selectAll);
    if (rc == SQLITE_DONE) return entries;
    entries.clear();
    FallBack("listing the keys", rc);
  }
  for (const auto& [key, value] : *m_fallback) entries.push_back({key, value});
  return entries;
}

PreferenceFile OpenPreferenceFile(const std::filesystem::path& path) {
  PreferenceFile file;
  if (path.empty()) {
    file.problem = "no folder for the preference file (neither XDG_DATA_HOME nor HOME is set)";
  } else if (auto store = SqlitePreferenceStore::Open(path, file.problem)) {
    file.store = std::move(store);
    file.persistent = true;
    return file;
  }
  file.problem += "; this session plays with default settings kept in memory, and the file is left as it is";
  file.store = std::make_shared<MemoryPreferenceStore>();
  return file;
}

std::filesystem::path DefaultPreferencePath() {
  const std::filesystem::path folder = UserDataFolder();
  return folder.empty() ? folder : folder / "prefs.sqlite3";
}

}  // namespace vials

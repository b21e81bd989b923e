/*
 * Exercises the SQLite preference store against real files in a temporary folder: round trips,
 * foreign and damaged files, a second process, a killed writer, failing disks and files that
 * vanish while open. The usual path is to prepare the file, open it with OpenPreferenceFile, use
 * the returned store, close it, and then look again through a new store, a raw SQLite connection
 * or the bytes. Two process-wide settings, the log sink and SQLite's default file layer, are
 * swapped by scoped objects, so the order in which those are declared relative to the store
 * matters. Tests that need another process fork one, which ends by _exit or a kill and so does not
 * run the fixture's cleanup.
 */
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "failing_vfs.h"
#include "platform/base/log.h"
#include "platform/services/sqlite_preference_store.h"

namespace vials {
namespace {

// A file that cannot be opened also gives an empty string, so a caller that must tell a missing
// file from an empty one has to check for existence too, as ExpectRefused does.
std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A raw connection for looking at the file from outside the store.
struct RawDb {
  // sqlite3_open makes a database where there is none, which the test with another program's table
  // relies on; the parent folder has to exist by then.
  explicit RawDb(const std::filesystem::path& path) { sqlite3_open(path.c_str(), &db); }
  ~RawDb() { sqlite3_close(db); }
  // Steps the statement once and returns the first column of its first row as text. "<error>"
  // means that it did not prepare or gave no row, so a CREATE TABLE returns "<error>" although
  // that one step has carried it out. "<null>" means an SQL NULL.
  std::string One(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      // The text belongs to the statement, so it is copied into `out` before sqlite3_finalize
      // releases it.
      out = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(statement);
    return out;
  }
  sqlite3* db = nullptr;
};

// The log lines written while it lives.
struct LogLines {
  // Only Error lines go to `errors`; a line of any other level lands in `warnings`, so a size
  // check there counts those as well.
  LogLines() {
    Log::SetSink([this](LogLevel level, const std::string& message) {
      (level == LogLevel::Error ? errors : warnings).push_back(message);
    });
  }
  // The sink holds `this` and must be gone before the vectors are. It is reset to an empty one,
  // not to whichever was set before, so two of these should not overlap.
  ~LogLines() { Log::SetSink({}); }
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

// The names in a folder.
std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Gives each test a path in a folder of its own, named after the process id and the test, so that
// parallel runs do not meet.
class SqlitePreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("vials-prefs-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a crashed run with the same process id may have left. "deeper" is deliberately
    // not created: opening the store has to make the missing folders, and tests that place a file
    // by hand create them first.
    std::filesystem::remove_all(m_dir);
    m_path = m_dir / "deeper" / "prefs.sqlite3";
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  // Opening `path` must fail with a one-line reason containing `why`, fall back to a working
  // store in memory and leave the file's bytes as they were.
  void ExpectRefused(const std::filesystem::path& path, const std::string& why) {
    // The file has to exist already, since its bytes now are the reference for the comparison at
    // the end.
    const std::string before = Bytes(path);
    PreferenceFile file = OpenPreferenceFile(path);
    EXPECT_FALSE(file.persistent);
    EXPECT_NE(file.problem.find(path.string()), std::string::npos) << file.problem;
    EXPECT_NE(file.problem.find(why), std::string::npos) << file.problem;
    EXPECT_EQ(file.problem.find('\n'), std::string::npos);
    ASSERT_NE(file.store, nullptr);
    file.store->SetInt("LevelNumber", 3);
    EXPECT_EQ(file.store->GetInt("LevelNumber"), 3);
    // The fallback store is closed before the comparison, so a write to the file on closing would
    // be caught too. The existence check is needed because Bytes gives the same empty string for
    // an empty file and a missing one.
    file.store.reset();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(Bytes(path), before);
  }

  std::filesystem::path m_dir;
  std::filesystem::path m_path;
};

// Covers an overwrite (12, then 13) and a delete, so two keys remain of the three that were set.
TEST_F(SqlitePreferenceStoreTest, ValuesSurviveReopeningAndTheFileIsAWalDatabase) {
  {
    PreferenceFile file = OpenPreferenceFile(m_path);
    ASSERT_TRUE(file.persistent) << file.problem;
    file.store->SetInt("LevelNumber", 12);
    file.store->SetString("CurrentLevel", "{\"m_tubes\":[]}");
    file.store->SetInt("Theme_1", 1);
    file.store->Delete("Theme_1");
    file.store->SetInt("LevelNumber", 13);
  }
  PreferenceFile again = OpenPreferenceFile(m_path);
  ASSERT_TRUE(again.persistent) << again.problem;
  EXPECT_EQ(again.store->GetInt("LevelNumber"), 13);
  EXPECT_EQ(again.store->GetString("CurrentLevel"), "{\"m_tubes\":[]}");
  EXPECT_FALSE(again.store->Has("Theme_1"));
  EXPECT_EQ(again.store->All().size(), 2U);
  // Closed first so that the raw connection does not meet the store's lock. WAL mode is recorded
  // in the database file itself, which is why a fresh connection can report it.
  again.store.reset();
  EXPECT_EQ(RawDb(m_path).One("PRAGMA journal_mode"), "wal");
}

TEST_F(SqlitePreferenceStoreTest, IntegersWrittenByAnotherProgramAreReadAsIntegers) {
  { ASSERT_TRUE(OpenPreferenceFile(m_path).persistent); }
  {
    // The store was opened and closed once beforehand only to create the `prefs` table that this
    // INSERT fills.
    RawDb raw(m_path);
    sqlite3_exec(raw.db, "INSERT INTO prefs VALUES ('LevelNumber', -30), ('Big', 9999999999), ('Text', 'x')", nullptr,
                 nullptr, nullptr);
  }
  PreferenceFile file = OpenPreferenceFile(m_path);
  ASSERT_TRUE(file.persistent) << file.problem;
  EXPECT_EQ(file.store->GetInt("LevelNumber"), -30);
  // 9999999999 does not fit an int and has to be clamped to the largest one. Merely keeping the
  // low 32 bits would give 1410065407.
  EXPECT_EQ(file.store->GetInt("Big"), 2147483647);
  EXPECT_EQ(file.store->GetString("Text"), "x");
}

TEST_F(SqlitePreferenceStoreTest, ANullWrittenByAnotherProgramReadsAsUnsetIsReportedOnceAndLeftInPlace) {
  { ASSERT_TRUE(OpenPreferenceFile(m_path).persistent); }
  {
    RawDb raw(m_path);
    sqlite3_exec(raw.db, "INSERT INTO prefs VALUES ('LevelNumber', NULL)", nullptr, nullptr, nullptr);
  }
  // Installed after the table is made and before the store reopens, so it sees a warning whether
  // that comes at opening or at a read. Has, GetInt and All all meet the NULL, yet one line is
  // allowed.
  LogLines log;
  {
    PreferenceFile file = OpenPreferenceFile(m_path);
    ASSERT_TRUE(file.persistent) << file.problem;
    EXPECT_FALSE(file.store->Has("LevelNumber"));
    EXPECT_EQ(file.store->GetInt("LevelNumber", 7), 7);
    EXPECT_TRUE(file.store->All().empty());
    ASSERT_EQ(log.warnings.size(), 1U) << "once";
    EXPECT_NE(log.warnings[0].find("\"LevelNumber\""), std::string::npos) << log.warnings[0];
    EXPECT_NE(log.warnings[0].find("NULL"), std::string::npos) << log.warnings[0];
    EXPECT_NE(log.warnings[0].find(m_path.string()), std::string::npos) << log.warnings[0];
  }
  // typeof tells a NULL still in the row from a row that was removed, which would give "<error>".
  EXPECT_EQ(RawDb(m_path).One("SELECT typeof(value) FROM prefs WHERE key = 'LevelNumber'"), "null");
}

TEST_F(SqlitePreferenceStoreTest, AFileThatIsNotADatabaseIsReportedAndLeftAsItIs) {
  std::filesystem::create_directories(m_path.parent_path());
  std::ofstream(m_path, std::ios::binary) << std::string(5000, 'z');
  ExpectRefused(m_path, "damaged");
}

TEST_F(SqlitePreferenceStoreTest, ADatabaseWithDamagedPagesIsReportedAndLeftAsItIs) {
  {
    PreferenceFile file = OpenPreferenceFile(m_path);
    ASSERT_TRUE(file.persistent);
    // 400 values of 100 bytes come to at least 40000 bytes, well over the 16384 checked below, so
    // the file has several pages to damage. Closing the store at the end of the block comes before
    // the file is measured and edited.
    for (int i = 0; i < 400; ++i) file.store->SetString("key" + std::to_string(i), std::string(100, 'v'));
  }
  ASSERT_GT(std::filesystem::file_size(m_path), 4 * 4096U);
  {
    std::fstream out(m_path, std::ios::in | std::ios::out | std::ios::binary);
    // With 4096-byte pages this overwrites offsets 4104 to 7103, inside the second page. The first
    // page, with the database header, stays whole, so the file still looks like SQLite and the
    // damage has to be found further in.
    out.seekp(4096 + 8);
    const std::string junk(3000, '\x5a');
    out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  ExpectRefused(m_path, "damaged");
}

TEST_F(SqlitePreferenceStoreTest, ADatabaseOfAnotherProgramIsNotTouched) {
  std::filesystem::create_directories(m_path.parent_path());
  { RawDb(m_path).One("CREATE TABLE notes (body TEXT)"); }
  ExpectRefused(m_path, "another program");
}

TEST_F(SqlitePreferenceStoreTest, AFolderInPlaceOfTheFileIsReported) {
  // Creates a folder at the very path of the file. ExpectRefused compares file bytes, so this test
  // makes its own checks.
  std::filesystem::create_directories(m_path);
  PreferenceFile file = OpenPreferenceFile(m_path);
  EXPECT_FALSE(file.persistent);
  EXPECT_NE(file.problem.find("folder"), std::string::npos) << file.problem;
  EXPECT_TRUE(std::filesystem::is_directory(m_path));
}

TEST_F(SqlitePreferenceStoreTest, ASecondRunningCopyFindsTheFileLockedAndPlaysInMemory) {
  // `ready` carries one byte from the child once it holds the store; `release` carries no data,
  // and closing its write end tells the child to finish.
  int ready[2];
  int release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    // The child must drop its own copy of the write end, or its read below would never see end of
    // file and it would wait for ever.
    close(release[1]);
    std::string problem;
    auto store = SqlitePreferenceStore::Open(m_path, problem);
    if (!store) _exit(3);
    store->SetInt("LevelNumber", 5);
    const char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(4);
    char ignored;
    while (read(release[0], &ignored, 1) > 0) {
    }
    // _exit skips destructors, so the store is not closed in an orderly way; the value 5 read at
    // the end must survive that as well.
    _exit(0);
  }
  // With the parent's copy closed, a child that exits early makes the read below return 0 and the
  // test fails instead of hanging.
  close(ready[1]);
  close(release[0]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);

  ExpectRefused(m_path, "locked by another running copy");

  close(release[1]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(ready[0]);
  PreferenceFile after = OpenPreferenceFile(m_path);
  ASSERT_TRUE(after.persistent) << after.problem;
  EXPECT_EQ(after.store->GetInt("LevelNumber"), 5);
}

// A child writes as fast as it can and reports each write that has returned; it is killed at
// some point in that stream. Every reported write must be in the file, and the file sound.
TEST_F(SqlitePreferenceStoreTest, AKilledWriterLosesNoWriteThatHadReturned) {
  // Enough writes per round for the kill to land in the middle of a busy stream.
  constexpr int ACKS_BEFORE_KILL = 150;
  int next = 0;
  int lastAcked = -1;
  for (int round = 0; round < 3; ++round) {
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(acks[0]);
      std::string problem;
      auto store = SqlitePreferenceStore::Open(m_path, problem);
      if (!store) _exit(3);
      // Each round carries on after the last reported number. For i = 6 it writes k6 = 42, s6 as
      // six x's and last = 6, and only then reports 6, so a number in the pipe vouches for all the
      // writes of its step.
      for (int i = next;; ++i) {
        store->SetInt("k" + std::to_string(i), i * 7);
        if (i % 3 == 0) store->SetString("s" + std::to_string(i), std::string(static_cast<std::size_t>(i % 200), 'x'));
        store->SetInt("last", i);
        if (write(acks[1], &i, sizeof i) != sizeof i) _exit(4);
      }
    }
    // The drain after the kill ends at end of file, which comes only when no process holds the
    // write end, so the parent gives up its copy here.
    close(acks[1]);
    int received = 0;
    int value = 0;
    while (received < ACKS_BEFORE_KILL && read(acks[0], &value, sizeof value) == sizeof value) {
      lastAcked = value;
      ++received;
    }
    ASSERT_EQ(received, ACKS_BEFORE_KILL) << "the writer stopped early";
    // SIGKILL cannot be caught, so the child gets no chance to flush or close the store.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Acks written before the kill are still in the pipe.
    while (read(acks[0], &value, sizeof value) == sizeof value) lastAcked = value;
    close(acks[0]);
    // A step finished but not yet reported is simply written again with the same values in the
    // next round.
    next = lastAcked + 1;
  }

  {
    RawDb raw(m_path);
    EXPECT_EQ(raw.One("PRAGMA integrity_check"), "ok");
  }
  PreferenceFile file = OpenPreferenceFile(m_path);
  ASSERT_TRUE(file.persistent) << file.problem;
  // The child may have stored a later number and died before reporting it, so `last` can be ahead
  // of the last report but not behind it.
  EXPECT_GE(file.store->GetInt("last"), lastAcked);
  for (int i = 0; i <= lastAcked; ++i) {
    ASSERT_EQ(file.store->GetInt("k" + std::to_string(i), -1), i * 7) << "write " << i << " was lost";
    if (i % 3 == 0) {
      ASSERT_EQ(file.store->GetString("s" + std::to_string(i), "?"), std::string(static_cast<std::size_t>(i % 200), 'x'));
    }
  }
}

// A disk that fills during the session: the message gives the real reason, read before anything
// else touched the connection, and the session keeps every value in memory.
TEST_F(SqlitePreferenceStoreTest, ADiskThatFillsDuringTheSessionIsReportedAsFullAndNothingIsLost) {
  // Declared before the store so that the database is opened through this layer and closed before
  // the layer is unregistered.
  testing::FailingVfs vfs;
  PreferenceFile file = OpenPreferenceFile(m_path);
  ASSERT_TRUE(file.persistent) << file.problem;
  file.store->SetInt("LevelNumber", 5);
  file.store->SetString("CurrentLevel", std::string(3000, 'x'));
  LogLines log;
  // From here a write of even one byte fails with SQLITE_FULL. The two values above were written
  // while there was no limit.
  testing::FailingVfs::budget = 0;
  file.store->SetInt("LevelNumber", 6);
  EXPECT_EQ(file.store->GetInt("LevelNumber"), 6);
  EXPECT_EQ(file.store->GetString("CurrentLevel"), std::string(3000, 'x'));
  ASSERT_EQ(log.errors.size(), 1U);
  EXPECT_NE(log.errors[0].find(m_path.string()), std::string::npos) << log.errors[0];
  EXPECT_NE(log.errors[0].find("the disk is full"), std::string::npos) << log.errors[0];
  // "not an error" is SQLite's text for a success code, which would appear if the message were
  // fetched after a later call had reset the connection's error.
  EXPECT_EQ(log.errors[0].find("not an error"), std::string::npos) << log.errors[0];
}

// A disk already full, a file the user may not write: refused at the start with the real
// reason, and nothing new is left beside the player's file (nor a file where there was none).
TEST_F(SqlitePreferenceStoreTest, AStartOnAFullDiskOrAReadOnlyFileSaysWhyAndLeavesNoNewFile) {
  const struct {
    const char* name;
    bool existing;  // the player's file is there already
    void (*fail)();
    const char* why;
  } cases[] = {
      {"a full disk, no file yet", false, [] { testing::FailingVfs::budget = 0; }, "the disk is full"},
      {"a full disk, the player's file", true, [] { testing::FailingVfs::budget = 0; }, "the disk is full"},
      {"a read-only file", true, [] { testing::FailingVfs::readOnly = true; }, "read-only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_path.parent_path());
    if (c.existing) {
      // The player's file is made before the failing layer exists, so it is written normally and
      // closed again.
      PreferenceFile file = OpenPreferenceFile(m_path);
      ASSERT_TRUE(file.persistent) << file.problem;
      file.store->SetInt("LevelNumber", 9);
    }
    // Taken after that store is closed; with no file yet the set is empty, so even an empty
    // database or a leftover journal shows up as a difference.
    const std::set<std::string> before = Names(m_path.parent_path());
    testing::FailingVfs vfs;
    // Must follow the construction of `vfs`, whose constructor resets both the budget and the
    // read-only switch.
    c.fail();
    if (c.existing) {
      ExpectRefused(m_path, c.why);
    } else {
      PreferenceFile file = OpenPreferenceFile(m_path);
      EXPECT_FALSE(file.persistent);
      EXPECT_NE(file.problem.find(m_path.string()), std::string::npos) << file.problem;
      EXPECT_NE(file.problem.find(c.why), std::string::npos) << file.problem;
    }
    EXPECT_EQ(Names(m_path.parent_path()), before);
  }
  // The same with the file's own permissions, where they bind (not for root).
  if (::geteuid() == 0) {
    std::cout << "[   INFO   ] running as root: chmod does not stop writes, the read-only layer stood in\n";
    return;
  }
  // Uses the file left by the last case, now that the default layer is back. Write permission is
  // returned afterwards.
  std::filesystem::permissions(m_path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  ExpectRefused(m_path, "read-only");
  std::filesystem::permissions(m_path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// The file deleted, or another put in its place, while the game runs: the next write notices,
// says so in one line, and every value goes on in a file at the path.
TEST_F(SqlitePreferenceStoreTest, AFileDeletedOrReplacedDuringTheSessionIsWrittenAnewWithEveryValue) {
  const struct {
    const char* name;
    void (*remove)(const std::filesystem::path& path);
    const char* said;
    bool persistent;  // the values end in a file at the path
  } cases[] = {
      {"the file deleted", [](const std::filesystem::path& path) { std::filesystem::remove(path); }, "was deleted", true},
      {"its folder deleted", [](const std::filesystem::path& path) { std::filesystem::remove_all(path.parent_path()); },
       "was deleted", true},
      {"an empty file put there",
       [](const std::filesystem::path& path) {
         // Removing first puts a new file at the path while the store still has the old one open.
         // Writing over the existing file would truncate the store's own database instead.
         std::filesystem::remove(path);
         std::ofstream(path, std::ios::binary).flush();
       },
       "was replaced", true},
      {"a file of another kind put there",
       [](const std::filesystem::path& path) {
         std::filesystem::remove(path);
         std::ofstream(path, std::ios::binary) << std::string(5000, 'z');
       },
       "was replaced", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(m_dir);
    LogLines log;
    {
      PreferenceFile file = OpenPreferenceFile(m_path);
      ASSERT_TRUE(file.persistent) << file.problem;
      file.store->SetInt("LevelNumber", 7);
      file.store->SetInt("Theme_3", 1);
      c.remove(m_path);
      // The first write after the change has to notice it; the delete and the next write must then
      // go on without a second message. Theme_3 was set before the change and deleted after it, so
      // it must not come back with the restored values.
      file.store->SetInt("SoundEnabled", 0);
      file.store->Delete("Theme_3");
      file.store->SetInt("VibrationEnabled", 0);
      EXPECT_EQ(file.store->GetInt("LevelNumber"), 7);
      EXPECT_EQ(file.store->GetInt("SoundEnabled", 1), 0);
      EXPECT_FALSE(file.store->Has("Theme_3"));
    }
    // A recovered file is reported as a warning, a lost one as an error.
    const std::vector<std::string>& said = c.persistent ? log.warnings : log.errors;
    ASSERT_EQ(said.size(), 1U);
    EXPECT_NE(said[0].find(m_path.string()), std::string::npos) << said[0];
    EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
    if (!c.persistent) {
      EXPECT_EQ(Bytes(m_path), std::string(5000, 'z')) << "a file the store cannot use is left as it is";
      // There the values lived on in memory only, so there is nothing to reopen.
      continue;
    }
    PreferenceFile again = OpenPreferenceFile(m_path);
    ASSERT_TRUE(again.persistent) << again.problem;
    EXPECT_EQ(again.store->GetInt("LevelNumber"), 7);
    // The default of 1 differs from the stored 0, so a lost value could not pass for a kept one.
    EXPECT_EQ(again.store->GetInt("SoundEnabled", 1), 0);
    EXPECT_EQ(again.store->GetInt("VibrationEnabled", 1), 0);
    EXPECT_FALSE(again.store->Has("Theme_3"));
  }
}

TEST(DefaultPreferencePath, FollowsXdgDataHomeThenHome) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // Copied because setenv may invalidate what getenv returned; the pointers are afterwards only
  // compared with null.
  const std::string savedXdg = xdg != nullptr ? xdg : "";
  const std::string savedHome = home != nullptr ? home : "";

  setenv("XDG_DATA_HOME", "/data/here", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(DefaultPreferencePath(), std::filesystem::path("/data/here/vials/prefs.sqlite3"));
  // A relative XDG_DATA_HOME is ignored, so the path falls back to .local/share under HOME.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(DefaultPreferencePath(), std::filesystem::path("/home/player/.local/share/vials/prefs.sqlite3"));
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_TRUE(DefaultPreferencePath().empty());
  // With neither variable set the path is empty, and opening it must still return, only without
  // persistence.
  EXPECT_FALSE(OpenPreferenceFile(DefaultPreferencePath()).persistent);

  // A variable that was absent at the start is already unset at this point, so only those that had
  // a value are put back.
  if (xdg != nullptr) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (home != nullptr) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace vials

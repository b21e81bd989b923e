/*
 * Turns one run of the game binary into data a test can query. RunVials builds a shell command,
 * runs it through ReadCommand, then splits the output into lines and keeps the JSON objects apart
 * for OfKind to filter. PrefsAtLevel seeds a preference store before a run, in a folder the tests
 * take from TempDir.
 */
#include "e2e/run_vials.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/services/sqlite_preference_store.h"
#include "shell_command.h"

namespace vials::test {

RunResult RunVials(const std::string& arguments, const std::string& input, const std::string& workingDir) {
  std::string command = std::string(VIALS_BINARY) + " " + arguments;
  if (!workingDir.empty()) command = "cd '" + workingDir + "' && " + command;
  std::string inputFile;
  if (!input.empty()) {
    inputFile = TempDir("input") + "/stdin.txt";
    // The unnamed stream closes at the end of this statement, so the script is on disk before the
    // shell opens it.
    std::ofstream(inputFile) << input;
    command += " < " + inputFile;
  }
  RunResult result;
  const CommandResult run = ReadCommand(command);
  const std::string& current = run.output;
  result.status = run.status;
  std::size_t start = 0;
  while (start < current.size()) {
    auto end = current.find('\n', start);
    // A last line without a newline is kept too: "a\nb" and "a\nb\n" both give a and b.
    if (end == std::string::npos) end = current.size();
    result.lines.push_back(current.substr(start, end - start));
    start = end + 1;
  }
  for (const auto& line : result.lines) {
    // With exceptions off, plain text parses to a discarded value, which is no object, so it stays
    // in lines only.
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    if (parsed.is_object()) result.json.push_back(std::move(parsed));
  }
  return result;
}

std::vector<nlohmann::json> OfKind(const RunResult& result, const std::string& kind) {
  std::vector<nlohmann::json> out;
  for (const auto& line : result.json) {
    if (line.value("kind", "") == kind) out.push_back(line);
  }
  return out;
}

std::string TempDir(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("vials-test-" + std::to_string(getpid())) /
                              (std::string(info ? info->test_suite_name() : "suite") + "." +
                               (info ? info->name() : "test") + "." + name);
  // Asking twice for one name in a test wipes the first folder, so a second RunVials with input
  // replaces the first script.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::string PrefsAtLevel(const std::string& dir, int level) {
  const std::string path = dir + "/prefs.sqlite3";
  std::string problem;
  auto store = SqlitePreferenceStore::Open(path, problem);
  EXPECT_TRUE(store) << problem;
  if (store) store->SetInt("LevelNumber", level);
  return path;
}

}  // namespace vials::test

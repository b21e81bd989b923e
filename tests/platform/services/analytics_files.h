#pragma once
// Test helpers for the analytics sinks: a fresh temporary folder, the JSON lines of a service's
// file, and a log sink that keeps every line (from any thread).

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace vials::testing {

// Removed with its contents when the test ends.
class TempFolder {
 public:
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? info->name() : "test";
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    m_path = std::filesystem::temp_directory_path() / ("vials-analytics-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// Every line of the file parsed as JSON; a line that is not an object fails the test.
inline std::vector<nlohmann::json> JsonLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string text; std::getline(in, text);) {
    nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    EXPECT_TRUE(line.is_object()) << file << ": " << text;
    EXPECT_TRUE(line.contains("time")) << file << ": " << text;
    lines.push_back(std::move(line));
  }
  return lines;
}

inline std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps the platform log's lines while it lives.
class LogLines {
 public:
  LogLines() {
    m_previous = Log::SetSink([this](LogLevel level, const std::string& message) {
      const std::lock_guard lock(m_mutex);
      m_lines.push_back({level, message});
    });
  }
  ~LogLines() { Log::SetSink(std::move(m_previous)); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  struct Line {
    LogLevel level;
    std::string message;
  };
  std::vector<Line> Lines() const {
    const std::lock_guard lock(m_mutex);
    return m_lines;
  }
  std::vector<std::string> OfLevel(LogLevel level) const {
    std::vector<std::string> out;
    for (const Line& line : Lines()) {
      if (line.level == level) out.push_back(line.message);
    }
    return out;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<Line> m_lines;
  Log::Sink m_previous;
};

// Points XDG_DATA_HOME and HOME (its fallback) at <folder>/data and <folder>/home while it lives.
class DataFolderScope {
 public:
  explicit DataFolderScope(const std::filesystem::path& folder) {
    Remember("XDG_DATA_HOME", m_xdg);
    Remember("HOME", m_home);
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    ::setenv("HOME", (folder / "home").c_str(), 1);
  }
  ~DataFolderScope() {
    Restore("XDG_DATA_HOME", m_xdg);
    Restore("HOME", m_home);
  }
  DataFolderScope(const DataFolderScope&) = delete;
  DataFolderScope& operator=(const DataFolderScope&) = delete;

 private:
  static void Remember(const char* name, std::optional<std::string>& value) {
    if (const char* set = std::getenv(name)) value = set;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  std::optional<std::string> m_xdg, m_home;
};

}  // namespace vials::testing

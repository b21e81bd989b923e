#pragma once
// Runs the built `vials` binary for end-to-end tests and collects its output lines.

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vials::test {

struct RunResult {
  int status = -1;
  std::vector<std::string> lines;  // standard output, a line each
  std::vector<nlohmann::json> json;  // the lines that parse as JSON objects
};

// `arguments` is appended to the binary's path as it stands (quote what needs quoting);
// `input`, when given, is fed to standard input; `workingDir`, when given, is where it runs.
RunResult RunVials(const std::string& arguments, const std::string& input = {}, const std::string& workingDir = {});

// Lines of `kind`.
std::vector<nlohmann::json> OfKind(const RunResult& result, const std::string& kind);

// A preference file in `dir` that starts the game at `level`; returns its path.
std::string PrefsAtLevel(const std::string& dir, int level);

// A fresh temporary folder for one test.
std::string TempDir(const std::string& name);

}  // namespace vials::test

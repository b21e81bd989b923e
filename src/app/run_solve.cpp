/*
 * Solves a stream of levels, one JSON text per line, and prints one JSON line for each that is not
 * blank. RunSolve parses a line, solves it under the default state budget and times the search,
 * while ResultLine and ErrorLine shape the answer. A level that cannot be read costs only its own
 * line: the loop goes on, and the return value stays 2 from then on.
 */
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/line_reader.h"
#include "app/options.h"
#include "generation/level_json.h"
#include "solver/solver.h"

namespace vials {

namespace {

std::string ResultLine(const SolveResult& result, long long micros) {
  std::string line = "{\"status\":\"";
  line += SolveStatusName(result.status);
  line += "\",\"moves\":[";
  // Moves 0 to 2 and 1 to 2 give [[0,2],[1,2]]; no moves give [].
  for (std::size_t i = 0; i < result.moves.size(); ++i) {
    if (i > 0) line += ',';
    line += '[' + std::to_string(result.moves[i].from) + ',' + std::to_string(result.moves[i].to) + ']';
  }
  line += "],\"states\":" + std::to_string(result.states) + ",\"micros\":" + std::to_string(micros) + '}';
  return line;
}

std::string ErrorLine(int lineNumber, const std::string& message) {
  // Indent -1 keeps the object on one line, and replace puts U+FFFD for invalid UTF-8 in the
  // message, where dump would otherwise throw.
  return nlohmann::json{{"status", "error"}, {"line", lineNumber}, {"message", message}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

int RunSolve(const Options& options) {
  if (options.positional.size() > 1) throw UsageError("solve reads one FILE (or - or nothing for standard input)");
  const std::string path = options.positional.empty() ? "-" : options.positional[0];
  std::ifstream file;
  if (path != "-") {
    file.open(path, std::ios::binary);
    if (!file) throw UsageError("cannot read the levels " + path);
  }
  std::istream& in = path == "-" ? std::cin : file;

  Solver solver;
  SolveResult result;
  int status = 0;
  int lineNumber = 0;
  // A line is read in pieces, so that one past the level's limit is measured, not held.
  std::string text;
  std::size_t length = 0;
  while (ReadBoundedLine(in, text, LevelJsonLimits::MAX_TEXT_BYTES, length)) {
    ++lineNumber;
    // Blank lines are counted before they are skipped, so error numbers match the input. The
    // length test comes first so that an overlong line is reported even if text holds only blanks.
    if (length <= LevelJsonLimits::MAX_TEXT_BYTES && text.find_first_not_of(" \t") == std::string::npos) continue;
    try {
      if (length > LevelJsonLimits::MAX_TEXT_BYTES) {
        throw LevelJsonError("text of " + std::to_string(length) + " bytes is longer than the limit of " +
                             std::to_string(LevelJsonLimits::MAX_TEXT_BYTES));
      }
      const LevelModel level = ReadLevelJson(text);
      // The clock starts after parsing, so micros covers the search alone.
      const auto start = std::chrono::steady_clock::now();
      solver.Solve(level, Solver::DEFAULT_STATE_BUDGET, result);
      const auto micros =
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
      std::cout << ResultLine(result, static_cast<long long>(micros)) << '\n';
    } catch (const LevelJsonError& error) {
      std::cout << ErrorLine(lineNumber, error.what()) << '\n';
      status = 2;
    }
  }
  std::cout.flush();
  return status;
}

}  // namespace vials

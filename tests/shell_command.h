#pragma once
// Runs a shell command and collects its standard output and exit status, for the tests that
// drive programs. Header-only: each folder of tests/ is its own executable.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace vials::test {

struct CommandResult {
  int status = -1;  // the exit status; -1 when it did not exit normally or could not start
  std::string output;
};

inline CommandResult ReadCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace vials::test

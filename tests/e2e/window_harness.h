#pragma once
// What the window tests need around the game: a private X server (Xvfb on a display number it
// picks itself), the game as a child process, and X input through xdotool. Every wait is
// bounded; nothing sleeps to drive the game.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell_command.h"

namespace vials::test {

// Whether a program is on the PATH.
bool HaveProgram(const std::string& name);

class VirtualDisplay {
 public:
  // Starts Xvfb with one 24-bit screen of this size; Name() is empty when it did not start.
  explicit VirtualDisplay(int width = 1280, int height = 1024);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":3" and so on
  const std::string& Name() const { return m_name; }
  const std::string& Problem() const { return m_problem; }

 private:
  pid_t m_pid = -1;
  std::string m_name;
  std::string m_problem;
};

class ChildProcess {
 public:
  // Starts `arguments` (the program first, looked up on the PATH) with these variables added
  // to the environment ("" removes one); standard output and error go to `outputFile`.
  ChildProcess(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
               const std::string& outputFile);
  // Kills it if it still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return m_pid > 0; }
  pid_t Pid() const { return m_pid; }
  // The exit status once it ends within `timeout` (a signal: minus its number), else none.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  void Signal(int signal);

 private:
  pid_t m_pid = -1;
  std::optional<int> m_status;
};

// Runs a shell command with a time limit; its standard output, and its exit status.
CommandResult RunCommand(const std::string& command, int timeoutSeconds = 10);

// Waits until `done` is true, up to `timeout`; returns whether it became true.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
// Waits until `path` exists, up to `timeout`.
bool WaitForFile(const std::string& path, std::chrono::milliseconds timeout);

}  // namespace vials::test

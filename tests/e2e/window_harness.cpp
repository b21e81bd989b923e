/*
 * Starts and stops the helper processes of window tests, with bounded waits. VirtualDisplay and
 * ChildProcess both launch through Spawn and collect the exit through Reap, and their destructors
 * end what is still running. A failed start is kept as state, a pid of -1 or a problem text,
 * instead of being thrown. WaitUntil and WaitForFile poll for conditions other than a process
 * exit.
 */
#include "e2e/window_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace vials::test {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How often a bounded wait looks again; the waits are for other processes, not game time.
constexpr std::chrono::milliseconds POLL_INTERVAL{10};

// Copies the inherited environment, leaving out each name in changes, then appends the changes
// that have a value. An empty value therefore removes a variable: {"DISPLAY", ""} gives a child
// without DISPLAY.
std::vector<std::string> Environment(const std::map<std::string, std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string line = *entry;
    const std::string name = line.substr(0, line.find('='));
    if (changes.find(name) == changes.end()) result.push_back(line);
  }
  for (const auto& [name, value] : changes) {
    if (!value.empty()) result.push_back(name + "=" + value);
  }
  return result;
}

// Returns -1 when the program cannot be started. The pointer arrays borrow the strings of both
// vectors, which have to stay alive and unchanged until posix_spawnp returns.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            posix_spawn_file_actions_t* actions) {
  std::vector<char*> argv, envp;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// Gives the exit code, the negated signal number (SIGKILL, 9, gives -9), or nullopt if the child
// still runs at the deadline. The child is polled before the clock, so a zero timeout still checks
// once.
std::optional<int> Reap(pid_t pid, std::chrono::milliseconds timeout) {
  const auto end = SteadyClock::now() + timeout;
  while (true) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    if (done < 0) return -1;
    if (SteadyClock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(POLL_INTERVAL);
  }
}

}  // namespace

bool HaveProgram(const std::string& name) {
  return RunCommand("command -v " + name + " >/dev/null 2>&1", 5).status == 0;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    m_problem = "no pipe";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // -displayfd: the server picks a free display number and writes it here once it listens
  m_pid = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                 std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
                Environment({}), &actions);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go: once the server dies none is left open, and read
  // reports the end at once instead of the loop running out its 10 s.
  close(pipeFds[1]);
  if (m_pid < 0) {
    m_problem = "Xvfb did not start";
    close(pipeFds[0]);
    return;
  }
  std::string number;
  pollfd wait{pipeFds[0], POLLIN, 0};
  const auto end = SteadyClock::now() + std::chrono::seconds(10);
  // The number may come in pieces, and only the newline shows it is complete: "1" could be the
  // start of "12\n".
  while (number.find('\n') == std::string::npos && SteadyClock::now() < end) {
    if (poll(&wait, 1, 100) <= 0) continue;
    char buffer[32];
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty()) {
    // m_pid stays set here, so the destructor still stops the server.
    m_problem = "Xvfb gave no display number within 10 s";
    return;
  }
  m_name = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  // Without this guard, kill with -1 would signal every process the user is allowed to signal.
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  if (!Reap(m_pid, std::chrono::seconds(5))) {
    kill(m_pid, SIGKILL);
    Reap(m_pid, std::chrono::seconds(5));
  }
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment, const std::string& outputFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Has to follow the opening of stdout, which it copies; the two streams then share one file
  // offset and do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  m_pid = Spawn(arguments, Environment(environment), &actions);
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
  // A stored status means the child was already reaped, and its pid may by now belong to another
  // process.
  if (m_pid <= 0 || m_status) return;
  kill(m_pid, SIGKILL);
  Reap(m_pid, std::chrono::seconds(5));
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
  if (m_pid <= 0) return -1;
  // A second waitpid on a reaped child would fail, so the first status is kept. After a timeout it
  // stays empty, and Wait can be called again.
  if (!m_status) m_status = Reap(m_pid, timeout);
  return m_status;
}

void ChildProcess::Signal(int signal) {
  if (m_pid > 0 && !m_status) kill(m_pid, signal);
}

// The command is put inside single quotes and so must contain none itself.
CommandResult RunCommand(const std::string& command, int timeoutSeconds) {
  return ReadCommand("timeout " + std::to_string(timeoutSeconds) + " sh -c '" + command + "'");
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = SteadyClock::now() + timeout;
  // The condition is tested before the clock, so it runs at least once even with a zero timeout.
  while (!done()) {
    if (SteadyClock::now() >= end) return false;
    std::this_thread::sleep_for(POLL_INTERVAL);
  }
  return true;
}

bool WaitForFile(const std::string& path, std::chrono::milliseconds timeout) {
  return WaitUntil(
      [&path] {
        // An error while looking counts as not there yet, so the wait goes on instead of throwing.
        // Only existence is checked; the writer may still be filling the file.
        std::error_code ignored;
        return std::filesystem::exists(path, ignored);
      },
      timeout);
}

}  // namespace vials::test

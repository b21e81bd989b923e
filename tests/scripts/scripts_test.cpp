// The maintainer's scripts, run with stand-ins for the programs they call (a folder of small
// shell scripts ahead on PATH), so that nothing is installed or built: scripts/setup asks apt only
// for what dpkg does not count as installed, and waits for apt's lock; a failing script names
// itself, its line and its command; a red .ci/run names the failing step on its last line.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell_command.h"

namespace vials {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::string Quote(const std::string& text) { return "'" + text + "'"; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vials-scripts-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    fs::create_directories(m_dir / "bin");
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // A stand-in for the program NAME: a shell script with BODY.
  void Fake(const std::string& name, const std::string& body) {
    const fs::path file = m_dir / "bin" / name;
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
  }

  // COMMAND in the source tree with the stand-ins first on PATH; standard error joins the output.
  test::CommandResult Run(const std::string& command) {
    return test::ReadCommand("cd " + Quote(VIALS_SOURCE_DIR) + " && PATH=" + Quote((m_dir / "bin").string()) +
                             ":\"$PATH\" " + command + " 2>&1");
  }

  // dpkg-query answers STATUS for every package ("absent": it knows none); apt-get and sudo write
  // their arguments to apt.log, and apt-get ends with APT_STATUS.
  void FakePackages(const std::string& status, int aptStatus = 0) {
    const std::string log = Quote((m_dir / "apt.log").string());
    if (status == "absent") {
      Fake("dpkg-query", "echo \"dpkg-query: no packages found matching $3\" >&2; exit 1");
    } else {
      // The status alone for ${db:Status-Status}, the whole Status field ("install ok ...") else.
      Fake("dpkg-query", "case \"$2\" in *db:Status-Status*) printf '%s' " + Quote(status) +
                             " ;; *) printf 'install ok %s' " + Quote(status) + " ;; esac");
    }
    Fake("apt-get", "echo \"$*\" >>" + log + "; exit " + std::to_string(aptStatus));
    Fake("sudo", "exec \"$@\"");
  }

  fs::path m_dir;
};

struct SetupCase {
  const char* status;  // what dpkg says of every package
  bool installs;       // whether scripts/setup then asks apt
};

class SetupTest : public ScriptsTest, public ::testing::WithParamInterface<SetupCase> {};

// A package whose trigger another install set off reads "triggers-pending" while that install
// holds apt's lock: asking apt for it then failed the run (a red CI with only apt's words).
TEST_P(SetupTest, AsksAptOnlyForWhatDpkgDoesNotCountAsInstalled) {
  FakePackages(GetParam().status);
  const test::CommandResult run = Run("bash scripts/setup");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string apt = ReadAll(m_dir / "apt.log");
  if (!GetParam().installs) {
    EXPECT_EQ(apt, "");
    EXPECT_EQ(run.output, "");
    return;
  }
  const std::vector<std::string> calls = Lines(apt);
  ASSERT_EQ(calls.size(), 2u) << apt;
  // Both wait for a lock another install holds instead of failing at once.
  EXPECT_THAT(calls[0], HasSubstr("-o DPkg::Lock::Timeout=600 update"));
  EXPECT_THAT(calls[1], HasSubstr("-o DPkg::Lock::Timeout=600 install"));
  EXPECT_THAT(calls[1], HasSubstr(" ccache "));
  EXPECT_THAT(run.output, HasSubstr("setup: installing cmake g++"));
}

INSTANTIATE_TEST_SUITE_P(Statuses, SetupTest,
                         ::testing::Values(SetupCase{"installed", false}, SetupCase{"triggers-pending", false},
                                           SetupCase{"triggers-awaited", false}, SetupCase{"half-configured", true},
                                           SetupCase{"unpacked", true}, SetupCase{"config-files", true},
                                           SetupCase{"not-installed", true}, SetupCase{"absent", true}),
                         [](const auto& info) {
                           std::string name = info.param.status;
                           std::erase(name, '-');
                           return name;
                         });

TEST_F(ScriptsTest, AFailingSetupNamesItselfTheLineAndTheCommandLast) {
  FakePackages("absent", 100);
  const test::CommandResult run = Run("bash scripts/setup");
  EXPECT_EQ(run.status, 100);
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_FALSE(lines.empty());
  EXPECT_THAT(lines.back(), HasSubstr("scripts/setup: line "));
  EXPECT_THAT(lines.back(), HasSubstr("apt-get"));
  EXPECT_THAT(lines.back(), HasSubstr("failed with status 100"));
}

struct StepCase {
  const char* name;       // the step of .ci/run that fails
  const char* arguments;  // what its bash or python3 is given
  const char* death;    // how it ends: "exit 3" or "kill -SEGV $$"
  const char* why;      // what the run's last line says of it
};

class CiRunTest : public ScriptsTest, public ::testing::WithParamInterface<StepCase> {
 protected:
  // bash and python3 stand in for the steps: every one passes but the one of the case.
  void FakeSteps(const StepCase& failing) {
    const std::string log = Quote((m_dir / "steps.log").string());
    const std::string body = "echo \"$*\" >>" + log + "\ncase \"$*\" in\n  " + Quote(failing.arguments) + ") " +
                             failing.death + " ;;\nesac\nexit 0";
    Fake("bash", body);
    Fake("python3", body);
  }
};

TEST_P(CiRunTest, ARedRunNamesTheFailingStepOnItsLastLineAndStopsThere) {
  FakeSteps(GetParam());
  const test::CommandResult run = Run("/bin/bash .ci/run");
  EXPECT_NE(run.status, 0) << run.output;
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_FALSE(lines.empty());
  EXPECT_THAT(lines.back(), HasSubstr(std::string(".ci/run: FAILED: step ") + GetParam().name + " ("));
  EXPECT_THAT(lines.back(), HasSubstr(GetParam().why));
  // Nothing runs after the failing step.
  const std::vector<std::string> steps = Lines(ReadAll(m_dir / "steps.log"));
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), GetParam().arguments);
  EXPECT_THAT(run.output, Not(HasSubstr("every step passed")));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CiRunTest,
    ::testing::Values(StepCase{"web", "scripts/web", "exit 3", "ended with status 3"},
                      StepCase{"test", "scripts/test", "exit 8", "ended with status 8"},
                      StepCase{"test-sanitize", "scripts/test --sanitize", "exit 2", "ended with status 2"},
                      StepCase{"fuzz", "scripts/fuzz 20", "kill -SEGV $$", "status 139, killed by SIGSEGV"},
                      StepCase{"soak", "scripts/soak 20000", "exit 1", "ended with status 1"}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::erase(name, '-');
      return name;
    });

TEST_F(ScriptsTest, AGreenRunSaysSoLastAfterEveryStep) {
  Fake("bash", "echo \"$*\" >>" + Quote((m_dir / "steps.log").string()));
  Fake("python3", "echo \"$*\" >>" + Quote((m_dir / "steps.log").string()));
  const test::CommandResult run = Run("/bin/bash .ci/run");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_FALSE(lines.empty());
  EXPECT_THAT(lines.back(), HasSubstr(".ci/run: every step passed"));
  EXPECT_EQ(ReadAll(m_dir / "steps.log"),
            "scripts/setup --web\nscripts/web\nscripts/test\nscripts/test --sanitize\nscripts/fuzz 20\n"
            "scripts/soak 20000\n");
}

}  // namespace
}  // namespace vials

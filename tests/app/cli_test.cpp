// The generate, params and solve commands, run as a user would.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace vials {
namespace {

// Each test hands an argument string to RunVials, which runs the built binary through the shell
// and returns its exit status with both output streams split into lines. The tests then compare
// those lines with literals or parse them as JSON. ExpectLevel starts the binary again for the
// params command, so a generated level is held to what params prints and not to numbers kept here.
// Runs within one process reuse the same two capture files, so they must follow one another.
struct Result {
  // The exit code, or -1 when the shell could not be run or did not exit normally.
  int status;
  std::vector<std::string> out;
  std::vector<std::string> err;
};

// Blank lines come back as empty strings and a CR stays on its line; a file that cannot be opened
// gives no lines.
std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The arguments go into the shell command unquoted, so a test can pass '' as an empty argument or
// build a pipeline. The redirections come last, so in a pipeline they capture only the final
// command, whose status is also the one returned.
Result RunVials(const std::string& args) {
  const auto dir = std::filesystem::temp_directory_path();
  // The process id keeps test processes that run at the same time out of each other's files.
  const auto out = dir / ("vials-cli-" + std::to_string(::getpid()) + ".out");
  const auto err = dir / ("vials-cli-" + std::to_string(::getpid()) + ".err");
  const std::string command = std::string(VIALS_BINARY) + " " + args + " >" + out.string() + " 2>" + err.string();
  const int raw = std::system(command.c_str());
  // std::system returns a wait status, not an exit code, hence the macros. The files are read
  // here, before they are removed.
  Result result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Lines(out), Lines(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}

// A generated level: F full tubes of L, then two empty ones, as the params command says.
void ExpectLevel(const std::string& line, int n) {
  const Result params = RunVials("params " + std::to_string(n));
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_EQ(params.status, 0);
  // Only the first three of the five numbers are needed: "4 8 2 2 4" for level 57 gives L = 4, F =
  // 8 and E = 2, so ten tubes.
  std::istringstream in(params.out.at(0));
  int L = 0, F = 0, E = 0;
  in >> L >> F >> E;
  const auto level = nlohmann::json::parse(line);
  EXPECT_EQ(level["m_tubeSegmentsCount"], L);
  EXPECT_EQ(level["m_targetTubes"], F);
  const auto& tubes = level["m_tubes"];
  ASSERT_EQ(tubes.size(), static_cast<std::size_t>(F + E)) << "level " << n;
  for (std::size_t t = 0; t < tubes.size(); ++t) {
    // For level 57, tubes 0 to 7 must hold 4 segments each, and tubes 8 and 9 none.
    EXPECT_EQ(tubes[t]["m_segments"].size(), t < static_cast<std::size_t>(F) ? static_cast<std::size_t>(L) : 0U)
        << "level " << n << ", tube " << t;
  }
}

TEST(Cli, GenerateFiftySevenPrintsOneLineOfTenTubesTheLastTwoEmptyAndRepeatsWithTheSeed) {
  const Result first = RunVials("generate 57 --seed 7");
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(first.out.size(), 1U);
  EXPECT_TRUE(first.err.empty());
  const auto level = nlohmann::json::parse(first.out[0]);
  ASSERT_EQ(level["m_tubes"].size(), 10U);
  EXPECT_TRUE(level["m_tubes"][8]["m_segments"].empty());
  EXPECT_TRUE(level["m_tubes"][9]["m_segments"].empty());
  EXPECT_EQ(first.out[0].find(' '), std::string::npos) << "compact";
  ExpectLevel(first.out[0], 57);

  EXPECT_EQ(RunVials("generate 57 --seed 7").out, first.out);
  EXPECT_NE(RunVials("generate 57 --seed 8").out, first.out);
}

TEST(Cli, CountGivesThatManyLevelsAndTutorialsPrintTheirText) {
  const Result three = RunVials("generate 30 --seed 1 --count 3");
  ASSERT_EQ(three.out.size(), 3U);
  // The seed fixes the whole run, not each level: levels of one run still differ from each other.
  EXPECT_NE(three.out[0], three.out[1]);
  for (const auto& line : three.out) ExpectLevel(line, 30);

  const Result tutorial = RunVials("generate 1");
  ASSERT_EQ(tutorial.out.size(), 1U);
  // A tutorial level is printed as its asset's text, byte for byte. Final newlines are dropped
  // from the asset because Lines has already taken them off the output.
  std::ifstream in(std::string(VIALS_SOURCE_ASSETS) + "/levels/level_1.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && text.back() == '\n') text.pop_back();
  EXPECT_EQ(tutorial.out[0], text);
}

TEST(Cli, ParamsPrintsTheFiveNumbers) {
  EXPECT_EQ(RunVials("params 57").out, std::vector<std::string>{"4 8 2 2 4"});
  EXPECT_EQ(RunVials("params 0").out, std::vector<std::string>{"4 4 2 2 2"});
  EXPECT_EQ(RunVials("params 200 --seed 3").out, RunVials("params 200 --seed 3").out);
}

TEST(Cli, BadArgumentsGiveOneLineAndStatusTwo) {
  // 99999999999 does not fit a 32-bit int, and the quotes in the --prefs case reach the program as
  // an empty argument.
  for (const char* args : {"generate", "generate x", "generate 1 2", "generate 99999999999", "generate 5 --count 0",
                           "generate 5 --bogus 1", "params", "params 4.5", "script - --promo --screenshots",
                           "play --prefs ''", "solve a b", "solve /no/such/file", "play --bench-idle 0",
                           "play --bench-idle soon", "play --bench-frames 5 --bench-idle 2"}) {
    const Result result = RunVials(args);
    EXPECT_EQ(result.status, 2) << args;
    EXPECT_EQ(result.err.size(), 1U) << args;
    EXPECT_TRUE(result.out.empty()) << args;
  }
}

TEST(Cli, GeneratedLevelsPipedIntoSolveAreAllSolved) {
  const Result result = RunVials("generate 84 --seed 2 --count 20 | " + std::string(VIALS_BINARY) + " solve");
  ASSERT_EQ(result.status, 0);
  ASSERT_EQ(result.out.size(), 20U);
  // ordered_json keeps the keys as printed; plain json would sort them, and the order could not be
  // checked.
  for (const std::string& line : result.out) {
    const auto answer = nlohmann::ordered_json::parse(line);
    std::vector<std::string> keys;
    for (const auto& [key, value] : answer.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"status", "moves", "states", "micros"})) << line;
    EXPECT_EQ(answer["status"], "solved") << line;
    ASSERT_FALSE(answer["moves"].empty()) << line;
    for (const auto& move : answer["moves"]) {
      ASSERT_EQ(move.size(), 2U) << line;
      EXPECT_NE(move[0], move[1]) << line;
    }
    EXPECT_GE(answer["states"].get<int>(), 1);
    EXPECT_GE(answer["micros"].get<int>(), 0);
  }
}

TEST(Cli, SolveAnswersEveryLineAndEndsWithStatusTwoAfterABadOne) {
  const auto path = std::filesystem::temp_directory_path() / ("vials-cli-solve-" + std::to_string(::getpid()));
  {
    // The inner scope closes the file, so all of it is written before the command reads it.
    std::ofstream file(path);
    // Four lines, three answers: a board without tubes is unsolvable, the second line is an error,
    // the blank one is passed over, and the last is already won.
    file << "{\"m_tubeSegmentsCount\":2,\"m_targetTubes\":2,\"m_tubes\":[]}\n"
         << "not a level\n"
         << "\n"
         << "{\"m_tubeSegmentsCount\":1,\"m_targetTubes\":1,\"m_tubes\":[{\"m_segmentTargetCount\":1,"
            "\"m_segments\":[{\"m_color\":{\"r\":1,\"g\":0,\"b\":0,\"a\":1}}]}]}\r\n";
  }
  const Result result = RunVials("solve " + path.string());
  std::filesystem::remove(path);
  // The bad second line decides the status even though a good line follows it.
  EXPECT_EQ(result.status, 2);
  ASSERT_EQ(result.out.size(), 3U);
  EXPECT_EQ(nlohmann::json::parse(result.out[0])["status"], "unsolvable");
  const auto error = nlohmann::json::parse(result.out[1]);
  EXPECT_EQ(error["status"], "error");
  // Lines count from 1.
  EXPECT_EQ(error["line"], 2);
  EXPECT_NE(error["message"].get<std::string>().find("not valid JSON"), std::string::npos);
  const auto won = nlohmann::json::parse(result.out[2]);
  EXPECT_EQ(won["status"], "won") << "already won, and the CR is no fault";
  EXPECT_TRUE(won["moves"].empty());
}

// Only white space may follow a level's JSON on its line: a NUL and more are an error, as is a
// line past the limit, which is skipped and leaves the lines after it answered.
TEST(Cli, SolveTakesNothingAfterTheLevelAndNoLineOverTheLimit) {
  const std::string level = "{\"m_tubeSegmentsCount\":1,\"m_targetTubes\":1,\"m_tubes\":[{\"m_segmentTargetCount\":1,"
                            "\"m_segments\":[{\"m_color\":{\"r\":1,\"g\":0,\"b\":0,\"a\":1}}]}]}";
  const auto path = std::filesystem::temp_directory_path() / ("vials-cli-junk-" + std::to_string(::getpid()));
  {
    std::ofstream file(path, std::ios::binary);
    // The NUL is added as a one-character string because inside a literal it would end the text
    // there.
    file << level << std::string(1, '\0') << "junk\n"
         << level << " \t\n"
         << std::string(3 << 20, ' ') << level << "\n"
         << level << "\n";
  }
  const Result result = RunVials("solve " + path.string());
  std::filesystem::remove(path);
  EXPECT_EQ(result.status, 2);
  ASSERT_EQ(result.out.size(), 4U);
  const auto junk = nlohmann::json::parse(result.out[0]);
  ASSERT_EQ(junk["status"], "error") << junk;
  EXPECT_EQ(junk["line"], 1);
  // Bytes count from 1, so the first one after the level, the NUL, is at level.size() + 1.
  EXPECT_NE(junk.value("message", "").find("not valid JSON at byte " + std::to_string(level.size() + 1)), std::string::npos)
      << junk;
  EXPECT_EQ(nlohmann::json::parse(result.out[1])["status"], "won");
  const auto long_line = nlohmann::json::parse(result.out[2]);
  // Leading spaces are valid JSON, so only the length of this line, over 3 MiB, can make it an
  // error.
  ASSERT_EQ(long_line["status"], "error") << long_line;
  EXPECT_EQ(long_line["line"], 3);
  EXPECT_NE(long_line.value("message", "").find("longer than the limit"), std::string::npos) << long_line;
  EXPECT_EQ(nlohmann::json::parse(result.out[3])["status"], "won");
}

TEST(Cli, EveryNumberAnswersWithALevelOrStatusTwoWhenItsRowHasNoColour) {
  // -33 is the lowest number here that still gives a level and -34, below, the first refused; the
  // largest and smallest 32-bit ints are tried as well.
  for (int n : {-16, -20, -24, -25, -30, -33, 2147483647}) {
    const Result result = RunVials("generate " + std::to_string(n) + " --seed 5");
    ASSERT_EQ(result.status, 0) << n;
    ASSERT_EQ(result.out.size(), 1U);
    ExpectLevel(result.out[0], n);
  }
  for (const char* n : {"-34", "-1000", "-2147483648"}) {
    const Result result = RunVials(std::string("generate ") + n);
    EXPECT_EQ(result.status, 2) << n;
    ASSERT_EQ(result.err.size(), 1U) << n;
    // The single error line must name the number that was asked for.
    EXPECT_NE(result.err[0].find(n), std::string::npos) << result.err[0];
  }
}

}  // namespace
}  // namespace vials

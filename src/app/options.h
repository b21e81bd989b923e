#pragma once
// The command line: `vials [COMMAND] [ARGS] [--OPTION VALUE]...`. Each command takes the
// positional arguments and options it understands; an option it does not know is an error.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vials {

// A wrong argument: main prints its message on one line and exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  std::string command;                  // play, script, generate, params, solve
  std::vector<std::string> positional;  // after the command
  std::string assets;                   // --assets DIR, else found (see AssetsDir)
  std::optional<std::string> variant;   // --variant balls|liquid; none: the command's own choice
  std::optional<std::string> prefs;     // --prefs PATH
  std::optional<std::uint64_t> seed;    // --seed N
  int fps = 60;                         // --fps N (script)
  int width = 0, height = 0;            // --size WxH
  int count = 1;                        // --count K (generate)
  std::optional<int> benchFrames;       // --bench-frames N (play)
  std::optional<std::string> locale;    // --locale CODE (play, script): the language
  std::optional<double> benchIdle;      // --bench-idle S (play): seconds on level 1 untouched
  bool demo = false;                    // --demo: the engine's demo scene instead of the game
  bool promo = false;                   // --promo: the promo layout (play, script)
  std::optional<std::string> screenshots;  // --screenshots DIR: where promo screenshots go
};

// Throws UsageError with a one-line message.
Options ParseOptions(const std::vector<std::string>& args);

// Parses a whole 32-bit integer; throws UsageError naming `what`.
int ParseInt(const std::string& text, const std::string& what);

// The assets folder to use: --assets, else $VIALS_ASSETS, else the first that holds assets of
// ../share/vials beside the executable (an install) and the source tree the build came from.
// Throws UsageError naming the places searched when there is none.
std::string AssetsDir(const Options& options);
// One line for --help: the folder in use and why, or where none was found.
std::string AssetsReport();

int RunPlay(const Options& options);
int RunScript(const Options& options);
int RunGenerate(const Options& options);
int RunParams(const Options& options);
int RunSolve(const Options& options);

}  // namespace vials

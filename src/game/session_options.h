#pragma once
// What a session of the game is started with: the command line as the program parsed it. The
// program (app/options.h) parses it; the session set-up here and the script session read it.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/safe_area.h"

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
  Insets insets;                        // --insets T,R,B,L (play, script): a notched screen's safe area
  int count = 1;                        // --count K (generate)
  std::optional<int> benchFrames;       // --bench-frames N (play)
  std::optional<std::string> locale;    // --locale CODE (play, script): the language
  std::optional<double> benchIdle;      // --bench-idle S (play): seconds on level 1 untouched
  bool demo = false;                    // --demo: the engine's demo scene instead of the game
  bool promo = false;                   // --promo: the promo layout (play, script)
  std::optional<std::string> screenshots;  // --screenshots DIR: where promo screenshots go
};

}  // namespace vials

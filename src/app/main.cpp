/*
 * Turns the command line into one call of a command's run function, and the outcome into the
 * process's exit code. A request for help is answered before the options are parsed, so it works
 * even beside options that parsing would reject. Otherwise the parsed options name the command,
 * and its function receives all of them and returns the exit code itself. Exceptions derived from
 * the standard one end here as a message on standard error.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

const char* const HELP = R"(usage:
  vials [play] [--variant balls|liquid] [--prefs PATH] [--seed N] [--size WxH]
        [--locale en|de|fr|es|it] the game in a window (default: the system's language)
        [--bench-frames N]        run N frames of level 111 with moves in flight (the board
                                  from --seed, 1 unless given), print the seed, the moves, the
                                  frame-time medians, peak memory and start-up time, exit
        [--bench-idle S]          S seconds on level 1 untouched; print the CPU time the
                                  game used per second, exit
  vials script FILE|- [--variant ...] [--prefs PATH] [--seed N] [--fps N] [--size WxH]
        [--locale CODE]           headless play from a script; one JSON trace line per event
                                  (default: English)
  vials generate N [--seed S] [--count K]
                                  level JSON of generated level N, one line per level
  vials params N [--seed S]       "L F E D Q" of level N
  vials solve [FILE|-]            for each level JSON line, one line: {"status":"solved",
                                  "moves":[[from,to],...],"states":N,"micros":T}, or
                                  "won" (already, no move), "unsolvable", "unknown" (too
                                  big to decide), "error"
  vials atlas DIR                 the pictures of the browser build, painted into DIR
  vials --help                    this text
every command takes --assets DIR (default: ../share/vials beside the executable, else the
assets/ folder of the source tree it was built from);
play and script take --demo for the engine's own demo scene, and --promo [--screenshots DIR]
for the promo layout, whose pictures go to DIR (play: the data folder's promo/; script: .))";

}  // namespace

// The program's own name, argv[0], is left out, so the first entry is the command or an option.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Looks at every argument, option values included: `play --prefs help` prints the help and
  // returns 0 without starting a game.
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h" || arg == "help") {
      std::puts(HELP);
      std::puts(vials::AssetsReport().c_str());
      return 0;
    }
  }
  // Handlers are tried in order, so the one for usage errors stands first: a wrong command line
  // exits with 2, other failures with 1. The unknown command is thrown inside the block to get the
  // same treatment.
  try {
    const vials::Options options = vials::ParseOptions(args);
    if (options.command == "play") return vials::RunPlay(options);
    if (options.command == "script") return vials::RunScript(options);
    if (options.command == "generate") return vials::RunGenerate(options);
    if (options.command == "params") return vials::RunParams(options);
    if (options.command == "solve") return vials::RunSolve(options);
    if (options.command == "atlas") return vials::RunAtlas(options);
    throw vials::UsageError("unknown command \"" + options.command + "\" (see vials --help)");
  } catch (const vials::UsageError& error) {
    std::fprintf(stderr, "vials: %s\n", error.what());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vials: %s\n", error.what());
    return 1;
  }
}

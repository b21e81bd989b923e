/*
 * Parses the command line into one Options value and finds the assets folder. Parsing is a single
 * pass from left to right: each option checks its own value, and rules that involve several
 * options wait until the pass is over, so their order does not matter. Bad input is reported by
 * throwing UsageError. The assets lookup is separate and runs only when asked for, either as a
 * folder to use or as a line of text for the help.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <locale>
#include <sstream>
#include <system_error>

#ifndef VIALS_SOURCE_ASSETS
// A relative path, looked up from the working directory, unless the build defines its own.
#define VIALS_SOURCE_ASSETS "assets"
#endif
#ifndef VIALS_INSTALLED_ASSETS
// Relative to the executable's folder, not to the working directory.
#define VIALS_INSTALLED_ASSETS "../share/vials"
#endif

namespace vials {

namespace {

// Accepts the text only if all of it is one number that fits T: "12x" fails because reading stops
// before the end, and "-5" fails for an unsigned T.
template <typename T>
T ParseNumber(const std::string& text, const std::string& what) {
  T value{};
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars does not accept a leading plus sign, so it is stepped over here.
  if (!text.empty() && text[0] == '+') ++begin;
  auto [ptr, error] = std::from_chars(begin, end, value);
  if (text.empty() || error != std::errc() || ptr != end) {
    throw UsageError(what + " must be a whole number" +
                     (error == std::errc::result_out_of_range ? " in range" : "") + ", not \"" + text + "\"");
  }
  return value;
}

// Seconds: a plain decimal number above 0, at most an hour.
double ParseSeconds(const std::string& text, const std::string& what) {
  // Digits with at most one point, read in the classic locale (the browser's library has no
  // floating-point from_chars).
  const bool plain = !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos &&
                     std::count(text.begin(), text.end(), '.') <= 1 && text != ".";
  // Stays 0 when the text is not plain or cannot be read, and the range check below refuses 0.
  // "1.5" passes; "1e3" and "-1" are stopped by the character test.
  double value = 0.0;
  if (plain) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    if (in.fail()) value = 0.0;
  }
  if (!plain || !(value > 0.0) || value > 3600.0) {
    throw UsageError(what + " must be a number of seconds above 0 and at most 3600, not \"" + text + "\"");
  }
  return value;
}

}  // namespace

int ParseInt(const std::string& text, const std::string& what) { return ParseNumber<int>(text, what); }

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  std::size_t i = 0;
  // Only the first argument can be the command. If it starts with "--", it is left for the loop
  // and the command becomes play, so `vials --seed 5` plays.
  if (i < args.size() && !args[i].starts_with("--")) options.command = args[i++];
  if (options.command.empty()) options.command = "play";

  // Moves i onto the value, and the loop's own step then passes it. The next argument is taken
  // whatever it looks like, even if it starts with "--".
  auto value = [&](const std::string& name) -> const std::string& {
    if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--assets") {
      options.assets = value(arg);
    } else if (arg == "--variant") {
      options.variant = value(arg);
      if (*options.variant != "balls" && *options.variant != "liquid") {
        throw UsageError("--variant must be balls or liquid, not \"" + *options.variant + "\"");
      }
    } else if (arg == "--prefs") {
      options.prefs = value(arg);
      if (options.prefs->empty()) throw UsageError("--prefs needs the path of a file, not an empty one");
    } else if (arg == "--seed") {
      options.seed = ParseNumber<std::uint64_t>(value(arg), "--seed");
    } else if (arg == "--fps") {
      options.fps = ParseInt(value(arg), "--fps");
      if (options.fps < 1 || options.fps > 1000) throw UsageError("--fps must be between 1 and 1000");
    } else if (arg == "--count") {
      options.count = ParseInt(value(arg), "--count");
      if (options.count < 1 || options.count > 1000000) throw UsageError("--count must be between 1 and 1000000");
    } else if (arg == "--bench-frames") {
      options.benchFrames = ParseInt(value(arg), "--bench-frames");
      if (*options.benchFrames < 1) throw UsageError("--bench-frames must be 1 or more");
    } else if (arg == "--locale") {
      options.locale = value(arg);
    } else if (arg == "--bench-idle") {
      options.benchIdle = ParseSeconds(value(arg), "--bench-idle");
    } else if (arg == "--demo") {
      options.demo = true;
    } else if (arg == "--promo") {
      options.promo = true;
    } else if (arg == "--screenshots") {
      options.screenshots = value(arg);
      if (options.screenshots->empty()) throw UsageError("--screenshots needs a folder");
    } else if (arg == "--size") {
      const std::string& size = value(arg);
      // Splits at the first x: "1080x1920" gives 1080 and 1920, while "10x20x30" fails because
      // "20x30" is not a whole number.
      auto x = size.find('x');
      if (x == std::string::npos) throw UsageError("--size must be WxH, such as 1080x1920");
      options.width = ParseInt(size.substr(0, x), "--size width");
      options.height = ParseInt(size.substr(x + 1), "--size height");
      if (options.width < 64 || options.height < 64 || options.width > 8192 || options.height > 8192) {
        throw UsageError("--size must be between 64x64 and 8192x8192");
      }
    } else if (arg == "--insets") {
      const std::string& text = value(arg);
      if (!SafeArea::Parse(text, options.insets)) {
        throw UsageError("--insets must be T,R,B,L: four whole numbers of pixels (top, right, bottom, left), such as "
                         "47,0,34,0, not \"" + text + "\"");
      }
    } else if (arg.starts_with("--") && arg != "-") {
      throw UsageError("unknown option " + arg + " (see vials --help)");
    } else {
      // A lone "-" also lands here, as it does not start with "--".
      options.positional.push_back(arg);
    }
  }
  // Checked after the loop because --size and --insets may come in either order. Insets that
  // exactly use up a side are refused too: top 400 and bottom 400 leave nothing of a height of
  // 800.
  const Insets& in = options.insets;
  if (options.width > 0 && (in.left + in.right >= static_cast<float>(options.width) ||
                            in.top + in.bottom >= static_cast<float>(options.height))) {
    throw UsageError("--insets leave no room in a " + std::to_string(options.width) + "x" +
                     std::to_string(options.height) + " frame");
  }
  if (options.benchFrames && options.benchIdle) throw UsageError("--bench-frames and --bench-idle are two runs: give one");
  return options;
}

namespace {

// A folder is taken for the assets when it holds the palette, which every command reads.
bool HoldsAssets(const std::filesystem::path& dir) {
  // With an error code, a missing or unreadable folder gives false instead of throwing.
  std::error_code error;
  return !dir.empty() && std::filesystem::is_regular_file(dir / "palette.json", error);
}

// The installed assets, found from the executable's real path so that a symlink to it (or a
// copy of the whole install moved elsewhere) still finds its own.
std::filesystem::path InstalledAssets() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", error);
  // Where the link cannot be resolved, the empty path makes HoldsAssets answer false, and the
  // search goes on to the next place.
  if (error) return {};
  // With the default setting, /opt/v/bin/vials leads to /opt/v/share/vials.
  return (exe.parent_path() / VIALS_INSTALLED_ASSETS).lexically_normal();
}

// A variable that is set but empty counts as not set.
const char* EnvAssets() {
  const char* env = std::getenv("VIALS_ASSETS");
  return env != nullptr && *env != '\0' ? env : nullptr;
}

std::string SearchedPlaces() {
  return InstalledAssets().string() + " and " + VIALS_SOURCE_ASSETS;
}

// The installed folder is tried first, so it wins when both hold assets.
std::optional<std::string> FoundAssetsDir() {
  for (const std::filesystem::path& dir : {InstalledAssets(), std::filesystem::path(VIALS_SOURCE_ASSETS)}) {
    if (HoldsAssets(dir)) return dir.string();
  }
  return std::nullopt;
}

}  // namespace

// A folder named by the option or the environment is returned as given, without looking for the
// palette; only the searched places are tested.
std::string AssetsDir(const Options& options) {
  if (!options.assets.empty()) return options.assets;
  if (const char* env = EnvAssets()) return env;
  if (auto found = FoundAssetsDir()) return *found;
  throw UsageError("no assets folder found in " + SearchedPlaces() + "; name one with --assets DIR");
}

// Follows the same order after --assets, but puts a failed search into words instead of throwing,
// as main calls it outside its try block.
std::string AssetsReport() {
  if (const char* env = EnvAssets()) return std::string("assets: ") + env + " (from $VIALS_ASSETS)";
  if (auto found = FoundAssetsDir()) return "assets: " + *found;
  return "assets: none found in " + SearchedPlaces() + "; name a folder with --assets DIR";
}

}  // namespace vials

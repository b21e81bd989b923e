#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <limits>

#ifndef VIALS_SOURCE_ASSETS
#define VIALS_SOURCE_ASSETS "assets"
#endif

namespace vials {

namespace {

template <typename T>
T ParseNumber(const std::string& text, const std::string& what) {
  T value{};
  const char* begin = text.data();
  const char* end = begin + text.size();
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
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || ptr != end || !(value > 0.0) || value > 3600.0) {
    throw UsageError(what + " must be a number of seconds above 0 and at most 3600, not \"" + text + "\"");
  }
  return value;
}

}  // namespace

int ParseInt(const std::string& text, const std::string& what) { return ParseNumber<int>(text, what); }

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  std::size_t i = 0;
  if (i < args.size() && !args[i].starts_with("--")) options.command = args[i++];
  if (options.command.empty()) options.command = "play";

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
      if (options.variant != "balls" && options.variant != "liquid") {
        throw UsageError("--variant must be balls or liquid, not \"" + options.variant + "\"");
      }
    } else if (arg == "--prefs") {
      options.prefs = value(arg);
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
    } else if (arg == "--bench-idle") {
      options.benchIdle = ParseSeconds(value(arg), "--bench-idle");
    } else if (arg == "--demo") {
      options.demo = true;
    } else if (arg == "--size") {
      const std::string& size = value(arg);
      auto x = size.find('x');
      if (x == std::string::npos) throw UsageError("--size must be WxH, such as 1080x1920");
      options.width = ParseInt(size.substr(0, x), "--size width");
      options.height = ParseInt(size.substr(x + 1), "--size height");
      if (options.width < 64 || options.height < 64 || options.width > 8192 || options.height > 8192) {
        throw UsageError("--size must be between 64x64 and 8192x8192");
      }
    } else if (arg.starts_with("--") && arg != "-") {
      throw UsageError("unknown option " + arg + " (see vials --help)");
    } else {
      options.positional.push_back(arg);
    }
  }
  if (options.benchFrames && options.benchIdle) throw UsageError("--bench-frames and --bench-idle are two runs: give one");
  return options;
}

std::string AssetsDir(const Options& options) {
  if (!options.assets.empty()) return options.assets;
  if (const char* env = std::getenv("VIALS_ASSETS"); env != nullptr && *env != '\0') return env;
  return VIALS_SOURCE_ASSETS;
}

}  // namespace vials

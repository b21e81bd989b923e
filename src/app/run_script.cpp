/*
 * Plays one script, from a file or standard input. RunScript reads the text whole, then sets up
 * the random source, the asset root, the preferences and the language. Only then does it build a
 * ScriptSession, which writes to standard output and whose result it returns.
 */
#include <fstream>
#include <iostream>
#include <sstream>

#include "game/locale_setup.h"
#include "app/options.h"
#include "game/preferences_setup.h"
#include "script/script_session.h"
#include "platform/base/random.h"
#include "platform/services/resources.h"

namespace vials {

namespace {

std::string ReadScript(const std::string& path) {
  std::ostringstream text;
  if (path == "-") {
    text << std::cin.rdbuf();
    return text.str();
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) throw UsageError("cannot read the script " + path);
  // An empty file sets failbit on text here, yet str() still returns an empty string.
  text << file.rdbuf();
  return text.str();
}

}  // namespace

int RunScript(const Options& options) {
  if (options.positional.size() != 1) throw UsageError("script needs one FILE (or - for standard input)");
  const std::string text = ReadScript(options.positional[0]);

  // The test is for a seed being present, so 0 counts as one.
  if (options.seed) {
    Random::Seed(*options.seed);
  } else {
    Random::SeedFromClock();
  }
  Resources::SetRoot(AssetsDir(options));
  InstallPreferences(options, /*useDefaultFile=*/false);
  // Scripts read the same words on every machine: English unless --locale names another.
  InstallLocale(options, /*followSystem=*/false);
  return ScriptSession(options, std::cout).Run(text);
}

}  // namespace vials

// The game started on a preference store of any content. The input is the store, one entry a
// line, `KEY=VALUE`: a VALUE that is a whole 64-bit number is stored as an integer, one in
// double quotes as the string between them, anything else as the string it is.
//
// The game the window would choose (the stored `Variant`) plays a short script on it (start, restart, a move, the menu, the backgrounds), with
// the saved layout put back before the restart, since the start itself writes a fresh one. It
// must neither crash nor throw nor report an error line: a damaged store plays on defaults.
// prefs.dict names the keys the game reads; a new key is one more line there.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "game/game_host.h"
#include "app/options.h"
#include "script/script_session.h"
#include "fuzz/fuzz_support.h"
#include "generation/app_settings.h"
#include "platform/services/localization.h"
#include "platform/services/preferences.h"

namespace vials {
namespace {

std::vector<PreferenceEntry> ReadEntries(std::string_view text) {
  std::vector<PreferenceEntry> entries;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string key(line.substr(0, equals));
    const std::string_view value = line.substr(equals + 1);
    std::int64_t number = 0;
    const auto [ptr, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (!value.empty() && error == std::errc() && ptr == value.data() + value.size()) {
      entries.push_back({key, number});
    } else if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      entries.push_back({key, std::string(value.substr(1, value.size() - 2))});
    } else {
      entries.push_back({key, std::string(value)});
    }
  }
  return entries;
}

constexpr const char* START = "frames 3\n";
constexpr const char* PLAY =
    "tap replay\nframes 40\n"
    "tap tube:0\nframes 5\ntap tube:1\nframes 60\n"
    "tap menu\nframes 30\ntap menu.background\nframes 30\ntap backgrounds.item:1\nframes 10\n"
    "tap backgrounds.close\nframes 30\ntap menu.close\nframes 30\n"
    "dump level\ndump prefs\n";

}  // namespace
}  // namespace vials

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vials;
  static const bool tables = [] {
    fuzz::Setup();
    Localization::Current().LoadDirectory(Resources::Root() / "locales");
    Localization::Current().SelectLocale("en");
    return true;
  }();
  (void)tables;
  fuzz::Setup();
  const std::vector<PreferenceEntry> entries = ReadEntries(fuzz::Text(data, size));
  auto store = std::make_shared<MemoryPreferenceStore>(entries);
  const std::shared_ptr<PreferenceStore> previous = Preferences::Install(store);

  std::ostringstream trace;
  int status = 0;
  {
    Options options;
    options.command = "script";
    // The game the window would play on this store (its stored choice read back).
    options.variant = std::string(VariantName(WindowVariant(options)));
    ScriptSession session(options, trace);
    status = session.Run(START);
    for (const PreferenceEntry& entry : entries) {
      if (entry.key != AppSettings::CURRENT_LEVEL_KEY) continue;
      if (const auto* text = std::get_if<std::string>(&entry.value)) {
        store->SetString(entry.key, *text);
      } else {
        store->SetInt(entry.key, static_cast<int>(std::get<std::int64_t>(entry.value)));
      }
    }
    if (status == 0) status = session.Run(PLAY);
  }
  Preferences::Install(previous);
  // VIALS_FUZZ_TRACE=1 shows what the game did with an input (run the target on its file).
  if (std::getenv("VIALS_FUZZ_TRACE") != nullptr) std::fputs(trace.str().c_str(), stderr);
  if (status != 0) {
    std::fprintf(stderr, "the game reported an error on this store:\n%s", trace.str().c_str());
    std::abort();
  }
  return 0;
}

#include "game/preferences_setup.h"

#include <memory>

#include "platform/base/log.h"
#include "platform/services/preferences.h"
#include "platform/services/sqlite_preference_store.h"

namespace vials {

void InstallPreferences(const Options& options, bool useDefaultFile) {
  if (!options.prefs && !useDefaultFile) {
    Preferences::Install(std::make_shared<MemoryPreferenceStore>());
    return;
  }
  PreferenceFile file = OpenPreferenceFile(options.prefs ? std::filesystem::path(*options.prefs) : DefaultPreferencePath());
  if (!file.persistent) Log::Error(file.problem);
  Preferences::Install(std::move(file.store));
}

}  // namespace vials

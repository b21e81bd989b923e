#include "game/locale_setup.h"

#include "game/session_options.h"
#include "platform/services/localization.h"
#include "platform/services/resources.h"

namespace vials {

void InstallLocale(const Options& options, bool followSystem) {
  Localization& localization = Localization::Current();
  localization.LoadDirectory(Resources::Root() / "locales");
  if (options.locale) {
    if (localization.SelectLocale(*options.locale)) return;
    std::string codes;
    for (const auto& locale : localization.Locales()) codes += (codes.empty() ? "" : ", ") + locale.code;
    throw UsageError("--locale must be one of " + (codes.empty() ? std::string("the locales") : codes) + ", not \"" +
                     *options.locale + "\"");
  }
  if (followSystem) {
    localization.SelectFromSystem();
  } else {
    localization.SelectLocale("en");
  }
}

}  // namespace vials

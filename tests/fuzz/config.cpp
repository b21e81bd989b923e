// The platform configuration record on any text: entries for each platform, or a ResourceError.

#include "fuzz/fuzz_support.h"
#include "platform/base/errors.h"
#include "rewards/platform_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return vials::fuzz::RunLoader<vials::ResourceError>(data, size, [](const std::string& text) {
    const vials::ProjectConfig config = vials::ProjectConfig::Parse(text);
    for (const vials::PlatformConfig& entry : config.Platforms()) {
      try {
        (void)config.For(entry.Platform()).AttributionDevKey();
      } catch (const vials::ArgumentError&) {
        std::abort();  // a platform the record holds is found
      }
    }
    try {
      (void)config.For(vials::RuntimePlatform::LinuxDesktop);
    } catch (const vials::ArgumentError&) {
    }
  });
}

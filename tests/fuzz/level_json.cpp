// The level JSON reader on any text: it accepts or throws LevelJsonError, and what it accepts,
// written and read again, is the same level (the saved layout of a restart depends on it).

#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "generation/level_json.h"

namespace vials {
namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "level JSON round trip: %s\n", what);
  std::abort();
}

void ExpectSameLevel(const LevelModel& a, const LevelModel& b) {
  if (a.TubeSegmentsCount() != b.TubeSegmentsCount()) Fail("the capacity changed");
  if (a.TargetTubes() != b.TargetTubes()) Fail("the target changed");
  if (a.Tubes().size() != b.Tubes().size()) Fail("the number of tubes changed");
  for (std::size_t t = 0; t < a.Tubes().size(); ++t) {
    const TubeModel& x = a.Tubes()[t];
    const TubeModel& y = b.Tubes()[t];
    if (x.SegmentTargetCount() != y.SegmentTargetCount()) Fail("a tube's capacity changed");
    if (x.Segments().size() != y.Segments().size()) Fail("a tube's segments changed");
    for (std::size_t s = 0; s < x.Segments().size(); ++s) {
      if (!ColorsIdentical(x.Segments()[s].Color(), y.Segments()[s].Color())) Fail("a colour changed");
    }
  }
}

}  // namespace
}  // namespace vials

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return vials::fuzz::RunLoader<vials::LevelJsonError>(data, size, [](const std::string& text) {
    const vials::LevelModel level = vials::ReadLevelJson(text);
    const std::string written = vials::WriteLevelJson(level);
    vials::LevelModel again;
    try {
      again = vials::ReadLevelJson(written);
    } catch (const vials::LevelJsonError&) {
      vials::Fail("the written level does not read back");
    }
    vials::ExpectSameLevel(level, again);
    if (vials::WriteLevelJson(again) != written) vials::Fail("the second writing differs from the first");
  });
}

// The cheat list on any text: the cheats it names, in order, each with a key, or none with a
// warning. Nothing it reads may leave a cheat that no typed text could run.

#include <cstdlib>

#include "devtools/cheat_db.h"
#include "fuzz/fuzz_support.h"

namespace {
struct NeverThrown {};  // the reader reports bad text with warnings, never by throwing
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return vials::fuzz::RunLoader<NeverThrown>(data, size, [](const std::string& text) {
    vials::CheatDb db = vials::CheatDb::Parse(text, "fuzz");
    db.Init();
    for (const auto& cheat : db.Cheats()) {
      if (cheat == nullptr || cheat->Key().empty()) std::abort();
      if (cheat->Hash() != vials::CheatHash(cheat->Key())) std::abort();
    }
  });
}

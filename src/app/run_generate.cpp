#include <cstdio>

#include "app/options.h"

namespace vials {

int RunGenerate(const Options& /*options*/) {
  std::puts("vials: `generate` is not built yet; see vials --help.");
  return 0;
}

}  // namespace vials

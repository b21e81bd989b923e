#include <cstdio>

#include "app/options.h"

namespace vials {

int RunParams(const Options& /*options*/) {
  std::puts("vials: `params` is not built yet; see vials --help.");
  return 0;
}

}  // namespace vials

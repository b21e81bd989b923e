#include <cstdio>

#include "app/options.h"

namespace vials {

int RunScript(const Options& /*options*/) {
  std::puts("vials: `script` is not built yet; see vials --help.");
  return 0;
}

}  // namespace vials

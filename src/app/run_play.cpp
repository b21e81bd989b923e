#include <cstdio>

#include "app/options.h"

namespace vials {

int RunPlay(const Options& /*options*/) {
  std::puts("vials: the game window is not ready yet; vials --help lists the commands.");
  return 0;
}

}  // namespace vials

#include "platform/render/draw_command.h"

#include "platform/render/painter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vials {

namespace {
float SortZ(float z) { return std::isnan(z) ? 0.0F : z; }
}  // namespace

bool DrawnBefore(const SortKey& a, const SortKey& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (SortZ(a.z) != SortZ(b.z)) return SortZ(a.z) > SortZ(b.z);
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  return a.hierarchyOrder < b.hierarchyOrder;
}

// Stable by construction: ties fall back to the submission index. std::sort rather than
// std::stable_sort, so a frame allocates no temporary buffer.
void SortDrawOrder(std::span<const DrawCommand> commands, std::vector<std::size_t>& order) {
  order.resize(commands.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (DrawnBefore(commands[a].key, commands[b].key)) return true;
    if (DrawnBefore(commands[b].key, commands[a].key)) return false;
    return a < b;
  });
}

std::vector<std::size_t> Painter::DrawOrder(std::span<const DrawCommand> commands) {
  std::vector<std::size_t> order;
  SortDrawOrder(commands, order);
  return order;
}

}  // namespace vials

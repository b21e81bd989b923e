/*
 * Holds one process-wide set of insets, which Set stores and InFrame subtracts from whatever frame
 * size it is given; Parse only converts text, so its result takes effect once passed to Set.
 */
#include "platform/ui/safe_area.h"

#include <algorithm>
#include <charconv>

namespace vials {

namespace {
Insets g_insets;
}  // namespace

const Insets& SafeArea::Current() { return g_insets; }

void SafeArea::Set(const Insets& insets) {
  // The comparison is false for NaN as well, so NaN is stored as 0 just like a negative inset.
  auto clean = [](float v) { return v > 0.0F ? v : 0.0F; };
  g_insets = {clean(insets.top), clean(insets.right), clean(insets.bottom), clean(insets.left)};
}

Rect SafeArea::InFrame(int frameWidth, int frameHeight) {
  const auto width = static_cast<float>(frameWidth);
  const auto height = static_cast<float>(frameHeight);
  const float left = std::min(g_insets.left, width);
  const float top = std::min(g_insets.top, height);
  // Left wins when the insets overlap: width 100, left 80, right 50 gives max(80, 50) = 80, so the
  // width is 0.
  const float right = std::max(left, width - g_insets.right);
  const float bottom = std::max(top, height - g_insets.bottom);
  return {left, top, right - left, bottom - top};
}

bool SafeArea::Parse(const std::string& text, Insets& out) {
  int values[4] = {};
  const char* at = text.data();
  const char* end = at + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (at == end || *at != ',') return false;
      ++at;
    }
    // from_chars would accept a minus sign, so a digit is required first.
    if (at == end || *at < '0' || *at > '9') return false;
    auto [next, error] = std::from_chars(at, end, values[i]);
    if (error != std::errc() || values[i] > 100000) return false;
    at = next;
  }
  if (at != end) return false;
  out = {static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2]),
         static_cast<float>(values[3])};
  return true;
}

}  // namespace vials

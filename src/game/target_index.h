#pragma once
// The index in a script target such as "tube:3" or "cheat.hold:0".

#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>
#include <system_error>

namespace vials {

// A whole number from 0 written alone; none for anything else (a sign, a space, trailing text).
inline std::optional<std::size_t> ParseTargetIndex(std::string_view text) {
  std::size_t index = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, index);
  if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return index;
}

}  // namespace vials

#include "platform/base/compat.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

// Header-only, so the browser build needs no compiled library of it.
#define FMT_HEADER_ONLY
#include <fmt/format.h>

namespace vials {

namespace {

// The shortest round-trip digits of a finite, non-zero, positive value: "d1d2...dk" with
// value = 0.d1d2...dk × 10^(exponent + 1), that is d1.d2...dk × 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal ShortestDigits(float value) {
  // fmt's "{}" writes the shortest digits that round-trip, in fixed or exponent form.
  const std::string text = fmt::format("{}", value);
  Decimal out;
  int point = -1;  // digits before the decimal point in the mantissa
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      point = static_cast<int>(out.digits.size());
    } else {
      out.digits += text[i];
    }
  }
  if (point < 0) point = static_cast<int>(out.digits.size());
  int power = i < text.size() ? std::stoi(text.substr(i + 1)) : 0;
  // Strip leading zeros (0.00123), moving the point with them, then trailing zeros (1200).
  std::size_t lead = 0;
  while (lead + 1 < out.digits.size() && out.digits[lead] == '0') ++lead;
  out.digits.erase(0, lead);
  point -= static_cast<int>(lead);
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  out.exponent = point - 1 + power;
  return out;
}

std::string Scientific(const Decimal& d) {
  std::string s(1, d.digits[0]);
  if (d.digits.size() > 1) s += '.' + d.digits.substr(1);
  s += d.exponent < 0 ? "e-" : "e+";
  const int magnitude = std::abs(d.exponent);
  if (magnitude < 10) s += '0';
  s += std::to_string(magnitude);
  return s;
}

// Empty when the fixed form cannot be the shorter one.
std::string Fixed(const Decimal& d, float value) {
  const int k = static_cast<int>(d.digits.size());
  if (d.exponent >= k - 1) {
    // A whole number: among the texts of this length the exact value is the closest.
    if (d.exponent > 15) return {};  // longer than the scientific form anyway
    return std::to_string(static_cast<std::int64_t>(value));
  }
  if (d.exponent >= 0) {
    return d.digits.substr(0, static_cast<std::size_t>(d.exponent) + 1) + '.' +
           d.digits.substr(static_cast<std::size_t>(d.exponent) + 1);
  }
  return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
}

char* Put(char* first, char* last, std::string_view text) {
  if (static_cast<std::size_t>(last - first) < text.size()) return nullptr;
  std::memcpy(first, text.data(), text.size());
  return first + text.size();
}

}  // namespace

char* ShortestChars(char* first, char* last, float value) {
  const bool negative = std::signbit(value);
  if (std::isnan(value)) return Put(first, last, negative ? "-nan" : "nan");
  if (std::isinf(value)) return Put(first, last, negative ? "-inf" : "inf");
  if (value == 0.0F) return Put(first, last, negative ? "-0" : "0");
  const float magnitude = std::fabs(value);
  const Decimal d = ShortestDigits(magnitude);
  const std::string sci = Scientific(d);
  const std::string fixed = Fixed(d, magnitude);
  const std::string& best = !fixed.empty() && fixed.size() <= sci.size() ? fixed : sci;
  return Put(first, last, (negative ? "-" : "") + best);
}

}  // namespace vials

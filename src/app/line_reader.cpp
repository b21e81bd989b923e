#include "app/line_reader.h"

#include <algorithm>

namespace vials {

bool ReadBoundedLine(std::istream& in, std::string& line, std::size_t limit, std::size_t& length) {
  line.clear();
  length = 0;
  const std::size_t room = limit + 1;  // a CR may follow the longest line kept
  bool any = false;
  bool crLast = false;
  char piece[1 << 14];
  for (;;) {
    in.getline(piece, sizeof piece);
    const auto count = static_cast<std::size_t>(in.gcount());
    // A full piece of a line that goes on: getline stops there and calls it a failure.
    const bool more = in.fail() && !in.eof() && count == sizeof piece - 1;
    const bool newline = !in.fail() && !in.eof();  // read, and counted, but not stored
    const std::size_t stored = newline ? count - 1 : count;
    any = any || count > 0;
    if (stored > 0) {
      crLast = piece[stored - 1] == '\r';
      if (length + stored <= room) {
        // at most two sizes: small, or all the room a line may take
        if (line.size() + stored > line.capacity()) line.reserve(line.size() + stored <= 4096 ? 4096 : room);
        line.append(piece, stored);
      } else {
        line.clear();  // too long: only its length is counted
      }
      length += stored;
    }
    if (!more) break;
    in.clear(in.rdstate() & ~std::ios::failbit);
  }
  if (!any) return false;
  if (crLast) --length;
  if (length > limit) {
    line.clear();
  } else if (crLast) {
    line.pop_back();
  }
  return true;
}

}  // namespace vials

#pragma once
// Lines of text read in pieces of bounded size, so that a line longer than its reader wants is
// measured and skipped without ever being held.

#include <cstddef>
#include <istream>
#include <string>

namespace vials {

// Reads the next line (up to a newline or the end of the input, one CR before the newline
// dropped) into `line` when it is at most `limit` bytes long; a longer one leaves `line` empty.
// `length` is the line's length either way. False, with nothing read, at the end of the input.
// `line` never holds more than `limit` + 1 bytes: kept from call to call, it allocates once.
bool ReadBoundedLine(std::istream& in, std::string& line, std::size_t limit, std::size_t& length);

}  // namespace vials

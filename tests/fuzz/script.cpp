// The script parser on any text: a list of commands or a ScriptError naming a line of the text.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "script/script.h"
#include "fuzz/fuzz_support.h"

// Counts the input's lines first, then holds each parsed command, or the ScriptError thrown
// instead, against that count. A broken rule prints its reason and aborts, which the fuzzer
// records as a crash; an exception of another type escapes and ends the run too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = vials::fuzz::Text(data, size);
  // A last line without a newline still counts, so "a\nb" has 2 lines and "a\nb\n" has 3.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  auto fail = [](const char* what) {
    std::fprintf(stderr, "script parser: %s\n", what);
    std::abort();
  };
  try {
    int previous = 0;
    for (const vials::ScriptCommand& command : vials::ParseScript(text)) {
      if (command.line <= previous || command.line > lines) fail("a command's line is out of order or past the end");
      previous = command.line;
      if (command.frames < 0 || command.seconds < 0) fail("a negative count of frames or seconds");
    }
  } catch (const vials::ScriptError& error) {
    if (error.Line() < 1 || error.Line() > lines) fail("the error names a line the text does not have");
  }
  return 0;
}

// Lines read in pieces: a line past the limit is measured and skipped, never held.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/line_reader.h"

namespace vials {
namespace {

// `count` bytes of 'x', then `tail`, made as they are read.
class LongInput : public std::streambuf {
 public:
  LongInput(std::size_t count, std::string tail) : m_left(count), m_tail(std::move(tail)) {}

 protected:
  int_type underflow() override {
    if (m_left > 0) {
      const std::size_t n = std::min(m_left, sizeof m_piece);
      std::memset(m_piece, 'x', n);
      m_left -= n;
      setg(m_piece, m_piece, m_piece + n);
    } else if (!m_tailRead) {
      m_tailRead = true;
      setg(m_tail.data(), m_tail.data(), m_tail.data() + m_tail.size());
      if (m_tail.empty()) return traits_type::eof();
    } else {
      return traits_type::eof();
    }
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::size_t m_left;
  std::string m_tail;
  bool m_tailRead = false;
  char m_piece[1 << 16];
};

constexpr std::size_t LIMIT = 1 << 20;

TEST(LineReader, ALineOfTwoHundredMegabytesIsMeasuredWithoutBeingHeld) {
  constexpr std::size_t LONG = 200'000'000;
  LongInput input(LONG, "\n{}\r\nlast");
  std::istream in(&input);
  std::string line;
  std::size_t length = 0;
  ASSERT_TRUE(ReadBoundedLine(in, line, LIMIT, length));
  EXPECT_EQ(length, LONG);
  EXPECT_TRUE(line.empty());
  EXPECT_LE(line.capacity(), LIMIT + 1) << "the line was held";
  ASSERT_TRUE(ReadBoundedLine(in, line, LIMIT, length));
  EXPECT_EQ(line, "{}");
  EXPECT_EQ(length, 2U);
  ASSERT_TRUE(ReadBoundedLine(in, line, LIMIT, length));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(ReadBoundedLine(in, line, LIMIT, length));
  EXPECT_LE(line.capacity(), LIMIT + 1);
}

// Lengths about the limit and about the reader's pieces, with and without CR and final newline:
// the lines come out as a plain split of the text would give them.
TEST(LineReader, LinesOfEveryLengthAboutTheLimitReadAsASplitOfTheText) {
  constexpr std::size_t SMALL = 40'000;
  std::vector<std::string> lines;
  for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{16382}, std::size_t{16383}, std::size_t{16384},
                        std::size_t{32767}, SMALL - 1, SMALL, SMALL + 1, SMALL + 16384}) {
    for (const char* end : {"", "\r"}) lines.push_back(std::string(n, 'y') + end);
  }
  lines.push_back("a\rb");  // a CR within a line stays
  for (const bool finalNewline : {true, false}) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    if (!finalNewline) text.pop_back();
    std::istringstream in(text);
    std::string line;
    std::size_t length = 0;
    for (const std::string& expected : lines) {
      std::string plain = expected;
      if (!plain.empty() && plain.back() == '\r') plain.pop_back();
      ASSERT_TRUE(ReadBoundedLine(in, line, SMALL, length)) << expected.size();
      EXPECT_EQ(length, plain.size());
      EXPECT_EQ(line, plain.size() <= SMALL ? plain : std::string()) << plain.size();
      EXPECT_LE(line.capacity(), SMALL + 1);
    }
    EXPECT_FALSE(ReadBoundedLine(in, line, SMALL, length));
  }
}

}  // namespace
}  // namespace vials

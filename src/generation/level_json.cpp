/*
 * Turns a LevelModel into compact JSON text and back. Writing appends straight to one string,
 * while reading parses the text into a Json tree and walks it from level to tube to segment to
 * colour, passing along the path of the current node so that an error can name it. ReadLevelJson
 * checks each value by itself for presence, type and range; ReadPlayableLevelJson runs it first
 * and then compares the values with one another. A level is built locally and returned only when
 * complete, so a throw leaves the caller no half-filled model.
 */
#include "generation/level_json.h"

#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/base/compat.h"

namespace vials {

namespace {

// The characters are appended by their extent, so the buffer needs no terminating NUL.
void AppendFloat(std::string& out, float value) {
  char buffer[32];
  out.append(buffer, ShortestChars(buffer, buffer + sizeof buffer, value));
}

void AppendInt(std::string& out, int value) { out += std::to_string(value); }

// Floats parsed straight into single precision, so a written colour reads back identical.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// The library answers "number" for integers and floats alike, so 4.0 in a count is reported as
// "must be an integer, not number".
const char* TypeName(const Json& value) { return value.type_name(); }

// The reference points into the parsed tree and lives as long as its root. Callers run
// RequireObject on the node first; otherwise a node of the wrong type would be reported as a
// missing key.
const Json& Member(const Json& object, const char* key, const std::string& where) {
  auto found = object.find(key);
  if (found == object.end()) throw LevelJsonError("missing key \"" + std::string(key) + "\" in " + where);
  return *found;
}

int ReadInt(const Json& object, const char* key, const std::string& where, int min, int max) {
  const Json& value = Member(object, key, where);
  const std::string at = where + "." + key;
  // An integer too long for 64 bits is refused here too, because the parser stores it as a float.
  if (!value.is_number_integer()) {
    // 4.0 is not accepted either: counts are integers.
    throw LevelJsonError(at + " must be an integer, not " + TypeName(value));
  }
  // The sign is settled before the unsigned comparison below: -1 read as unsigned would become a
  // huge number and be reported as not fitting, instead of as outside min..max.
  const bool negative = value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() < 0;
  if (!negative && value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
    throw LevelJsonError(at + " does not fit a 32-bit integer");
  }
  // Whatever gets here is negative or at most 2147483647, so the signed 64-bit read cannot wrap.
  const std::int64_t number = value.get<std::int64_t>();
  if (number < std::numeric_limits<int>::min()) throw LevelJsonError(at + " does not fit a 32-bit integer");
  if (number < min || number > max) {
    throw LevelJsonError(at + " is " + std::to_string(number) + ", outside " + std::to_string(min) + ".." +
                         std::to_string(max));
  }
  return static_cast<int>(number);
}

const Json& ReadArray(const Json& object, const char* key, const std::string& where, int maxCount) {
  const Json& value = Member(object, key, where);
  const std::string at = where + "." + key;
  if (!value.is_array()) throw LevelJsonError(at + " must be an array, not " + TypeName(value));
  // Checked before the caller loops over the entries, so an oversized array costs no model
  // building.
  if (value.size() > static_cast<std::size_t>(maxCount)) {
    throw LevelJsonError(at + " holds " + std::to_string(value.size()) + " entries, more than " +
                         std::to_string(maxCount));
  }
  return value;
}

void RequireObject(const Json& value, const std::string& where) {
  if (!value.is_object()) throw LevelJsonError(where + " must be an object, not " + TypeName(value));
}

// Whole numbers are accepted, since the shortest form of 1.0 may be written as 1. The range test
// is phrased as a negation so that a NaN would fail it as well.
float ReadComponent(const Json& color, const char* key, const std::string& where) {
  const Json& value = Member(color, key, where);
  const std::string at = where + "." + key;
  if (!value.is_number()) throw LevelJsonError(at + " must be a number, not " + TypeName(value));
  const float number = value.get<float>();
  if (!(number >= 0.0F && number <= 1.0F)) throw LevelJsonError(at + " must be between 0 and 1");
  return number;
}

}  // namespace

std::string WriteLevelJson(const LevelModel& level) {
  std::string out;
  // Only an estimate to save reallocations: 6 tubes reserve 64 + 6 * 256 = 1600 bytes, and the
  // string still grows if they need more.
  out.reserve(64 + level.Tubes().size() * 256);
  out += "{\"m_tubeSegmentsCount\":";
  AppendInt(out, level.TubeSegmentsCount());
  out += ",\"m_targetTubes\":";
  AppendInt(out, level.TargetTubes());
  out += ",\"m_tubes\":[";
  bool firstTube = true;
  for (const TubeModel& tube : level.Tubes()) {
    // The comma goes before each entry except the first, so an empty list comes out as [] with no
    // stray comma.
    if (!firstTube) out += ',';
    firstTube = false;
    out += "{\"m_segmentTargetCount\":";
    AppendInt(out, tube.SegmentTargetCount());
    out += ",\"m_segments\":[";
    bool firstSegment = true;
    for (const TubeSegmentModel& segment : tube.Segments()) {
      if (!firstSegment) out += ',';
      firstSegment = false;
      const Color& c = segment.Color();
      out += "{\"m_color\":{\"r\":";
      AppendFloat(out, c.r);
      out += ",\"g\":";
      AppendFloat(out, c.g);
      out += ",\"b\":";
      AppendFloat(out, c.b);
      out += ",\"a\":";
      AppendFloat(out, c.a);
      out += "}}";
    }
    out += "]}";
  }
  out += "]}";
  return out;
}

LevelModel ReadLevelJson(std::string_view text) {
  // Tested before any parsing, so the size of the tree is bounded too. A text of exactly 1048576
  // bytes still passes.
  if (text.size() > LevelJsonLimits::MAX_TEXT_BYTES) {
    throw LevelJsonError("text of " + std::to_string(text.size()) + " bytes is longer than the limit of " +
                         std::to_string(LevelJsonLimits::MAX_TEXT_BYTES));
  }
  // The parser takes a NUL for the end of the text and would not see what follows it.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    // Counted from 1 like the parser's own error.byte: a NUL at offset 5 is reported as byte 6.
    throw LevelJsonError("not valid JSON at byte " + std::to_string(nul + 1));
  }
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& error) {
    throw LevelJsonError(std::string("not valid JSON at byte ") + std::to_string(error.byte));
  } catch (const Json::exception& error) {
    // A number too large for its type, say; drop the library's "[json.exception...] " prefix.
    std::string what = error.what();
    if (auto end = what.find("] "); end != std::string::npos) what = what.substr(end + 2);
    throw LevelJsonError("not valid JSON: " + what);
  }
  RequireObject(root, "the level");

  LevelModel level;
  const std::string top = "level";
  level.SetTubeSegmentsCount(ReadInt(root, "m_tubeSegmentsCount", top, 0, LevelJsonLimits::MAX_SEGMENTS));
  level.SetTargetTubes(ReadInt(root, "m_targetTubes", top, 0, LevelJsonLimits::MAX_TUBES));
  const Json& tubes = ReadArray(root, "m_tubes", top, LevelJsonLimits::MAX_TUBES);
  for (std::size_t t = 0; t < tubes.size(); ++t) {
    // The path grows with each level of nesting: m_tubes[2], then m_tubes[2].m_segments[0], then
    // .m_color, to which ReadComponent adds .r for its message.
    const std::string tubeAt = "m_tubes[" + std::to_string(t) + "]";
    RequireObject(tubes[t], tubeAt);
    TubeModel tube;
    tube.SetSegmentTargetCount(ReadInt(tubes[t], "m_segmentTargetCount", tubeAt, 0, LevelJsonLimits::MAX_SEGMENTS));
    const Json& segments = ReadArray(tubes[t], "m_segments", tubeAt, LevelJsonLimits::MAX_SEGMENTS);
    for (std::size_t s = 0; s < segments.size(); ++s) {
      const std::string segmentAt = tubeAt + ".m_segments[" + std::to_string(s) + "]";
      RequireObject(segments[s], segmentAt);
      const Json& color = Member(segments[s], "m_color", segmentAt);
      const std::string colorAt = segmentAt + ".m_color";
      RequireObject(color, colorAt);
      // C++ leaves the order of these four reads open, so when several components are bad any one
      // of them may be the one named.
      tube.Segments().emplace_back(Color(ReadComponent(color, "r", colorAt), ReadComponent(color, "g", colorAt),
                                         ReadComponent(color, "b", colorAt), ReadComponent(color, "a", colorAt)));
    }
    level.Tubes().push_back(std::move(tube));
  }
  return level;
}

// Adds the rules that span several fields. With 4 slots in the level, a tube of capacity 3 holding
// 3 segments passes, one holding 4 is refused, and so is an empty tube of capacity 5.
LevelModel ReadPlayableLevelJson(std::string_view text) {
  LevelModel level = ReadLevelJson(text);
  const int capacity = level.TubeSegmentsCount();
  const auto& tubes = level.Tubes();
  if (tubes.empty()) throw LevelJsonError("level.m_tubes holds no tube");
  for (std::size_t t = 0; t < tubes.size(); ++t) {
    const std::string at = "m_tubes[" + std::to_string(t) + "]";
    const int tubeCapacity = tubes[t].SegmentTargetCount();
    // ReadLevelJson has already capped the segments at MAX_SEGMENTS, so the cast to int loses
    // nothing.
    const auto held = static_cast<int>(tubes[t].Segments().size());
    // The views show the level's number of slots: a tube that could hold more breaks them.
    if (tubeCapacity > capacity) {
      throw LevelJsonError(at + ".m_segmentTargetCount is " + std::to_string(tubeCapacity) +
                           ", more than the level's m_tubeSegmentsCount of " + std::to_string(capacity));
    }
    // Together with the test above this gives held <= tubeCapacity <= capacity for each tube that
    // passes.
    if (held > tubeCapacity) {
      throw LevelJsonError(at + " holds " + std::to_string(held) + " segments, more than its m_segmentTargetCount of " +
                           std::to_string(tubeCapacity));
    }
  }
  const int target = level.TargetTubes();
  // A target of 0 is within ReadLevelJson's range and is turned away only here. Coming first, this
  // test also keeps a negative number out of the unsigned cast below.
  if (target < 1) throw LevelJsonError("level.m_targetTubes is " + std::to_string(target) + ": no tube to fill");
  if (static_cast<std::size_t>(target) > tubes.size()) {
    throw LevelJsonError("level.m_targetTubes is " + std::to_string(target) + ", more than its " +
                         std::to_string(tubes.size()) + " tubes: the level cannot be won");
  }
  return level;
}

}  // namespace vials

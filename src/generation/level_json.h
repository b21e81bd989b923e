#pragma once
// The level JSON: the text form of a LevelModel, in which tutorial levels are shipped and the
// current generated level is saved.
//
//   {"m_tubeSegmentsCount":4,"m_targetTubes":4,"m_tubes":[{"m_segmentTargetCount":4,
//    "m_segments":[{"m_color":{"r":1,"g":0.5,"b":0,"a":1}}, ...]}, ...]}
//
// Written compactly, keys in field order; floats in the shortest form that reads back to the
// same single-precision value.

#include <string>
#include <string_view>

#include "core/level_model.h"
#include "platform/base/errors.h"

namespace vials {

// Malformed level text. The message says what is wrong and where ("m_tubes[2].m_segments[0]...").
class LevelJsonError : public ArgumentError {
 public:
  explicit LevelJsonError(const std::string& message) : ArgumentError("level JSON: " + message, "json") {}
};

// Bounds that keep the reader's work and memory small on any text.
struct LevelJsonLimits {
  static constexpr std::size_t MAX_TEXT_BYTES = 1 << 20;
  static constexpr int MAX_TUBES = 64;
  static constexpr int MAX_SEGMENTS = 64;  // per tube, and for a capacity
};

std::string WriteLevelJson(const LevelModel& level);

// Reads the text into a new level; throws LevelJsonError. Unknown keys are ignored.
LevelModel ReadLevelJson(std::string_view text);

// The same, for a level that is to be played (a tutorial, the saved layout): also throws
// LevelJsonError, naming the tube, for a level the game cannot show or nobody can win — no
// tube, a tube holding more than its capacity or able to take more than the level's slots, a
// target of no tube or of more tubes than there are.
LevelModel ReadPlayableLevelJson(std::string_view text);

}  // namespace vials

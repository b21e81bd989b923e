/*
 * Converts a play record to compact JSON and back. Writing trusts the record as given, while
 * reading checks the shape and number ranges of the text and gives up at the first bad step.
 * Whether the tube indices exist on a board is left to the caller.
 */
#include "generation/saved_play.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace vials {

namespace {

constexpr const char* TUBE_STEP = "tube";

bool IsIndex(const nlohmann::json& value) {
  // An unsigned value too large for long long converts to a negative one and fails here.
  return value.is_number_integer() && value.get<long long>() >= 0 &&
         value.get<long long>() <= std::numeric_limits<int>::max();
}

}  // namespace

std::string WriteSavedPlay(const SavedPlay& play) {
  nlohmann::json steps = nlohmann::json::array();
  for (const PlayStep& step : play.steps) {
    if (step.kind == PlayStep::Kind::AddTube) {
      steps.push_back(TUBE_STEP);
    } else {
      // Two integers in braces become a JSON array, such as [0,3].
      steps.push_back({step.from, step.to});
    }
  }
  return nlohmann::json{{"level", play.level}, {"steps", std::move(steps)}}.dump();
}

std::optional<SavedPlay> ReadSavedPlay(const std::string& text) {
  // With exceptions off, bad text yields a discarded value, which the object test below rejects.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("level") || !json.contains("steps")) return std::nullopt;
  const nlohmann::json& level = json["level"];
  const nlohmann::json& steps = json["steps"];
  if (!IsIndex(level) || level.get<int>() < 1 || !steps.is_array()) return std::nullopt;
  SavedPlay play;
  play.level = level.get<int>();
  for (const nlohmann::json& step : steps) {
    if (step.is_string() && step.get<std::string>() == TUBE_STEP) {
      play.steps.push_back(PlayStep::AddTube());
    } else if (step.is_array() && step.size() == 2 && IsIndex(step[0]) && IsIndex(step[1]) && step[0] != step[1]) {
      play.steps.push_back(PlayStep::Move(step[0].get<int>(), step[1].get<int>()));
    } else {
      return std::nullopt;
    }
  }
  return play;
}

}  // namespace vials

/*
 * Routes haptic requests to one replaceable device and reads waveform text into steps. The switch
 * and the device live in a single shared state. An effect request is first written to the trace
 * with the switch's verdict, then handed to the device if the switch is on, so a suppressed effect
 * still leaves a line. Parsing is separate from that state: it either returns a waveform that
 * passed its checks or throws.
 */
#include "platform/services/haptics.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/base/errors.h"
#include "platform/base/trace.h"

namespace vials {

namespace {

// The device is never null: it starts as a headless one and Install puts a headless one in place
// of null. The service can therefore call it unchecked.
struct HapticsState {
  std::unique_ptr<HapticsDevice> device = std::make_unique<HeadlessHapticsDevice>();
  bool active = true;
};

HapticsState& State() {
  static HapticsState state;
  return state;
}

// 0.3f prints as 0.3, not 0.30000001192092896.
double Tidy(float value) { return std::round(static_cast<double>(value) * 1e6) / 1e6; }

// Starts from an explicit array because a default json value is null; an empty list is then traced
// as [].
nlohmann::json Tidy(const std::vector<float>& values) {
  nlohmann::json list = nlohmann::json::array();
  for (float value : values) list.push_back(Tidy(value));
  return list;
}

// Adds the verdict to the caller's fields. Callers build those fields before this check, so they
// cost the same with the trace off.
void TraceHaptic(nlohmann::json fields, bool played) {
  if (!Trace::Enabled()) return;
  fields["played"] = played;
  Trace::Emit("haptic", std::move(fields));
}

// Accepts a token only if the number uses up all of it. "30.5" stops at the point and "12x" at the
// x, so both throw, as does a value too large for Number. std::from_chars also takes no leading
// plus sign, so "+5" is refused.
template <typename Number>
Number ParseNumber(const std::string& token, int line) {
  Number value{};
  const char* end = token.data() + token.size();
  auto [ptr, error] = std::from_chars(token.data(), end, value);
  if (error != std::errc() || ptr != end) {
    throw ArgumentError("haptic waveform line " + std::to_string(line) + ": \"" + token +
                            "\" is not a whole number",
                        "text");
  }
  return value;
}

}  // namespace

const char* HapticTypeName(HapticType type) {
  switch (type) {
    case HapticType::Selection: return "selection";
    case HapticType::Success: return "success";
    case HapticType::Warning: return "warning";
    case HapticType::Failure: return "failure";
    case HapticType::LightImpact: return "lightImpact";
    case HapticType::MediumImpact: return "mediumImpact";
    case HapticType::HeavyImpact: return "heavyImpact";
    case HapticType::RigidImpact: return "rigidImpact";
    case HapticType::SoftImpact: return "softImpact";
    case HapticType::None: return "none";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "none";
}

// [SECTION] waveform text

VibrationWaveform VibrationWaveform::Parse(const std::string& text) {
  VibrationWaveform waveform;
  bool haveDurations = false, haveStrengths = false;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the number in an error matches the line in the text.
    ++number;
    // Cutting at the hash allows a comment after values: "durations 0 30 # ms" keeps the two
    // numbers. A line left without words is skipped below.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword)) continue;
    std::vector<std::string> tokens;
    for (std::string token; words >> token;) tokens.push_back(token);
    const std::string where = "haptic waveform line " + std::to_string(number) + ": ";
    if (keyword == "durations") {
      // A repeated entry replaces the earlier one instead of adding to it.
      waveform.durations.clear();
      for (const auto& token : tokens) {
        const auto duration = ParseNumber<std::int64_t>(token, number);
        if (duration < 0) throw ArgumentError(where + "a duration cannot be negative", "text");
        waveform.durations.push_back(duration);
      }
      // Set even when no numbers follow. Two empty lists thus make a valid waveform of no steps,
      // for which -1 is the only repeat accepted.
      haveDurations = true;
    } else if (keyword == "strengths") {
      waveform.strengths.clear();
      for (const auto& token : tokens) {
        const int strength = ParseNumber<int>(token, number);
        if (strength < 0 || strength > 255) throw ArgumentError(where + "a strength lies in 0..255", "text");
        waveform.strengths.push_back(strength);
      }
      haveStrengths = true;
    } else if (keyword == "repeat") {
      if (tokens.size() != 1) throw ArgumentError(where + "repeat takes one index", "text");
      // Its range is checked after the loop, because the durations may come on a later line.
      waveform.repeat = ParseNumber<int>(tokens[0], number);
    } else {
      throw ArgumentError(where + "unknown entry \"" + keyword + "\"", "text");
    }
  }
  if (!haveDurations || !haveStrengths) {
    throw ArgumentError("haptic waveform: both \"durations\" and \"strengths\" are needed", "text");
  }
  if (waveform.durations.size() != waveform.strengths.size()) {
    throw ArgumentError("haptic waveform: one strength is needed per duration", "text");
  }
  // The size is cast to int to keep the comparison signed; against an unsigned size, -1 would turn
  // into a huge number and be refused. With three steps, 2 is accepted and 3 throws.
  if (waveform.repeat < -1 || waveform.repeat >= static_cast<int>(waveform.durations.size())) {
    throw ArgumentError("haptic waveform: repeat is -1 or the index of a step", "text");
  }
  return waveform;
}

// [SECTION] the service

void Haptics::SetActive(bool active) {
  // The device is not told, so the switch decides only about requests made from now on.
  State().active = active;
  Trace::Emit("haptic", {{"active", active}});
}

bool Haptics::IsActive() { return State().active; }

void Haptics::Transient(const TransientHaptic& effect) {
  HapticsState& state = State();
  // The runner is traced as present or not, since a pointer's value would differ from run to run.
  TraceHaptic({{"effect", "transient"},
               {"type", HapticTypeName(effect.type)},
               {"fallbackVibrate", effect.fallbackVibrate},
               {"rumble", effect.rumble},
               {"runner", effect.runner != nullptr},
               {"controllerId", effect.controllerId}},
              state.active);
  if (state.active) state.device->Transient(effect);
}

void Haptics::Continuous(const ContinuousHaptic& effect) {
  HapticsState& state = State();
  TraceHaptic({{"effect", "continuous"},
               {"intensity", Tidy(effect.intensity)},
               {"sharpness", Tidy(effect.sharpness)},
               {"duration", Tidy(effect.duration)},
               {"olderDeviceType", HapticTypeName(effect.olderDeviceType)},
               {"runner", effect.runner != nullptr},
               {"rumble", effect.rumble},
               {"controllerId", effect.controllerId},
               {"threaded", effect.threaded},
               {"fullIntensity", effect.fullIntensity}},
              state.active);
  if (state.active) state.device->Continuous(effect);
}

void Haptics::Pattern(const HapticPattern& effect) {
  HapticsState& state = State();
  // Only the length of the AHAP text is traced, while the waveform and rumble steps are written
  // out in full.
  TraceHaptic({{"effect", "pattern"},
               {"ahapSize", effect.ahap.size()},
               {"durations", effect.waveform.durations},
               {"strengths", effect.waveform.strengths},
               {"repeat", effect.waveform.repeat},
               {"rumbleDurations", effect.rumble.durations},
               {"rumbleLow", Tidy(effect.rumble.lowFrequency)},
               {"rumbleHigh", Tidy(effect.rumble.highFrequency)},
               {"rumbleRepeat", effect.rumble.repeat},
               {"olderDeviceType", HapticTypeName(effect.olderDeviceType)},
               {"runner", effect.runner != nullptr},
               {"controllerId", effect.controllerId},
               {"threaded", effect.threaded}},
              state.active);
  if (state.active) state.device->Pattern(effect);
}

void Haptics::Vibrate() {
  // Marked as played without asking the switch, which does not gate this call.
  TraceHaptic({{"effect", "vibrate"}}, true);
  State().device->Vibrate();
}

void Haptics::Install(std::unique_ptr<HapticsDevice> device) {
  // Assigning destroys the old device, so a reference obtained earlier from Device() must not be
  // used after this.
  State().device = device ? std::move(device) : std::make_unique<HeadlessHapticsDevice>();
}

HapticsDevice& Haptics::Device() { return *State().device; }

}  // namespace vials

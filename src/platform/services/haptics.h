#pragma once
// Haptics: short effects felt in the hand. The service (Haptics) gates every effect on one
// active switch, offers each request to the trace ("haptic" lines) and hands what may play to
// a device: headless plays nothing; a desktop backend may rumble a game controller. The plain
// vibrate is the platform's own call and is not gated by the switch.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vials {

class Component;

// Kinds of short effect a phone's haptic engine knows.
enum class HapticType {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  None,
};

// "selection", "mediumImpact", ... (the trace's spelling)
const char* HapticTypeName(HapticType type);

// A vibration waveform: how long each step lasts (milliseconds) and how strong it is (0..255),
// repeating from `repeat` (-1: play once).
struct VibrationWaveform {
  std::vector<std::int64_t> durations;
  std::vector<int> strengths;
  int repeat = -1;

  // Reads the waveform text of assets/haptics/:
  //   # comment
  //   durations 0 30 40 ...
  //   strengths 0 180 0 ...
  //   repeat -1            (optional)
  // Throws ArgumentError naming the line for anything else, for lists of different lengths,
  // a negative duration or a strength outside 0..255.
  static VibrationWaveform Parse(const std::string& text);
};

// A game controller's rumble: steps in milliseconds with low- and high-frequency motor
// strengths 0..1, repeating from `repeat` (-1: once).
struct RumblePattern {
  std::vector<std::int64_t> durations;
  std::vector<float> lowFrequency;
  std::vector<float> highFrequency;
  int repeat = -1;
};

struct TransientHaptic {
  HapticType type = HapticType::Selection;
  bool fallbackVibrate = false;  // plain vibration where the type is not supported
  bool rumble = false;           // a game controller too
  Component* runner = nullptr;   // runs the timed steps where a device needs them; may be none
  int controllerId = -1;
};

struct ContinuousHaptic {
  float intensity = 0.0f;  // 0..1
  float sharpness = 0.0f;  // 0..1
  float duration = 0.0f;   // seconds
  HapticType olderDeviceType = HapticType::None;  // played instead without pattern-capable haptics
  Component* runner = nullptr;
  bool rumble = false;
  int controllerId = -1;
  bool threaded = false;
  bool fullIntensity = true;
};

struct HapticPattern {
  std::string ahap;  // Apple Haptic and Audio Pattern text (JSON)
  VibrationWaveform waveform;
  RumblePattern rumble;
  HapticType olderDeviceType = HapticType::None;
  Component* runner = nullptr;
  int controllerId = -1;
  bool threaded = false;
};

// What actually plays an effect. The service calls it only while haptics are active (Vibrate
// always).
class HapticsDevice {
 public:
  virtual ~HapticsDevice() = default;
  virtual std::string Name() const = 0;
  virtual void Transient(const TransientHaptic& effect) = 0;
  virtual void Continuous(const ContinuousHaptic& effect) = 0;
  virtual void Pattern(const HapticPattern& effect) = 0;
  virtual void Vibrate() = 0;
};

class HeadlessHapticsDevice final : public HapticsDevice {
 public:
  std::string Name() const override { return "headless"; }
  void Transient(const TransientHaptic&) override {}
  void Continuous(const ContinuousHaptic&) override {}
  void Pattern(const HapticPattern&) override {}
  void Vibrate() override {}
};

// The haptics service. Each request is traced with "played" telling whether the switch let it
// through; SetActive is traced as {"active": bool}.
class Haptics {
 public:
  // On at start.
  static void SetActive(bool active);
  static bool IsActive();

  static void Transient(const TransientHaptic& effect);
  static void Continuous(const ContinuousHaptic& effect);
  static void Pattern(const HapticPattern& effect);
  // The platform's plain vibrate; plays whatever the switch says.
  static void Vibrate();

  // Replaces the device (a headless one when null); the switch keeps its state.
  static void Install(std::unique_ptr<HapticsDevice> device);
  static HapticsDevice& Device();
};

}  // namespace vials

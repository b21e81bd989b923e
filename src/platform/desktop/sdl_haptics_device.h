#pragma once
// Haptics on the desktop: the first connected game controller that can rumble stands in for
// the phone's haptic engine, so every request that the service lets through (transient,
// continuous, pattern, the plain vibrate) is played on it as rumble steps of matching strength
// and length. The request's own rumble flag and controller id are the phone's "a controller
// too" options and make no difference here. Without a controller nothing plays.
//
// The frame loop calls Advance once a frame (the steps of a pattern start on time) and
// ControllersChanged when SDL reports a controller plugged in or out. Replace it
// (Haptics::Install(nullptr)) before SDL_Quit: it closes the controller subsystem it opened.

#include <memory>
#include <string>

#include "platform/desktop/rumble_sequencer.h"
#include "platform/services/haptics.h"

struct _SDL_GameController;

namespace vials {

class SdlHapticsDevice final : public HapticsDevice {
 public:
  SdlHapticsDevice();
  ~SdlHapticsDevice() override;
  SdlHapticsDevice(const SdlHapticsDevice&) = delete;
  SdlHapticsDevice& operator=(const SdlHapticsDevice&) = delete;

  // The installed haptics device when it is this kind, else none.
  static SdlHapticsDevice* Installed();

  std::string Name() const override { return "sdl"; }
  void Transient(const TransientHaptic& effect) override;
  void Continuous(const ContinuousHaptic& effect) override;
  void Pattern(const HapticPattern& effect) override;
  void Vibrate() override;

  void Advance(double seconds) { m_sequencer.Advance(seconds); }
  // Keeps the open controller while it is there, else opens the first one that rumbles.
  void ControllersChanged();
  bool HasController() const { return m_controller != nullptr; }
  // the open controller's name, for the log
  std::string ControllerName() const;

 private:
  void Rumble(float lowFrequency, float highFrequency, int milliseconds);
  void Close();

  bool m_subsystem = false;  // the controller subsystem opened
  _SDL_GameController* m_controller = nullptr;
  RumbleSequencer m_sequencer;
};

}  // namespace vials

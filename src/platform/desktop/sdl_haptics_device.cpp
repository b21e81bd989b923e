/*
 * Turns haptic requests into rumble on one open game controller. Each request becomes steps for
 * m_sequencer, which calls back into Rumble when a step is due, at once for the first and from
 * Advance for later ones. ControllersChanged picks the controller, and while none is open Rumble
 * drops the calls, though the sequencer still keeps time.
 */
#include "platform/desktop/sdl_haptics_device.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/base/log.h"

namespace vials {

// The callback holds this object's address, so the device must stay where it was built.
SdlHapticsDevice::SdlHapticsDevice()
    : m_sequencer([this](float low, float high, int milliseconds) { Rumble(low, high, milliseconds); }) {
  m_subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // With m_subsystem false, ControllersChanged does nothing and the destructor skips the matching
  // quit.
  if (!m_subsystem) {
    Log::Info(std::string("no game controllers (") + SDL_GetError() + "); haptics play nothing");
    return;
  }
  ControllersChanged();
}

SdlHapticsDevice::~SdlHapticsDevice() {
  // The controller has to be closed while its subsystem is still running.
  Close();
  if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlHapticsDevice* SdlHapticsDevice::Installed() { return dynamic_cast<SdlHapticsDevice*>(&Haptics::Device()); }

void SdlHapticsDevice::Transient(const TransientHaptic& effect) { m_sequencer.Play(RumbleSequencer::ForTransient(effect.type)); }

void SdlHapticsDevice::Continuous(const ContinuousHaptic& effect) {
  m_sequencer.Play(RumbleSequencer::ForContinuous(effect));
}

void SdlHapticsDevice::Pattern(const HapticPattern& effect) { m_sequencer.Play(RumbleSequencer::ForPattern(effect)); }

void SdlHapticsDevice::Vibrate() { m_sequencer.Play({RumbleSequencer::VIBRATE}); }

void SdlHapticsDevice::ControllersChanged() {
  if (!m_subsystem) return;
  // An attached controller is kept even if another was plugged in, so effects do not jump between
  // pads.
  if (m_controller != nullptr && SDL_GameControllerGetAttached(m_controller)) return;
  Close();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* controller = SDL_GameControllerOpen(i);
    if (controller == nullptr) continue;
    if (SDL_GameControllerHasRumble(controller)) {
      m_controller = controller;
      Log::Info("haptics play on the game controller \"" + ControllerName() + "\"");
      return;
    }
    // Opening is the way to ask about rumble, so one without it is closed again before the next is
    // tried.
    SDL_GameControllerClose(controller);
  }
}

std::string SdlHapticsDevice::ControllerName() const {
  if (m_controller == nullptr) return {};
  const char* name = SDL_GameControllerName(m_controller);
  return name != nullptr ? name : "game controller";
}

void SdlHapticsDevice::Rumble(float lowFrequency, float highFrequency, int milliseconds) {
  if (m_controller == nullptr) return;
  // Maps 0..1 to SDL's 16-bit range: 0.5 gives 32768 and 1 gives 65535.
  auto motor = [](float strength) { return static_cast<Uint16>(std::lround(std::clamp(strength, 0.0F, 1.0F) * 0xFFFF)); };
  SDL_GameControllerRumble(m_controller, motor(lowFrequency), motor(highFrequency),
                           static_cast<Uint32>(std::max(0, milliseconds)));
}

void SdlHapticsDevice::Close() {
  if (m_controller == nullptr) return;
  // Zero strengths end a rumble still running, before the handle is given up.
  SDL_GameControllerRumble(m_controller, 0, 0, 0);
  SDL_GameControllerClose(m_controller);
  m_controller = nullptr;
}

}  // namespace vials

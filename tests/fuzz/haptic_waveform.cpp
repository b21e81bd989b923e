// The haptic waveform reader on any text: a waveform or an ArgumentError. A waveform it accepts
// plays on a game controller as motor strengths within 0..1 for no negative time, and ends.

#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/base/errors.h"
#include "platform/desktop/rumble_sequencer.h"
#include "platform/services/haptics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return vials::fuzz::RunLoader<vials::ArgumentError>(data, size, [](const std::string& text) {
    vials::HapticPattern pattern;
    pattern.waveform = vials::VibrationWaveform::Parse(text);
    vials::RumbleSequencer sequencer([](float low, float high, int milliseconds) {
      if (!(low >= 0.0F && low <= 1.0F && high >= 0.0F && high <= 1.0F) || milliseconds < 0) std::abort();
    });
    sequencer.Play(vials::RumbleSequencer::ForPattern(pattern));
    // 60 frames a second for longer than the longest pattern
    for (int frame = 0; frame < 600 && sequencer.IsPlaying(); ++frame) sequencer.Advance(1.0 / 60.0);
    if (sequencer.IsPlaying()) std::abort();
  });
}

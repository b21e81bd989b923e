/*
 * Plays voices on mixer channels of the same index, from clips converted once to the output's
 * format. StartVoice clears the channel, converts or looks up the clip, and points a chunk into
 * the converted bytes at the requested offset. A loop started mid-clip plays only its tail at
 * first, and Tick later restarts it from the beginning. Chunks borrow memory held by m_converted,
 * so a channel is halted before its chunk is freed, and the cache outlives both.
 */
#include "platform/desktop/sdl_audio_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

namespace vials {

namespace {

// A stop mid-sound fades out this long, and every start fades in this long: a clip started in
// the middle (or a loop whose first sample is not silent) opens without a click.
constexpr int STOP_FADE_MS = 8;
constexpr int START_FADE_MS = 4;

}  // namespace

std::unique_ptr<AudioDevice> SdlAudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "vials: no audio output (%s); the game plays silently\n", SDL_GetError());
    return std::make_unique<HeadlessAudioDevice>();
  }
  // The mixer may open with another rate, format or channel count than asked for here, so the
  // actual values are read back below and used for every conversion.
  if (Mix_OpenAudioDevice(44100, AUDIO_F32SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE) != 0) {
    std::fprintf(stderr, "vials: no audio output (%s); the game plays silently\n", Mix_GetError());
    // No SdlAudioDevice will exist to balance the init above, so it is undone here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<HeadlessAudioDevice>();
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  // The constructor is private, which rules out make_unique.
  return std::unique_ptr<AudioDevice>(new SdlAudioDevice(frequency, format, channels));
}

SdlAudioDevice::SdlAudioDevice(int frequency, unsigned format, int channels)
    : m_frequency(frequency),
      m_format(format),
      m_channels(channels),
      m_frameBytes(static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels) {
  // Drops the mixer's default channels; Use adds them back as voices need them, so the mixer's
  // count matches m_mixerChannels.
  Mix_AllocateChannels(0);
}

SdlAudioDevice::~SdlAudioDevice() {
  // The order matters: channels stop reading before their chunks go, and chunks go before the
  // mixer closes. The converted bytes are members, so they are released after this body.
  Mix_HaltChannel(-1);
  for (Channel& channel : m_mixerChannels) {
    if (channel.chunk != nullptr) Mix_FreeChunk(channel.chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the cached conversion, made on first use. A clip that fails to convert is cached with no
// bytes, so it is reported once and StartVoice then finds nothing to play. Map entries do not move
// when others are added, which lets channels keep pointers to them.
const SdlAudioDevice::Converted& SdlAudioDevice::Convert(const AudioClipPtr& clip) {
  auto found = m_converted.find(clip.get());
  if (found != m_converted.end()) return found->second;

  Converted converted{clip, {}};
  const std::size_t sourceBytes = clip->Samples().size() * sizeof(float);
  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->Channels()), clip->SampleRate(),
                                       static_cast<SDL_AudioFormat>(m_format), static_cast<Uint8>(m_channels), m_frequency);
  if (needed < 0) {
    std::fprintf(stderr, "vials: clip \"%s\" cannot be converted for the output (%s); it stays silent\n",
                 clip->Name().c_str(), SDL_GetError());
  } else if (sourceBytes > 0) {
    // SDL converts in place and may need len_mult times the source size while it works, so the
    // buffer is made that large first and cut to the real length afterwards.
    converted.bytes.resize(sourceBytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(converted.bytes.data(), clip->Samples().data(), sourceBytes);
    std::size_t length = sourceBytes;
    if (needed == 1) {
      cvt.buf = converted.bytes.data();
      cvt.len = static_cast<int>(sourceBytes);
      if (SDL_ConvertAudio(&cvt) == 0) {
        length = static_cast<std::size_t>(cvt.len_cvt);
      } else {
        std::fprintf(stderr, "vials: clip \"%s\" cannot be converted for the output (%s); it stays silent\n",
                     clip->Name().c_str(), SDL_GetError());
        length = 0;
      }
    }
    // Cuts any partial frame at the end. With 32-bit stereo output a frame is 8 bytes, so 1003
    // bytes become 1000.
    converted.bytes.resize(length - length % static_cast<std::size_t>(m_frameBytes));
  }
  return m_converted.emplace(clip.get(), std::move(converted)).first->second;
}

// Growing the vector can move its entries, so a Channel reference taken before this call may no
// longer be valid after it.
SdlAudioDevice::Channel& SdlAudioDevice::Use(int voice) {
  if (static_cast<std::size_t>(voice) >= m_mixerChannels.size()) {
    m_mixerChannels.resize(static_cast<std::size_t>(voice) + 1);
    Mix_AllocateChannels(static_cast<int>(m_mixerChannels.size()));
  }
  return m_mixerChannels[static_cast<std::size_t>(voice)];
}

// Stops the channel before freeing its chunk, then resets the entry, which also cancels a pending
// loop restart. Freeing the chunk leaves the converted bytes alone, since a raw quick-loaded chunk
// does not own them.
void SdlAudioDevice::Halt(int voice) {
  if (static_cast<std::size_t>(voice) >= m_mixerChannels.size()) return;
  Channel& channel = m_mixerChannels[static_cast<std::size_t>(voice)];
  Mix_HaltChannel(voice);
  if (channel.chunk != nullptr) Mix_FreeChunk(channel.chunk);
  channel = Channel{};
}

void SdlAudioDevice::StartVoice(int voice, const AudioClipPtr& clip, double offsetSeconds, bool loop, float volume) {
  Use(voice);
  Halt(voice);
  if (!clip) return;
  const Converted& sound = Convert(clip);
  const auto frame = static_cast<std::size_t>(m_frameBytes);
  const std::size_t frames = sound.bytes.size() / frame;
  // At 44100 Hz an offset of 0.5 s starts at frame 22050. An offset at or past the end is held to
  // the frame count and starts nothing.
  const std::size_t from = std::min(frames, static_cast<std::size_t>(std::floor(offsetSeconds * m_frequency)));
  if (from >= frames) return;

  Channel& channel = m_mixerChannels[static_cast<std::size_t>(voice)];
  // the mixer reads the converted bytes in place; the chunk only points into them
  channel.chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(sound.bytes.data() + from * frame),
                                    static_cast<Uint32>((frames - from) * frame));
  if (channel.chunk == nullptr) return;
  channel.sound = &sound;
  // The mixer repeats a whole chunk, and this one lacks the clip's opening. So the tail plays once
  // and Tick takes over; only a start at frame 0 loops in the mixer directly.
  channel.loopFromStart = loop && from > 0;
  // Set before the fade-in, which rises to the channel's current volume. A volume of 0.5 becomes
  // 64 of the mixer's 128.
  Mix_Volume(voice, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  Mix_FadeInChannel(voice, channel.chunk, loop && from == 0 ? -1 : 0, START_FADE_MS);
  if (IsPaused()) Mix_Pause(voice);
}

void SdlAudioDevice::StopVoice(int voice) {
  if (static_cast<std::size_t>(voice) >= m_mixerChannels.size()) return;
  Channel& channel = m_mixerChannels[static_cast<std::size_t>(voice)];
  // Cleared first, or Tick would take the end of the fade for the end of a tail and start the loop
  // again.
  channel.loopFromStart = false;
  // A paused channel is not mixed, so a fade-out would not progress until it resumed; it is cut at
  // once instead.
  if (IsPaused() || Mix_Paused(voice)) {
    Halt(voice);
  } else if (Mix_Playing(voice)) {
    Mix_FadeOutChannel(voice, STOP_FADE_MS);  // the chunk is freed when the voice starts again
  }
}

void SdlAudioDevice::SetVoiceVolume(int voice, float volume) {
  if (static_cast<std::size_t>(voice) < m_mixerChannels.size()) {
    Mix_Volume(voice, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  }
}

void SdlAudioDevice::SetOutputPaused(bool paused) {
  if (m_mixerChannels.empty()) return;
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

void SdlAudioDevice::ReleaseVoice(int voice) { Halt(voice); }

void SdlAudioDevice::Tick() {
  for (std::size_t i = 0; i < m_mixerChannels.size(); ++i) {
    Channel& channel = m_mixerChannels[i];
    const int voice = static_cast<int>(i);
    // Mix_Playing counts paused channels too, so a paused tail is not mistaken for a finished one.
    if (!channel.loopFromStart || Mix_Playing(voice)) continue;
    // the tail of a loop started mid-clip has run out: go on with the whole clip, looping
    const Converted* sound = channel.sound;
    // Passing -1 reads the volume without changing it. Both this and the sound pointer are taken
    // before Halt resets the entry.
    const int volume = Mix_Volume(voice, -1);
    Halt(voice);
    channel.chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(sound->bytes.data()), static_cast<Uint32>(sound->bytes.size()));
    if (channel.chunk == nullptr) continue;
    channel.sound = sound;
    Mix_Volume(voice, volume);
    Mix_FadeInChannel(voice, channel.chunk, -1, START_FADE_MS);
    if (IsPaused()) Mix_Pause(voice);
  }
}

int SdlAudioDevice::PlayingChannels() const { return m_mixerChannels.empty() ? 0 : Mix_Playing(-1); }

int SdlAudioDevice::PausedChannels() const { return m_mixerChannels.empty() ? 0 : Mix_Paused(-1); }

}  // namespace vials

// Index
//   [SECTION] building blocks   notes, glides, noise, filters, clip finishing
//   [SECTION] effects           selection, filled tube, fireworks, pouring
//   [SECTION] music             a small score format and the two pieces
//   [SECTION] SoundBank

#include "audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/base/random.h"

namespace vials {

namespace {

// [SECTION] building blocks

constexpr double RATE = SoundBank::SAMPLE_RATE;
constexpr double PI = 3.14159265358979323846;

using Buffer = std::vector<double>;

std::size_t ToSamples(double seconds) { return static_cast<std::size_t>(std::max(0.0, std::round(seconds * RATE))); }

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// A linear attack and a raised-cosine release at the end of the note: no clicks at either end.
struct Envelope {
  double attack = 0.003;
  double release = 0.03;
};

// Gain of the envelope edges at sample i of count.
double EdgeGain(std::size_t i, std::size_t count, std::size_t attack, std::size_t release) {
  double gain = 1.0;
  if (i < attack) gain *= static_cast<double>(i) / static_cast<double>(attack);
  if (i + release >= count) {
    const double x = static_cast<double>(count - i) / static_cast<double>(release);
    gain *= 0.5 - 0.5 * std::cos(PI * x);
  }
  return gain;
}

// One partial of a tone: frequency ratio, amplitude, decay time constant in seconds (0 holds).
struct Partial {
  double ratio;
  double amp;
  double tau;
};

struct Instrument {
  std::vector<Partial> partials;
  Envelope envelope;
  double ring;  // seconds a note sounds past its written end
};

// Adds P damped sines, each made by a two-pole resonator (y[n] = a1 y[n-1] - a2 y[n-2]): no sin
// per sample, and with P fixed the P recurrences sit in registers and run side by side.
// `edges` holds the envelope's gains for the first `attack` samples and from `bodyEnd` on.
template <int P>
void Resonate(double* target, std::size_t count, std::size_t attack, std::size_t bodyEnd, const double* edges,
              const double (&a1)[8], const double (&a2)[8], double (&y1)[8], double (&y2)[8]) {
  double r1[P], r2[P], s1[P], s2[P];
#pragma GCC unroll 8
  for (int p = 0; p < P; ++p) r1[p] = a1[p], r2[p] = a2[p], s1[p] = y1[p], s2[p] = y2[p];
  auto next = [&] {
    double sum = 0.0;
#pragma GCC unroll 8
    for (int p = 0; p < P; ++p) {
      const double y = r1[p] * s1[p] - r2[p] * s2[p];
      s2[p] = s1[p];
      s1[p] = y;
      sum += y;
    }
    return sum;
  };
  std::size_t i = 0;
  for (; i < attack; ++i) target[i] += next() * edges[i];
  for (; i < bodyEnd; ++i) target[i] += next();
  for (; i < count; ++i) target[i] += next() * edges[attack + i - bodyEnd];
}

// A tone of fixed pitch: up to eight partials, each a sine decaying at its own rate, under an
// envelope with a linear attack and a raised-cosine release. Cheap enough that half a minute of
// music takes milliseconds.
void AddNote(Buffer& out, double start, double length, double hz, double amp, const std::vector<Partial>& partials,
             Envelope envelope = {}) {
  const std::size_t first = ToSamples(start);
  if (first >= out.size()) return;
  const std::size_t count = std::min(ToSamples(length), out.size() - first);
  if (count == 0) return;
  const std::size_t release = std::clamp<std::size_t>(ToSamples(envelope.release), 1, count);
  const std::size_t attack = std::clamp<std::size_t>(ToSamples(envelope.attack), 1, count - release + 1);
  const std::size_t bodyEnd = std::max(attack, count - release);
  std::vector<double> edges(attack + (count - bodyEnd));  // gains of the attack, then of the release
  for (std::size_t i = 0; i < attack; ++i) edges[i] = EdgeGain(i, count, attack, release);
  {
    // the release's 0.5 - 0.5 cos(pi x), x falling by 1 / release a sample, by turning (c, s)
    const double delta = PI / static_cast<double>(release);
    const double theta = PI * static_cast<double>(count - bodyEnd) / static_cast<double>(release);
    const double cd = std::cos(delta), sd = std::sin(delta);
    double c = std::cos(theta), sn = std::sin(theta);
    for (std::size_t i = bodyEnd; i < count; ++i) {
      edges[attack + i - bodyEnd] = 0.5 - 0.5 * c;
      const double next = c * cd + sn * sd;
      sn = sn * cd - c * sd;
      c = next;
    }
  }

  // s[n] = A r^n sin(w n), started from its values at n = -1 and n = -2
  double a1[8], a2[8], y1[8], y2[8];
  int used = 0;
  for (const Partial& partial : partials) {
    const double w = 2.0 * PI * hz * partial.ratio / RATE;
    if (w >= 2.0 * PI * 0.45 || used == 8) continue;  // above what the rate can carry
    const double r = partial.tau > 0.0 ? std::exp(-1.0 / (partial.tau * RATE)) : 1.0;
    const double a = amp * partial.amp;
    a1[used] = 2.0 * r * std::cos(w);
    a2[used] = r * r;
    y1[used] = -a * std::sin(w) / r;
    y2[used] = -a * std::sin(2.0 * w) / (r * r);
    ++used;
  }
  double* const target = out.data() + first;
  switch (used) {
    case 0: break;
    case 1: Resonate<1>(target, count, attack, bodyEnd, edges.data(), a1, a2, y1, y2); break;
    case 2: Resonate<2>(target, count, attack, bodyEnd, edges.data(), a1, a2, y1, y2); break;
    case 3: Resonate<3>(target, count, attack, bodyEnd, edges.data(), a1, a2, y1, y2); break;
    case 4: Resonate<4>(target, count, attack, bodyEnd, edges.data(), a1, a2, y1, y2); break;
    case 5: Resonate<5>(target, count, attack, bodyEnd, edges.data(), a1, a2, y1, y2); break;
    case 6: Resonate<6>(target, count, attack, bodyEnd, edges.data(), a1, a2, y1, y2); break;
    case 7: Resonate<7>(target, count, attack, bodyEnd, edges.data(), a1, a2, y1, y2); break;
    default: Resonate<8>(target, count, attack, bodyEnd, edges.data(), a1, a2, y1, y2); break;
  }
}

void Play(Buffer& out, const Instrument& instrument, double start, double length, double midi, double amp) {
  AddNote(out, start, length + instrument.ring, MidiToHz(midi), amp, instrument.partials, instrument.envelope);
}

// A tone sweeping exponentially from hz0 to hz1: blips and bubbles. `second` adds the octave.
void AddGlide(Buffer& out, double start, double length, double hz0, double hz1, double amp, double tau,
              Envelope envelope = {}, double second = 0.0) {
  const std::size_t first = ToSamples(start);
  if (first >= out.size()) return;
  const std::size_t count = std::min(ToSamples(length), out.size() - first);
  if (count == 0) return;
  const std::size_t attack = std::max<std::size_t>(1, ToSamples(envelope.attack));
  const std::size_t release = std::clamp<std::size_t>(ToSamples(envelope.release), 1, count);
  const double step = tau > 0.0 ? std::exp(-1.0 / (tau * RATE)) : 1.0;
  const double sweep = std::pow(hz1 / hz0, 1.0 / static_cast<double>(count));
  double phase = 0.0, decay = amp, w = 2.0 * PI * hz0 / RATE;
  for (std::size_t i = 0; i < count; ++i) {
    const double tone = std::sin(phase) + second * std::sin(2.0 * phase);
    out[first + i] += decay * EdgeGain(i, count, attack, release) * tone;
    phase += w;
    w *= sweep;
    decay *= step;
  }
}

double White(RandomStream& random) { return random.Value() * 2.0 - 1.0; }

struct LowPass {
  explicit LowPass(double hz) : a(1.0 - std::exp(-2.0 * PI * hz / RATE)) {}
  double operator()(double x) { return y += a * (x - y); }
  double a;
  double y = 0.0;
};

// Band-pass with 0 dB at the centre (the usual biquad form).
struct BandPass {
  BandPass(double hz, double q) {
    const double w = 2.0 * PI * hz / RATE, alpha = std::sin(w) / (2.0 * q), a0 = 1.0 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0 * std::cos(w) / a0;
    a2 = (1.0 - alpha) / a0;
  }
  double operator()(double x) {
    const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
  double b0, b2, a1, a2;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

// A short grain of band-passed noise under a Hann window: one crackle.
void AddGrain(Buffer& out, double start, double length, double hz, double amp, RandomStream& random) {
  const std::size_t first = ToSamples(start);
  const std::size_t count = ToSamples(length);
  BandPass band(hz, 2.0);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double window = 0.5 - 0.5 * std::cos(2.0 * PI * static_cast<double>(i) / static_cast<double>(count));
    out[first + i] += amp * window * band(White(random)) * 3.0;
  }
}

// Keeps the signal centred on zero: a gentle high-pass (about 20 Hz) and the mean removed.
void RemoveDc(Buffer& samples) {
  LowPass drift(20.0);
  for (double& x : samples) x -= drift(x);
  double mean = 0.0;
  for (double x : samples) mean += x;
  mean /= static_cast<double>(std::max<std::size_t>(1, samples.size()));
  for (double& x : samples) x -= mean;
}

// Raised-cosine fades so that a clip starts and ends exactly at silence.
void FadeEdges(Buffer& samples, double fadeIn, double fadeOut) {
  const std::size_t in = std::min(samples.size(), ToSamples(fadeIn));
  const std::size_t out = std::min(samples.size(), ToSamples(fadeOut));
  for (std::size_t i = 0; i < in; ++i) samples[i] *= 0.5 - 0.5 * std::cos(PI * static_cast<double>(i) / static_cast<double>(in));
  for (std::size_t i = 0; i < out; ++i) {
    samples[samples.size() - 1 - i] *= 0.5 - 0.5 * std::cos(PI * static_cast<double>(i) / static_cast<double>(out));
  }
}

double Peak(const Buffer& samples) {
  double peak = 0.0;
  for (double x : samples) peak = std::max(peak, std::abs(x));
  return peak;
}

AudioClipPtr MakeClip(const std::string& name, const Buffer& samples, double gain) {
  std::vector<float> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [gain](double x) { return static_cast<float>(x * gain); });
  return std::make_shared<const AudioClip>(name, SoundBank::SAMPLE_RATE, 1, std::move(pcm));
}

// Centred, faded at both ends and scaled to `peak`.
AudioClipPtr Finish(const std::string& name, Buffer samples, double peak, double fadeIn = 0.002, double fadeOut = 0.01) {
  RemoveDc(samples);
  FadeEdges(samples, fadeIn, fadeOut);
  const double level = Peak(samples);
  return MakeClip(name, samples, level > 0.0 ? peak / level : 1.0);
}

// Folds the last `overlap` seconds onto the start with an equal-power crossfade, so that the
// clip's end runs on into its start without a seam.
Buffer MakeLoop(const Buffer& raw, double overlap) {
  const std::size_t fold = ToSamples(overlap);
  const std::size_t length = raw.size() - fold;
  Buffer loop(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(length));
  for (std::size_t i = 0; i < fold; ++i) {
    const double t = (static_cast<double>(i) + 0.5) / static_cast<double>(fold) * PI / 2.0;
    loop[i] = raw[i] * std::sin(t) + raw[length + i] * std::cos(t);
  }
  // Begin at the quietest zero crossing: a voice started from the top of the loop then opens
  // without a click, and the rotation keeps the seam closed.
  std::size_t best = 0;
  double quietest = INFINITY;
  for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
    if ((loop[i] <= 0.0) == (loop[i + 1] <= 0.0)) continue;  // no crossing here
    const double loudness = std::abs(loop[i]) + std::abs(loop[i + 1] - loop[i]);
    if (loudness < quietest) quietest = loudness, best = i;
  }
  std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(best), loop.end());
  return loop;
}

// [SECTION] effects

// A bright glassy blip rising a fifth; the unselect falls back down.
Buffer SelectTube(bool up) {
  Buffer out(ToSamples(up ? 0.15 : 0.13));
  const double low = MidiToHz(81), high = MidiToHz(88);  // A5 -> E6
  const double length = static_cast<double>(out.size()) / RATE;
  AddGlide(out, 0.0, length, up ? low : high, up ? high : low, up ? 1.0 : 0.8, 0.045, {0.002, 0.03}, 0.2);
  if (up) AddNote(out, 0.0, 0.08, MidiToHz(100), 0.22, {{1.0, 1.0, 0.02}}, {0.001, 0.02});  // the glass tick
  return out;
}

// A bell arpeggio up the major chord, with a few faint sparkles.
Buffer FilledTube() {
  Buffer out(ToSamples(1.1));
  static const std::vector<Partial> BELL{{1.0, 1.0, 0.45}, {2.0, 0.35, 0.25}, {3.01, 0.15, 0.14}, {4.2, 0.08, 0.08}};
  const double notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i) {
    const double start = 0.07 * i;
    AddNote(out, start, 1.1 - start, MidiToHz(notes[i]), i == 3 ? 0.8 : 0.6, BELL, {0.002, 0.3});
  }
  RandomStream random(7);
  for (int i = 0; i < 6; ++i) {
    const double start = 0.2 + 0.07 * i + 0.03 * random.Value();
    AddNote(out, start, 0.12, MidiToHz(100 + random.Below(8)), 0.05, {{1.0, 1.0, 0.03}}, {0.001, 0.03});
  }
  return out;
}

// Three party poppers: a low thump, a puff of noise, then a tail of crackles thinning out.
Buffer Fireworks() {
  Buffer out(ToSamples(2.0));
  RandomStream random(11);
  const double bursts[][2] = {{0.0, 1.0}, {0.45, 0.8}, {0.95, 0.9}};
  for (const auto& [time, strength] : bursts) {
    AddGlide(out, time, 0.25, 180.0, 55.0, 0.45 * strength, 0.07, {0.002, 0.05});
    LowPass puff(1200.0), softer(1800.0);
    const std::size_t first = ToSamples(time), count = ToSamples(0.5);
    double decay = 0.9 * strength;
    const double step = std::exp(-1.0 / (0.1 * RATE));
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
      out[first + i] += decay * EdgeGain(i, count, ToSamples(0.003), ToSamples(0.1)) * softer(puff(White(random))) * 3.0;
      decay *= step;
    }
    for (int i = 0; i < 45; ++i) {
      // crackles bunch up early and spread out later
      const double after = 0.08 + 0.9 * std::pow(random.Value(), 1.8);
      const double fade = 1.0 - after / 1.1;
      AddGrain(out, time + after, 0.003 + 0.004 * random.Value(), 1500.0 + 3500.0 * random.Value(),
               strength * fade * (0.12 + 0.25 * random.Value()), random);
    }
  }
  return out;
}

// A bubble: a short tone whose pitch rises as it shrinks.
void AddBubble(Buffer& out, double start, double hz, double amp, RandomStream& random) {
  const double length = 0.04 + 0.04 * random.Value();
  AddGlide(out, start, length, hz, hz * 1.9, amp, length * 0.45, {0.002, 0.015});
}

// The stream's body: band-passed noise whose level follows `level(t)`.
template <typename Level>
void AddStream(Buffer& out, RandomStream& random, Level level) {
  BandPass body(650.0, 0.8);
  LowPass soft(2500.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] += level(static_cast<double>(i) / RATE) * soft(body(White(random))) * 1.4;
  }
}

// The three pouring clips share one gain so that start, loop and end meet at the same level.
struct Pouring {
  Buffer start, process, end;
};

constexpr double STREAM_LEVEL = 0.4;
constexpr double PROCESS_LENGTH = 1.2;  // the loop
constexpr double PROCESS_FOLD = 0.1;

Pouring MakePouring() {
  Pouring pouring;
  RandomStream random(23);

  pouring.start.resize(ToSamples(0.4));
  AddStream(pouring.start, random, [](double t) { return STREAM_LEVEL * std::min(1.0, t / 0.25); });
  const double startBubbles[][2] = {{0.06, 360.0}, {0.17, 500.0}, {0.29, 430.0}};
  for (const auto& [time, hz] : startBubbles) AddBubble(pouring.start, time, hz, 0.45, random);

  Buffer process(ToSamples(PROCESS_LENGTH + PROCESS_FOLD));
  // 2.5 Hz sway: a whole number of cycles in the loop, so the fold meets it in phase
  AddStream(process, random, [](double t) { return STREAM_LEVEL * (1.0 + 0.15 * std::sin(2.0 * PI * 2.5 * t)); });
  for (int i = 0; i < 9; ++i) {
    AddBubble(process, (PROCESS_LENGTH - 0.1) * (i + random.Value()) / 9.0, 300.0 + 350.0 * random.Value(),
              0.25 + 0.3 * random.Value(), random);
  }
  RemoveDc(process);
  pouring.process = MakeLoop(process, PROCESS_FOLD);

  pouring.end.resize(ToSamples(0.35));
  AddStream(pouring.end, random, [](double t) { return STREAM_LEVEL * std::exp(-t / 0.06); });
  AddBubble(pouring.end, 0.02, 260.0, 0.7, random);
  AddBubble(pouring.end, 0.18, 700.0, 0.3, random);
  return pouring;
}

// [SECTION] music
//
// A bar of a part is written as "pitch:beats" words, pitch a MIDI note number or r for a rest,
// the beats adding up to the bar. Chords are names (C, Am, F#m); their tones are placed in the
// register each part asks for.

struct Note {
  double beat;  // from the start of the piece
  double beats;
  int midi;
};

std::vector<Note> ParseBars(const std::vector<std::string>& bars, int beatsPerBar) {
  std::vector<Note> notes;
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    double beat = static_cast<double>(bar) * beatsPerBar;
    std::istringstream words(bars[bar]);
    for (std::string word; words >> word;) {
      const auto colon = word.find(':');
      const double beats = std::stod(word.substr(colon + 1));
      if (word[0] != 'r') notes.push_back({beat, beats, std::stoi(word.substr(0, colon))});
      beat += beats;
    }
  }
  return notes;
}

struct Chord {
  int root;  // pitch class, C = 0
  bool minor;
  std::vector<int> PitchClasses() const { return {root, (root + (minor ? 3 : 4)) % 12, (root + 7) % 12}; }
};

Chord ParseChord(const std::string& name) {
  static const int CLASSES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int root = CLASSES[name[0] - 'A'];
  std::size_t next = 1;
  if (next < name.size() && name[next] == '#') root = (root + 1) % 12, ++next;
  if (next < name.size() && name[next] == 'b') root = (root + 11) % 12, ++next;
  return {root, next < name.size() && name[next] == 'm'};
}

// The note of pitch class `pc` in the octave starting at `low`.
int InRegister(int pc, int low) { return low + ((pc - low % 12) % 12 + 12) % 12; }

// Feedback echo on the lead, darkened a little on every repeat. Keeps only one delay's worth of
// the dry and echoed signal.
void AddEcho(Buffer& bus, double delay, double feedback, double mix) {
  const std::size_t lag = std::max<std::size_t>(1, ToSamples(delay));
  Buffer dry(lag, 0.0), echo(lag, 0.0);
  LowPass dark(3000.0);
  for (std::size_t i = 0, slot = 0; i < bus.size(); ++i, slot = slot + 1 == lag ? 0 : slot + 1) {
    const double wet = dark(dry[slot] + feedback * echo[slot]);  // what went in one delay ago
    dry[slot] = bus[i];
    echo[slot] = wet;
    bus[i] += mix * wet;
  }
}

const Instrument MARIMBA{{{1.0, 1.0, 0.45}, {2.0, 0.06, 0.2}, {3.93, 0.2, 0.07}, {9.2, 0.05, 0.025}}, {0.002, 0.04}, 0.25};
const Instrument MARIMBA_LOW{{{1.0, 1.0, 0.7}, {2.0, 0.25, 0.3}, {3.93, 0.05, 0.05}}, {0.003, 0.05}, 0.2};
const Instrument CHIP_LEAD{{{1.0, 1.0, 1.2}, {3.0, 0.28, 0.6}, {5.0, 0.12, 0.4}, {7.0, 0.06, 0.3}}, {0.006, 0.04}, 0.05};
const Instrument PLUCK{{{1.0, 1.0, 0.12}, {2.0, 0.3, 0.06}, {3.0, 0.12, 0.04}}, {0.002, 0.02}, 0.05};
const Instrument PAD{{{1.0, 1.0, 2.5}, {2.0, 0.18, 1.5}, {3.0, 0.05, 1.0}}, {0.12, 0.25}, 0.0};

struct Piece {
  const char* name;
  double bpm;
  std::vector<std::string> chords;  // one a bar
  std::vector<std::string> melody;  // one string a bar
};

// A sunny marimba tune in C major: melody over off-beat chords and a walking low marimba.
Buffer Meadow(const Piece& piece) {
  const double beat = 60.0 / piece.bpm;
  const std::size_t bars = piece.chords.size();
  Buffer out(ToSamples(beat * 4 * static_cast<double>(bars)));
  for (const Note& note : ParseBars(piece.melody, 4)) Play(out, MARIMBA, note.beat * beat, note.beats * beat, note.midi, 0.5);
  AddEcho(out, beat * 0.75, 0.3, 0.25);  // the lead only: the band joins after
  for (std::size_t bar = 0; bar < bars; ++bar) {
    const bool last = bar + 1 == bars;  // the last bar thins out and lets the sound die away
    const double t = static_cast<double>(bar) * 4 * beat;
    const Chord chord = ParseChord(piece.chords[bar]);
    const int root = InRegister(chord.root, 40), fifth = InRegister((chord.root + 7) % 12, 43);
    Play(out, MARIMBA_LOW, t, 2 * beat, root, 0.4);
    if (!last) {
      Play(out, MARIMBA_LOW, t + 2 * beat, beat, fifth, 0.3);
      Play(out, MARIMBA_LOW, t + 3 * beat, beat, root + 12, 0.25);
    }
    for (double offbeat : {0.5, 1.5, 2.5, 3.5}) {
      if (last && offbeat > 1.0) break;
      for (int pc : chord.PitchClasses()) Play(out, MARIMBA, t + offbeat * beat, 0.45 * beat, InRegister(pc, 55), 0.13);
    }
  }
  return out;
}

// A gentle chiptune in A minor: a soft square-ish lead, sixteenth arpeggios, a pulsing bass and
// a quiet pad under it all.
Buffer Lanterns(const Piece& piece) {
  const double beat = 60.0 / piece.bpm;
  const std::size_t bars = piece.chords.size();
  Buffer out(ToSamples(beat * 4 * static_cast<double>(bars)));
  for (const Note& note : ParseBars(piece.melody, 4)) {
    Play(out, CHIP_LEAD, note.beat * beat, note.beats * beat * 0.92, note.midi, 0.32);
  }
  AddEcho(out, beat * 0.75, 0.3, 0.3);
  for (std::size_t bar = 0; bar < bars; ++bar) {
    const bool last = bar + 1 == bars;
    const double t = static_cast<double>(bar) * 4 * beat;
    const Chord chord = ParseChord(piece.chords[bar]);
    const std::vector<int> tones = chord.PitchClasses();
    for (int pc : tones) Play(out, PAD, t, (last ? 2.0 : 4.0) * beat, InRegister(pc, 57), 0.06);
    const int root = InRegister(chord.root, 40);
    for (int step = 0; step < (last ? 1 : 8); ++step) {
      Play(out, PLUCK, t + step * 0.5 * beat, (last ? 2.0 : 0.4) * beat, root + (step % 2 == 1 ? 12 : 0), 0.3);
    }
    const int arp[] = {InRegister(tones[0], 69), InRegister(tones[1], 69), InRegister(tones[2], 69),
                       InRegister(tones[0], 69) + 12};
    for (int step = 0; step < (last ? 8 : 16); ++step) {
      const int pattern[] = {0, 1, 2, 3, 2, 1};
      Play(out, PLUCK, t + step * 0.25 * beat, 0.22 * beat, arp[pattern[step % 6]], 0.07);
    }
  }
  return out;
}

const Piece MEADOW{"music_meadow",
                   96.0,
                   {"C", "Am", "F", "G", "C", "Em", "F", "G", "Am", "F", "G", "C"},
                   {"76:1 79:1 84:1.5 79:0.5", "81:1 79:0.5 76:0.5 72:2", "77:1 81:1 84:1 81:1",
                    "79:1.5 77:0.5 74:1 71:1", "72:0.5 76:0.5 79:1 84:1 83:1", "83:1 79:1 76:2",
                    "77:0.5 76:0.5 77:0.5 81:0.5 84:2", "83:1 81:0.5 79:0.5 74:2", "76:1 81:1 84:1 83:0.5 81:0.5",
                    "81:1 77:1 72:1 77:1", "79:1 74:1 71:1 74:1", "72:2 r:2"}};

const Piece LANTERNS{"music_lanterns",
                     104.0,
                     {"Am", "F", "C", "G", "Am", "F", "C", "G", "F", "G", "Em", "Am"},
                     {"76:1 72:0.5 74:0.5 76:1 81:1", "77:1.5 76:0.5 72:1 69:1", "72:1 76:1 79:1.5 77:0.5",
                      "76:1 74:1 71:2", "76:0.5 77:0.5 76:0.5 72:0.5 81:2", "84:1 81:1 77:1 81:1",
                      "79:1.5 76:0.5 72:1 76:1", "74:3 r:1", "77:1 81:1 84:1 81:1", "83:1 79:1 74:1 79:1",
                      "76:1 79:1 83:1 79:1", "81:2 r:2"}};

}  // namespace

// [SECTION] SoundBank

SoundBank::SoundBank() {
  m_selectTube = Finish("select_tube", SelectTube(true), EFFECT_PEAK);
  m_unselectTube = Finish("unselect_tube", SelectTube(false), EFFECT_PEAK);
  m_filledTube = Finish("tube_filled", FilledTube(), EFFECT_PEAK);
  m_fireworks = Finish("fireworks", Fireworks(), EFFECT_PEAK);

  Pouring pouring = MakePouring();
  RemoveDc(pouring.start);
  RemoveDc(pouring.end);
  // the loop takes over from the start on its own source; the start only ducks out briefly
  FadeEdges(pouring.start, 0.004, 0.02);
  FadeEdges(pouring.end, 0.004, 0.01);
  const double gain = EFFECT_PEAK / std::max({Peak(pouring.start), Peak(pouring.process), Peak(pouring.end)});
  m_startPouring = MakeClip("pour_start", pouring.start, gain);
  m_processPouring = MakeClip("pour_process", pouring.process, gain);
  m_endPouring = MakeClip("pour_end", pouring.end, gain);

  m_music.push_back(Finish(MEADOW.name, Meadow(MEADOW), MUSIC_PEAK, 0.005, 0.3));
  m_music.push_back(Finish(LANTERNS.name, Lanterns(LANTERNS), MUSIC_PEAK, 0.005, 0.3));
}

std::vector<AudioClipPtr> SoundBank::All() const {
  std::vector<AudioClipPtr> all{m_selectTube,   m_unselectTube,   m_filledTube, m_fireworks,
                                m_startPouring, m_processPouring, m_endPouring};
  all.insert(all.end(), m_music.begin(), m_music.end());
  return all;
}

}  // namespace vials

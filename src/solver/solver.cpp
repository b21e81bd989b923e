#include "solver/solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "solver/visited_set.h"

namespace vials {

namespace {

// Keys longer than this (some 2,000 segments) are beyond any level the game reads.
constexpr int MAX_KEY_WORDS = 32;
// Classes of more tubes than this have their keys sorted (see Workspace::sortedKeys).
constexpr int SORTED_KEYS_FROM = 16;

// One pour: the source's top run, as many segments as the target takes.
struct Pour {
  std::uint16_t from = 0;
  std::uint16_t to = 0;
  std::uint16_t amount = 0;
  std::int16_t score = 0;  // higher is tried first
};

// A state on the walk: its moves are moves[begin, end), the next to try at `next`; `entry` is
// the pour that led here (none for the start).
struct Frame {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  std::uint32_t next = 0;
  Pour entry;
};

// Whether two colours have the same bits (cheaper than a call to memcmp).
bool SameBits(const Color& a, const Color& b) {
  static_assert(sizeof(Color) == 16);
  std::uint64_t x[2];
  std::uint64_t y[2];
  std::memcpy(x, &a, sizeof x);
  std::memcpy(y, &b, sizeof y);
  return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
}

std::uint64_t LowMask(int bits) { return bits >= 64 ? ~0ULL : (1ULL << static_cast<unsigned>(bits)) - 1; }

}  // namespace

std::string_view SolveStatusName(SolveStatus status) {
  switch (status) {
    case SolveStatus::Solved:
      return "solved";
    case SolveStatus::Won:
      return "won";
    case SolveStatus::Unsolvable:
      return "unsolvable";
    case SolveStatus::Unknown:
      break;
  }
  return "unknown";
}

// The level reduced to small numbers, the current state, and the buffers of the walk.
//
// A tube is one 64-bit code: its colour ids (1 and up; 0 is no segment), `bits` each, bottom
// first from the low end, so a push or a pop is a shift and a mask. The key of a state is the
// tubes' codes, each with a flag for a tube that a move has filled, packed end to end into
// `words` words in tube order. Tubes of one capacity are interchangeable, so states that differ
// only in the order of such tubes are one state: the hash of a state is a sum over its tubes
// (order does not change it), and two keys under one hash are the same state when each
// capacity class holds the same codes, however ordered (for classes of many tubes the keys are
// written sorted instead, see `sortedKeys`).
// A pour is worked out before it is made (`Stage`), so one into a state already seen costs no
// change to take back. A pour changes two tubes, so what the walk asks of a tube (its top run, its room, its part of
// the key and of the hash, the sets of tubes that can pour, take a colour or stand empty) is kept
// up to date for those two rather than recomputed for all: listing a state's moves then walks
// only the sources and the few tubes each can pour onto.
struct Solver::Workspace {
  struct Class {
    int capacity = 0;
    int slots = 0;      // the most segments a tube of the class can hold
    int fieldBits = 0;  // bits of a tube in the key: slots * bits, plus the flag
    int begin = 0;      // its tubes are members[begin, end)
    int end = 0;
  };
  struct Tube {
    std::uint64_t code = 0;
    std::uint64_t hash = 0;  // its part of the state's hash
    int size = 0;
    int capacity = 0;
    int group = 0;           // its class
    int top = 0;             // colour id; 0 when empty
    int run = 0;             // segments of the top colour, from the top down
    int room = 0;            // segments a pour may add (an empty tube takes at least one)
    bool uniform = true;     // one colour throughout, or empty
    bool filled = false;     // full to capacity and uniform
    bool frozen = false;     // filled by a move: the player can no longer tap it
  };
  // Where a tube's value sits in the key: from bit `shift` of word `word`, running over into
  // the next word under `highMask` (0 when it does not).
  struct Field {
    std::size_t word = 0;
    unsigned shift = 0;
    unsigned highShift = 0;
    std::uint64_t lowMask = 0;
    std::uint64_t highMask = 0;
    std::uint64_t flag = 0;  // the filled-by-a-move bit of the tube's value
    std::uint64_t salt = 0;  // told to the hash with the value: tubes of other classes differ
  };
  // A pour worked out but not yet made: the two tubes as they would be, and the key and hash
  // of the state it leads to.
  struct Staged {
    int from = 0;
    int to = 0;
    Tube source;
    Tube target;
    std::uint64_t hash = 0;
    bool wins = false;  // it fills its target and the count of filled tubes reaches the target
  };

  // the level
  int target = 0;
  int bits = 1;
  std::uint64_t colourMask = 1;
  int words = 1;
  std::vector<Class> classes;
  std::vector<int> members;            // tube indices, class by class
  std::vector<Field> field;            // per tube
  std::vector<std::uint64_t> repunit;  // [n]: colour 1 in the lowest n places
  std::array<std::uint8_t, 64> place{};  // [bit]: the segment that bit of a code belongs to
  std::vector<Color> colours;          // index + 1 is the colour's id
  // Colours of earlier levels, each matching itself and no other, found by their bits.
  struct Palette {
    static constexpr std::size_t MOST = 64;
    static constexpr std::size_t SLOTS = 128;  // open addressing, at most half full
    std::vector<Color> colours;
    std::array<int, SLOTS> slots = Empty();  // index into colours, or -1
    std::vector<std::uint32_t> seen;         // per colour: the load that last gave it an id
    std::vector<std::uint8_t> id;            // per colour: that id
    std::uint32_t load = 0;
    static std::array<int, SLOTS> Empty() {
      std::array<int, SLOTS> none{};
      none.fill(-1);
      return none;
    }
    int Find(const Color& c) const;  // -1 when not there
    void Add(const Color& c);
    void Clear();
  };
  Palette palette;
  std::vector<std::uint8_t> segmentIds;  // of every segment, tube by tube, while loading

  // the state
  std::vector<Tube> tube;
  std::vector<std::uint64_t> key;  // `words` words and one spare that fields may run into
  std::uint64_t hash = 0;          // the sum of the tubes' parts
  Staged staged;
  std::vector<std::uint64_t> stagedKey;  // as `key`, of the staged pour's state
  // A level with a class of many tubes meets one state in another order of alike tubes at
  // nearly every step: its keys are written with each class's values sorted instead, so that
  // one state has one key (kept sorted as it changes: a cost that pays only for such classes).
  bool sortedKeys = false;
  std::vector<std::uint64_t> sorted;  // the values of each class's tubes, ascending
  std::vector<std::uint64_t> stagedSorted;
  int filled = 0;
  // Tubes full of one colour that no move filled, or over their capacity. While there are none
  // (as in every generated level) a pour of all that fits is as good as any part of it, and no
  // move makes one; while there are, a win may need a run split or a full tube broken, so every
  // amount is tried. Counted only when the level starts with one (`looseLevel`).
  bool looseLevel = false;
  int loose = 0;
  // Tube sets, `setWords` words each, of tubes not frozen: the sources (not empty), the takers
  // (not empty, room left), the empty tubes of each class, and for each colour id the sources
  // with that colour on top and the takers of it.
  int setWords = 1;
  std::size_t takersAt = 0;  // where the rows of Takers and Tops start
  std::size_t topsAt = 0;
  std::vector<std::uint64_t> sets;
  std::vector<std::uint64_t> candidates;  // while moves are listed: the sources that have any
  struct Tally {
    std::uint64_t value = 0;
    int count = 0;
    bool used = false;
  };
  std::vector<Tally> tally;  // while keys are compared: how often each code is there

  // the walk, which may be spread over several calls
  enum class Walk { Fresh, Walking, Won, Unrepresentable, Ended };
  Walk walk = Walk::Ended;
  std::int64_t states = 0;  // distinct states visited, the start included
  bool pending = false;     // a new state is applied but not yet entered (a slice ran out there)
  Pour pendingPour;
  // The storage that grows with the states walked, all counted in `bytes`: a walk that would
  // need more than its limit ends unknown (`spent`) instead.
  ByteAccount bytes;
  VisitedSet visited{bytes};
  std::vector<Frame> frames;
  std::vector<Pour> moves;  // the listed pours of the states on the walk are moves[0, moveEnd)
  std::uint32_t moveEnd = 0;
  bool spent = false;
  std::vector<int> emptyList;

  // Lists the moves of the state just reached and puts it on the walk, unless that spends the
  // bytes.
  void Enter(const Pour& entry) {
    const std::uint32_t begin = moveEnd;
    const std::uint32_t end = AddMoves();
    if (spent || (frames.size() == frames.capacity() && !GrowFrames())) {
      spent = true;
      return;
    }
    frames.push_back(Frame{begin, end, begin, entry});
  }
  // Twice the frames' room; false (and nothing changed) when the bytes are spent.
  [[gnu::noinline]] bool GrowFrames() {
    const std::size_t capacity = std::max<std::size_t>(256, 2 * frames.capacity());
    if (!bytes.Take(capacity * sizeof(Frame))) return false;
    std::vector<Frame> more;
    more.reserve(capacity);
    more.assign(frames.begin(), frames.end());
    bytes.Give(frames.capacity() * sizeof(Frame));
    frames.swap(more);
    return true;
  }
  // `size` pours' room, the first `keep` kept; false (and nothing changed) when the bytes are spent.
  [[gnu::noinline]] bool GrowMoves(std::size_t keep, std::size_t size) {
    if (!bytes.Take(size * sizeof(Pour))) return false;
    std::vector<Pour> more(size);
    std::copy(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(keep), more.begin());
    bytes.Give(moves.capacity() * sizeof(Pour));
    moves.swap(more);
    return true;
  }

  bool Load(const LevelModel& level);
  bool ColoursDistinct();
  bool IdsFromPalette(const std::vector<TubeModel>& source);
  int ColourId(const Color& color) const;

  std::uint64_t KeyValue(int i, const Tube& t) const { return t.code | (t.frozen ? field[static_cast<std::size_t>(i)].flag : 0); }
  int ColourAt(const Tube& t, int position) const {
    return static_cast<int>((t.code >> static_cast<unsigned>(bits * position)) & colourMask);
  }
  std::uint64_t* Set(std::size_t row) { return sets.data() + row * static_cast<std::size_t>(setWords); }
  std::uint64_t* Sources() { return Set(0); }
  std::uint64_t* AllTakers() { return Set(1); }
  std::uint64_t* Empties(int group) { return Set(2 + static_cast<std::size_t>(group)); }
  // rows of colour 0 (never read) and up
  std::uint64_t* Takers(int colour) { return sets.data() + takersAt + static_cast<std::size_t>(colour * setWords); }
  std::uint64_t* Tops(int colour) { return sets.data() + topsAt + static_cast<std::size_t>(colour * setWords); }
  // Tube i's membership of the sets, as it is (`was`) or as it will be: exactly one of `empty`
  // and `source` holds its bit unless it is frozen; `taker` when it is a source with room.
  struct Member {
    std::uint64_t empty = 0;
    std::uint64_t source = 0;
    std::uint64_t taker = 0;
  };
  // Without branches: which sets a tube is in changes from pour to pour, past predicting.
  static Member MemberOf(int i, const Tube& t) {
    const std::uint64_t bit = static_cast<std::uint64_t>(!t.frozen) << (static_cast<unsigned>(i) & 63U);
    const std::uint64_t source = t.size > 0 ? bit : 0;
    return Member{bit ^ source, source, t.room > 0 ? source : 0};
  }
  // Tube i moves from the sets of `was` to those of `now`.
  [[gnu::always_inline]] void Move(int i, const Tube& was, const Tube& now) {
    const auto word = static_cast<std::size_t>(i) >> 6U;
    const Member before = MemberOf(i, was);
    const Member after = MemberOf(i, now);
    Empties(was.group)[word] ^= before.empty ^ after.empty;
    Sources()[word] ^= before.source ^ after.source;
    AllTakers()[word] ^= before.taker ^ after.taker;
    Tops(was.top)[word] ^= before.source;  // an empty tube's top is 0, a row never read
    Tops(now.top)[word] ^= after.source;
    Takers(was.top)[word] ^= before.taker;
    Takers(now.top)[word] ^= after.taker;
  }
  // Room, uniformity and the filled test from size, top and run.
  static void Settle(Tube& t) {
    t.room = t.size == 0 ? std::max(t.capacity, 1) : t.capacity - t.size;  // a move onto an empty tube ignores its capacity
    t.uniform = t.run == t.size;
    t.filled = t.size == t.capacity && t.uniform;
  }
  // Top and run from the code alone.
  void Refresh(Tube& t) const {
    if (t.size == 0) {
      t.top = 0;
      t.run = 0;
    } else {
      t.top = ColourAt(t, t.size - 1);
      // the places that differ from the top colour; the highest of them ends the run
      const std::uint64_t other = t.code ^ (static_cast<std::uint64_t>(t.top) * repunit[static_cast<std::size_t>(t.size)]);
      t.run = other == 0 ? t.size : t.size - 1 - place[static_cast<std::size_t>(std::bit_width(other) - 1)];
    }
    Settle(t);
  }
  // Tube i's part of the hash into t, and its value into `into` (a key in tube order).
  void Record(int i, Tube& t, std::uint64_t* into) const {
    const Field& f = field[static_cast<std::size_t>(i)];
    const std::uint64_t value = KeyValue(i, t);
    t.hash = Mix(value + f.salt);
    if (into == nullptr) return;
    std::uint64_t* at = into + f.word;
    at[0] = (at[0] & ~f.lowMask) | (value << f.shift);
    at[1] = (at[1] & ~f.highMask) | ((value >> f.highShift) & f.highMask);
  }
  // The values of a class sorted in `values` hold `before` in place of `after`: put it there.
  void Replace(std::uint64_t* values, int group, std::uint64_t before, std::uint64_t after) const {
    const Class& c = classes[static_cast<std::size_t>(group)];
    std::uint64_t* first = values + c.begin;
    std::uint64_t* last = values + c.end;
    std::uint64_t* at = first;
    while (*at != before) ++at;
    while (at + 1 < last && at[1] < after) {
      at[0] = at[1];
      ++at;
    }
    while (at > first && at[-1] > after) {
      at[0] = at[-1];
      --at;
    }
    *at = after;
  }
  // Sorted values, class by class, packed end to end into `into` (a key in sorted order).
  void Pack(const std::uint64_t* values, std::uint64_t* into) const;
  static std::uint64_t Mix(std::uint64_t x) {
    x = (x ^ (x >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27U)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31U);
  }
  // Works out a pour of `amount` from tube `from` onto tube `to` into `staged` and `stagedKey`,
  // touching nothing of the current state: a pour into a state already seen is then dropped
  // without being made and taken back.
  [[gnu::always_inline]] void Stage(int from, int to, int amount, bool freeze) {
    Staged& next = staged;
    next.from = from;
    next.to = to;
    const Tube& sourceWas = tube[static_cast<std::size_t>(from)];
    const Tube& targetWas = tube[static_cast<std::size_t>(to)];
    Tube& source = next.source;
    Tube& target = next.target;
    source = sourceWas;
    target = targetWas;
    const int colour = source.top;
    source.size -= amount;
    source.code &= LowMask(bits * source.size);
    if (amount < source.run) {
      source.run -= amount;  // the same colour stays on top
      Settle(source);
    } else {
      Refresh(source);
    }
    target.code |= (static_cast<std::uint64_t>(colour) * repunit[static_cast<std::size_t>(amount)]) << static_cast<unsigned>(bits * target.size);
    target.run = target.size > 0 && target.top == colour ? target.run + amount : amount;
    target.top = colour;
    target.size += amount;
    Settle(target);
    target.frozen = freeze && target.filled;
    source.frozen = false;
    if (sortedKeys) {
      Record(from, source, nullptr);
      Record(to, target, nullptr);
      std::copy(sorted.begin(), sorted.end(), stagedSorted.begin());
      Replace(stagedSorted.data(), source.group, KeyValue(from, sourceWas), KeyValue(from, source));
      Replace(stagedSorted.data(), target.group, KeyValue(to, targetWas), KeyValue(to, target));
      Pack(stagedSorted.data(), stagedKey.data());
    } else {
      std::copy(key.begin(), key.end(), stagedKey.begin());
      Record(from, source, stagedKey.data());
      Record(to, target, stagedKey.data());
    }
    next.hash = hash - sourceWas.hash - targetWas.hash + source.hash + target.hash;
    const int count = filled - static_cast<int>(sourceWas.filled) - static_cast<int>(targetWas.filled) +
                      static_cast<int>(source.filled) + static_cast<int>(target.filled);
    next.wins = target.filled && count == this->target;
  }
  static int Loose(const Tube& t) { return static_cast<int>((t.filled && !t.frozen) || t.size > t.capacity); }
  // Makes the staged pour.
  void Commit() {
    const Staged& next = staged;
    Tube& source = tube[static_cast<std::size_t>(next.from)];
    Tube& target = tube[static_cast<std::size_t>(next.to)];
    Move(next.from, source, next.source);
    Move(next.to, target, next.target);
    filled += static_cast<int>(next.source.filled) + static_cast<int>(next.target.filled) - static_cast<int>(source.filled) -
              static_cast<int>(target.filled);
    if (looseLevel) loose += Loose(next.source) + Loose(next.target) - Loose(source) - Loose(target);
    source = next.source;
    target = next.target;
    key.swap(stagedKey);
    if (sortedKeys) sorted.swap(stagedSorted);
    hash = next.hash;
  }
  // Stages a pour; true when it wins.
  bool Stage(const Pour& p) {
    Stage(p.from, p.to, p.amount, true);
    return staged.wins;
  }
  // Only unfrozen tubes are poured from or onto, so taking a pour back unfreezes both.
  void Undo(const Pour& p) {
    Stage(p.to, p.from, p.amount, false);
    Commit();
  }

  // Whether a key stored under the staged state's hash is that state.
  bool SameAsStaged(const std::uint64_t* stored);

  // Appends the pours of the current state to `moves`, the one to try first in front; returns
  // the new end.
  std::uint32_t AddMoves() {
    if (loose > 0) return setWords == 1 ? ListMoves<1, true>() : ListMoves<0, true>();
    return setWords == 1 ? ListMoves<1, false>() : ListMoves<0, false>();
  }
  // `Words` is setWords when known at compile time (up to 64 tubes), else 0. `EveryAmount`
  // while a tube is loose: pours of every amount up to all that fits.
  template <int Words, bool EveryAmount>
  std::uint32_t ListMoves();
};

bool Solver::Workspace::Load(const LevelModel& level) {
  const auto& source = level.Tubes();
  if (source.size() > 0xFFFFU) return false;
  const int tubes = static_cast<int>(source.size());
  target = level.TargetTubes();

  // The segments of each tube lie apart in memory, most likely not in the caches: ask for them
  // all before reading the first.
  for (const TubeModel& t : source) __builtin_prefetch(t.Segments().data());

  // Colour ids in order of first appearance: through the remembered colours when the level
  // has no other, else by comparing each new colour with those before it.
  if (!IdsFromPalette(source)) {
    colours.clear();
    segmentIds.clear();
    const Color* previous = nullptr;
    for (const TubeModel& t : source) {
      for (const TubeSegmentModel& segment : t.Segments()) {
        if (previous == nullptr || !SameBits(*previous, segment.Color())) {
          previous = &segment.Color();
          int id = ColourId(*previous);
          if (id == 0) {
            colours.push_back(*previous);
            id = static_cast<int>(colours.size());
          }
          segmentIds.push_back(static_cast<std::uint8_t>(std::min(id, 255)));
        } else {
          segmentIds.push_back(segmentIds.back());
        }
      }
    }
    if (colours.size() > 254) return false;
    if (!ColoursDistinct()) return false;
  }
  bits = std::max(1, static_cast<int>(std::bit_width(colours.size())));
  colourMask = LowMask(bits);

  tube.assign(static_cast<std::size_t>(tubes), Tube{});
  classes.clear();
  int maxSlots = 1;
  std::size_t segment = 0;
  for (int i = 0; i < tubes; ++i) {
    const TubeModel& model = source[static_cast<std::size_t>(i)];
    Tube& t = tube[static_cast<std::size_t>(i)];
    t.capacity = model.SegmentTargetCount();
    t.size = static_cast<int>(model.Segments().size());
    // A move onto an empty tube ignores its capacity, so every tube can hold one segment.
    const int slots = std::max({t.capacity, t.size, 1});
    if (static_cast<long long>(slots) * bits > 63) return false;
    maxSlots = std::max(maxSlots, slots);
    for (int k = 0; k < t.size; ++k) {
      t.code |= static_cast<std::uint64_t>(segmentIds[segment++]) << static_cast<unsigned>(bits * k);
    }
    auto it = std::find_if(classes.begin(), classes.end(), [&](const Class& c) { return c.capacity == t.capacity; });
    if (it == classes.end()) it = classes.insert(classes.end(), Class{t.capacity, 0, 0, 0, 0});
    it->slots = std::max(it->slots, slots);
    ++it->end;  // a count for now
    t.group = static_cast<int>(it - classes.begin());
  }

  int next = 0;
  for (Class& group : classes) {
    group.fieldBits = group.slots * bits + 1;
    group.begin = next;
    next += group.end;
    group.end = group.begin;  // a cursor while members are listed
  }
  members.resize(static_cast<std::size_t>(tubes));
  field.resize(static_cast<std::size_t>(tubes));
  int keyBits = 0;
  for (int i = 0; i < tubes; ++i) {
    Tube& t = tube[static_cast<std::size_t>(i)];
    Class& group = classes[static_cast<std::size_t>(t.group)];
    members[static_cast<std::size_t>(group.end++)] = i;
    Field& f = field[static_cast<std::size_t>(i)];
    f.flag = 1ULL << static_cast<unsigned>(group.fieldBits - 1);
    f.salt = 0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(t.group + 1);
    f.word = static_cast<std::size_t>(keyBits / 64);
    f.shift = static_cast<unsigned>(keyBits % 64);
    f.lowMask = LowMask(group.fieldBits) << f.shift;
    const int over = static_cast<int>(f.shift) + group.fieldBits - 64;
    f.highShift = over > 0 ? 64 - f.shift : 0;
    f.highMask = over > 0 ? LowMask(over) : 0;
    keyBits += group.fieldBits;
  }
  words = std::max(1, (keyBits + 63) / 64);
  if (words > MAX_KEY_WORDS) return false;

  repunit.assign(static_cast<std::size_t>(maxSlots) + 1, 0);
  for (int n = 1; n <= maxSlots; ++n) {
    repunit[static_cast<std::size_t>(n)] = repunit[static_cast<std::size_t>(n - 1)] | (1ULL << static_cast<unsigned>(bits * (n - 1)));
  }
  for (int b = 0, at = 0, within = 0; b < 64; ++b) {  // b / bits, without 64 divisions a level
    place[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(at);
    if (++within == bits) {
      within = 0;
      ++at;
    }
  }
  key.assign(static_cast<std::size_t>(words) + 1, 0);
  stagedKey.resize(key.size());
  hash = 0;
  emptyList.resize(classes.size());
  setWords = (tubes + 63) / 64;
  takersAt = (2 + classes.size()) * static_cast<std::size_t>(setWords);
  topsAt = takersAt + (colours.size() + 1) * static_cast<std::size_t>(setWords);
  sets.assign(topsAt + (colours.size() + 1) * static_cast<std::size_t>(setWords), 0);
  candidates.resize(static_cast<std::size_t>(setWords));

  sortedKeys = std::any_of(classes.begin(), classes.end(), [](const Class& c) { return c.end - c.begin > SORTED_KEYS_FROM; });
  sorted.resize(static_cast<std::size_t>(tubes));
  stagedSorted.resize(sorted.size());
  filled = 0;
  loose = 0;
  for (int i = 0; i < tubes; ++i) {
    Tube& t = tube[static_cast<std::size_t>(i)];
    Refresh(t);
    Tube unlisted = t;
    unlisted.frozen = true;  // in no set
    Move(i, unlisted, t);
    Record(i, t, key.data());
    hash += t.hash;
    filled += static_cast<int>(t.filled);
    loose += Loose(t);
  }
  looseLevel = loose > 0;
  if (sortedKeys) {
    for (std::size_t k = 0; k < members.size(); ++k) sorted[k] = KeyValue(members[k], tube[static_cast<std::size_t>(members[k])]);
    for (const Class& group : classes) std::sort(sorted.begin() + group.begin, sorted.begin() + group.end);
    Pack(sorted.data(), key.data());
  }
  return true;
}

// Ids stand for colours only when "identical" and "match" agree on them: each colour matches
// itself and no other. A level with near-equal colours or NaN components is not one the search
// can represent. Levels mostly draw on one palette, so colours once told apart are remembered.
bool Solver::Workspace::ColoursDistinct() {
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (!ColorsMatch(colours[i], colours[i])) return false;
    for (std::size_t j = i + 1; j < colours.size(); ++j) {
      if (ColorsMatch(colours[i], colours[j])) return false;
    }
  }
  for (const Color& c : colours) {
    if (palette.Find(c) >= 0) continue;
    const bool clash = std::any_of(palette.colours.begin(), palette.colours.end(), [&](const Color& d) { return ColorsMatch(c, d); });
    if (clash || palette.colours.size() == Palette::MOST) palette.Clear();
    palette.Add(c);
  }
  return true;
}

// Remembered colours are told apart from each other, so a level of them alone needs no
// comparisons: each one's bits find it, and no two of them are "identical".
bool Solver::Workspace::IdsFromPalette(const std::vector<TubeModel>& source) {
  if (palette.colours.empty()) return false;
  if (++palette.load == 0) {  // after four billion loads the numbers wrap: forget them once
    std::fill(palette.seen.begin(), palette.seen.end(), 0U);
    palette.load = 1;
  }
  colours.clear();
  segmentIds.clear();
  const Color* previous = nullptr;
  for (const TubeModel& t : source) {
    for (const TubeSegmentModel& segment : t.Segments()) {
      if (previous != nullptr && SameBits(*previous, segment.Color())) {
        segmentIds.push_back(segmentIds.back());
        continue;
      }
      previous = &segment.Color();
      const int k = palette.Find(*previous);
      if (k < 0) return false;
      const auto at = static_cast<std::size_t>(k);
      if (palette.seen[at] != palette.load) {
        palette.seen[at] = palette.load;
        colours.push_back(*previous);
        palette.id[at] = static_cast<std::uint8_t>(colours.size());  // at most Palette::MOST
      }
      segmentIds.push_back(palette.id[at]);
    }
  }
  return true;
}

int Solver::Workspace::Palette::Find(const Color& c) const {
  std::uint64_t x[2];
  std::memcpy(x, &c, sizeof x);
  std::size_t at = static_cast<std::size_t>(((x[0] * 0x9E3779B97F4A7C15ULL) ^ (x[1] * 0xC2B2AE3D27D4EB4FULL)) >> 57U);
  for (;; at = (at + 1) % SLOTS) {
    const int k = slots[at];
    if (k < 0 || SameBits(colours[static_cast<std::size_t>(k)], c)) return k;
  }
}

void Solver::Workspace::Palette::Add(const Color& c) {
  std::uint64_t x[2];
  std::memcpy(x, &c, sizeof x);
  std::size_t at = static_cast<std::size_t>(((x[0] * 0x9E3779B97F4A7C15ULL) ^ (x[1] * 0xC2B2AE3D27D4EB4FULL)) >> 57U);
  while (slots[at] >= 0) at = (at + 1) % SLOTS;
  slots[at] = static_cast<int>(colours.size());
  colours.push_back(c);
  seen.push_back(0);
  id.push_back(0);
}

void Solver::Workspace::Palette::Clear() {
  colours.clear();
  seen.clear();
  id.clear();
  slots.fill(-1);
}

int Solver::Workspace::ColourId(const Color& color) const {
  // The same bits are the same colour; only colours that differ in their bits (0 and -0, NaNs)
  // need the full comparison, and only a colour with such a component can be one of those.
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (SameBits(colours[i], color)) return static_cast<int>(i) + 1;
  }
  auto plain = [](float x) { return x != 0 && !std::isnan(x); };
  if (plain(color.r) && plain(color.g) && plain(color.b) && plain(color.a)) return 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (ColorsIdentical(colours[i], color)) return static_cast<int>(i) + 1;
  }
  return 0;
}

void Solver::Workspace::Pack(const std::uint64_t* values, std::uint64_t* into) const {
  std::uint64_t* out = into;
  std::uint64_t acc = 0;
  int used = 0;
  for (const Class& group : classes) {
    for (int i = group.begin; i < group.end; ++i) {
      const std::uint64_t value = values[i];
      acc |= value << static_cast<unsigned>(used);
      used += group.fieldBits;
      if (used >= 64) {
        *out++ = acc;
        used -= 64;
        // the part of `value` that did not fit (none when it ended exactly at the word's end)
        acc = used > 0 ? value >> static_cast<unsigned>(group.fieldBits - used) : 0;
      }
    }
  }
  if (used > 0) *out++ = acc;
  while (out < into + words) *out++ = 0;
}

bool Solver::Workspace::SameAsStaged(const std::uint64_t* stored) {
  if (std::memcmp(stored, stagedKey.data(), sizeof(std::uint64_t) * static_cast<std::size_t>(words)) == 0) return true;
  if (sortedKeys) return false;  // one key to a state
  // The same codes in another order of interchangeable tubes, or another state under the same
  // hash: each class's staged codes are counted into a small table and its stored codes counted
  // out again, in time linear in the tubes (a level of many alike tubes meets this often).
  for (const Class& group : classes) {
    const auto count = static_cast<std::size_t>(group.end - group.begin);
    const std::size_t mask = std::bit_ceil(2 * count) - 1;
    tally.assign(mask + 1, Tally{});
    auto find = [&](std::uint64_t value) -> Tally& {
      std::size_t at = Mix(value) & mask;
      while (tally[at].used && tally[at].value != value) at = (at + 1) & mask;
      return tally[at];
    };
    for (std::size_t k = 0; k < count; ++k) {
      const int i = members[static_cast<std::size_t>(group.begin) + k];
      const Tube& t = i == staged.from ? staged.source : i == staged.to ? staged.target : tube[static_cast<std::size_t>(i)];
      Tally& entry = find(KeyValue(i, t));
      entry.value = KeyValue(i, t);
      entry.used = true;
      ++entry.count;
    }
    for (std::size_t k = 0; k < count; ++k) {
      const Field& f = field[static_cast<std::size_t>(members[static_cast<std::size_t>(group.begin) + k])];
      std::uint64_t value = (stored[f.word] & f.lowMask) >> f.shift;
      if (f.highMask != 0) value |= (stored[f.word + 1] & f.highMask) << f.highShift;
      Tally& entry = find(value);
      if (entry.count == 0) return false;  // not there, or there fewer times
      --entry.count;
    }
  }
  return true;
}

template <int Words, bool EveryAmount>
std::uint32_t Solver::Workspace::ListMoves() {
  const int setWords = Words > 0 ? Words : this->setWords;
  // Empty tubes of one capacity are interchangeable: only the first of each class is a target,
  // and those are tried in tube order.
  int empties = 0;
  for (std::size_t g = 0; g < classes.size(); ++g) {
    const std::uint64_t* set = Empties(static_cast<int>(g));
    for (int w = 0; w < setWords; ++w) {
      if (set[w] == 0) continue;
      const int first = w * 64 + std::countr_zero(set[w]);
      int at = empties++;
      for (; at > 0 && emptyList[static_cast<std::size_t>(at - 1)] > first; --at) {
        emptyList[static_cast<std::size_t>(at)] = emptyList[static_cast<std::size_t>(at - 1)];
      }
      emptyList[static_cast<std::size_t>(at)] = first;
      break;
    }
  }

  // The sources some other tube takes from: those whose top colour has a taker, unless that
  // taker is the source itself and the only one.
  std::uint64_t* withTakers = candidates.data();
  std::fill(withTakers, withTakers + setWords, 0);
  const std::uint64_t* allTakers = AllTakers();
  for (int w = 0; w < setWords; ++w) {
    for (std::uint64_t pending = allTakers[w]; pending != 0; pending &= pending - 1) {
      const int colour = tube[static_cast<std::size_t>(w * 64 + std::countr_zero(pending))].top;
      const std::uint64_t* takers = Takers(colour);
      const std::uint64_t* tops = Tops(colour);
      // more than one taker of the colour, without a branch
      std::uint64_t seen = 0;
      bool many = false;
      for (int v = 0; v < setWords; ++v) {
        many |= static_cast<int>((takers[v] & (takers[v] - 1)) != 0) | (static_cast<int>(seen != 0) & static_cast<int>(takers[v] != 0));
        seen |= takers[v];
      }
      for (int v = 0; v < setWords; ++v) withTakers[v] |= tops[v] & ~(many ? 0 : takers[v]);
    }
  }
  // With no empty tube only those have moves, a few among many sources in most states.
  const std::uint64_t* sources = empties == 0 ? withTakers : Sources();

  const std::size_t most = tube.size() + static_cast<std::size_t>(empties);  // pours from one source of one amount
  Pour* out = moves.data() + moveEnd;
  std::ptrdiff_t best = 0;  // from moveEnd: the first of the highest score, as the walk picks
  int bestScore = -1 << 16;
  auto add = [&](int a, int b, int amount, int score) {
    const Tube& to = tube[static_cast<std::size_t>(b)];
    if (amount == to.room && to.uniform && to.size + amount == to.capacity) score += 100;  // fills it
    const bool better = score > bestScore;
    best = better ? out - (moves.data() + moveEnd) : best;
    bestScore = better ? score : bestScore;
    *out++ = Pour{static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b), static_cast<std::uint16_t>(amount),
                  static_cast<std::int16_t>(score)};
  };
  for (int sw = 0; sw < setWords; ++sw) {
    for (std::uint64_t pending = sources[sw]; pending != 0; pending &= pending - 1) {
      const int a = sw * 64 + std::countr_zero(pending);
      const Tube& from = tube[static_cast<std::size_t>(a)];
      const std::size_t fromOne = EveryAmount ? most * static_cast<std::size_t>(from.run) : most;
      if (static_cast<std::size_t>(out - moves.data()) + fromOne > moves.size()) {
        const auto at = out - moves.data();
        if (!GrowMoves(static_cast<std::size_t>(at), std::max<std::size_t>(moves.size() * 2, 256) + fromOne)) {
          spent = true;
          return moveEnd;
        }
        out = moves.data() + at;
      }
      if ((withTakers[sw] & pending & (~pending + 1)) != 0) {
        const std::uint64_t* takers = Takers(from.top);
        const std::uint64_t self = 1ULL << (static_cast<unsigned>(a) & 63U);
        for (int tw = 0; tw < setWords; ++tw) {
          // a source with room takes its own colour: not a move
          for (std::uint64_t others = takers[tw] & (tw == sw ? ~self : ~0ULL); others != 0; others &= others - 1) {
            const int b = tw * 64 + std::countr_zero(others);
            const Tube& to = tube[static_cast<std::size_t>(b)];
            const int amount = std::min(from.run, to.room);
            int score = 50 + (to.uniform ? 20 : 0) + (amount == from.run ? 10 : 0) + (amount == from.size ? 5 : 0);
            // a clean tube poured onto a mixed one undoes sorting
            if (from.uniform && !to.uniform) score -= 45;
            add(a, b, amount, score);
            for (int part = 1; EveryAmount && part < amount; ++part) add(a, b, part, part);
          }
        }
      }
      for (int k = 0; k < empties; ++k) {
        const int b = emptyList[static_cast<std::size_t>(k)];
        const Tube& to = tube[static_cast<std::size_t>(b)];
        const int amount = std::min(from.run, to.room);
        // Pouring a one-colour tube whole into an empty one of its kind only swaps two tubes,
        // unless the tube is full (the pour fills the other, which may win) or over its capacity
        // (only part of it goes): loose tubes, which only a loose state has.
        const bool swaps = from.uniform && from.group == to.group && (!EveryAmount || from.size < from.capacity);
        if (!swaps) add(a, b, amount, 10 + (amount == from.run ? 5 : 0));
        for (int part = 1; EveryAmount && part < amount; ++part) add(a, b, part, part);
      }
    }
  }
  // The walk's first pick made here, as it would make it: the best swapped to the front.
  if (out != moves.data() + moveEnd) std::swap(moves[moveEnd], moves[moveEnd + static_cast<std::size_t>(best)]);
  moveEnd = static_cast<std::uint32_t>(out - moves.data());
  return moveEnd;
}

Solver::Solver() : m_work(std::make_unique<Workspace>()) { m_work->bytes.SetLimit(DEFAULT_BYTE_BUDGET); }
Solver::~Solver() = default;
Solver::Solver(Solver&&) noexcept = default;
Solver& Solver::operator=(Solver&&) noexcept = default;

SolveResult Solver::Solve(const LevelModel& level, std::int64_t stateBudget) {
  SolveResult result;
  Solve(level, stateBudget, result);
  return result;
}

void Solver::Solve(const LevelModel& level, std::int64_t stateBudget, SolveResult& result) {
  Begin(level);
  result.moves.clear();
  result.states = 0;
  result.status = SolveStatus::Unknown;
  Walk(stateBudget, result);
}

void Solver::Begin(const LevelModel& level) {
  Workspace& w = *m_work;
  w.walk = Workspace::Walk::Fresh;
  w.states = 0;
  w.pending = false;
  if (!w.Load(level)) {
    w.walk = Workspace::Walk::Unrepresentable;
    return;
  }
  w.states = 1;
  if (w.filled == w.target) w.walk = Workspace::Walk::Won;
}

void Solver::Continue(std::int64_t stateBudget, SolveResult& result) {
  result.moves.clear();
  result.status = SolveStatus::Unknown;
  // A slice may walk `stateBudget` states beyond those walked so far.
  const Workspace& w = *m_work;
  const std::int64_t limit = w.states + std::max<std::int64_t>(stateBudget, 0);
  Walk(limit, result);
}

std::size_t Solver::Bytes() const { return m_work->bytes.Held(); }

std::size_t Solver::PeakBytes() const { return m_work->bytes.Peak(); }

bool Solver::Walking() const {
  const auto walk = m_work->walk;
  return walk == Workspace::Walk::Fresh || walk == Workspace::Walk::Walking;
}

void Solver::Walk(std::int64_t stateLimit, SolveResult& result) {
  Workspace& w = *m_work;
  result.moves.clear();
  result.status = SolveStatus::Unknown;
  result.states = w.states;
  switch (w.walk) {
    case Workspace::Walk::Unrepresentable:
    case Workspace::Walk::Ended:
      w.walk = Workspace::Walk::Ended;
      return;
    case Workspace::Walk::Won:
      w.walk = Workspace::Walk::Ended;
      result.status = SolveStatus::Won;
      return;
    case Workspace::Walk::Fresh:
      if (stateLimit < 1) return;
      w.visited.Reset(w.words);
      w.visited.Insert(w.key.data(), w.hash, [](const std::uint64_t*) { return false; });
      w.frames.clear();
      w.moveEnd = 0;
      w.spent = false;
      w.walk = Workspace::Walk::Walking;
      w.Enter(Pour{});
      break;
    case Workspace::Walk::Walking:
      break;
  }

  // A state reached when the last slice's budget ran out is entered now.
  if (w.pending) {
    if (w.states >= stateLimit) return;
    w.pending = false;
    ++w.states;
    w.Enter(w.pendingPour);
  }
  while (!w.frames.empty() && !w.spent) {
    Frame& frame = w.frames.back();
    if (frame.next == frame.end) {
      w.moveEnd = frame.begin;
      const Pour entry = frame.entry;
      w.frames.pop_back();
      if (!w.frames.empty()) w.Undo(entry);
      continue;
    }
    // The best of the rest, picked when needed: a walk that succeeds tries few of a state's
    // moves, so sorting them all would be wasted. Ties go to the first listed. The listing has
    // made the first pick.
    if (frame.next != frame.begin) {
      Pour* rest = w.moves.data() + frame.next;
      const std::uint32_t left = frame.end - frame.next;
      std::uint32_t best = 0;
      int bestScore = rest[0].score;
      for (std::uint32_t k = 1; k < left; ++k) {
        const bool better = rest[k].score > bestScore;  // without a branch: past predicting
        best = better ? k : best;
        bestScore = better ? rest[k].score : bestScore;
      }
      std::swap(rest[0], rest[best]);
    }
    const Pour pour = w.moves[frame.next++];
    if (w.Stage(pour)) {
      for (std::size_t f = 1; f <= w.frames.size(); ++f) {
        const Pour& step = f < w.frames.size() ? w.frames[f].entry : pour;
        for (int k = 0; k < step.amount; ++k) result.moves.push_back(SolveMove{step.from, step.to});
      }
      result.status = SolveStatus::Solved;
      result.states = w.states;
      w.walk = Workspace::Walk::Ended;
      return;
    }
    const VisitedSet::Insertion insertion =
        w.visited.Insert(w.stagedKey.data(), w.staged.hash, [&w](const std::uint64_t* stored) { return w.SameAsStaged(stored); });
    if (insertion == VisitedSet::Insertion::Seen) continue;  // dropped without being made
    if (insertion == VisitedSet::Insertion::Full) {
      w.spent = true;
      break;
    }
    w.Commit();
    if (w.states >= stateLimit) {
      // Entered by the next slice, if there is one: the state is applied and remembered.
      w.pending = true;
      w.pendingPour = pour;
      result.states = w.states;
      return;
    }
    ++w.states;
    w.Enter(pour);
  }
  result.states = w.states;
  // Out of bytes the walk is over too, undecided.
  result.status = w.spent ? SolveStatus::Unknown : SolveStatus::Unsolvable;
  w.walk = Workspace::Walk::Ended;
}

}  // namespace vials

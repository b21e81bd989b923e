#include "solver/solver.h"

#include <algorithm>
#include <bit>

#include "solver/visited_set.h"

namespace vials {

namespace {

// Keys longer than this (some 2,000 segments) are beyond any level the game reads.
constexpr int MAX_KEY_WORDS = 32;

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

std::uint64_t LowMask(int bits) { return bits >= 64 ? ~0ULL : (1ULL << static_cast<unsigned>(bits)) - 1; }

}  // namespace

std::string_view SolveStatusName(SolveStatus status) {
  switch (status) {
    case SolveStatus::Solved:
      return "solved";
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
// first from the low end, so a push or a pop is a shift and a mask. Tubes of one capacity are
// interchangeable; the key of a state is the codes of each capacity class in ascending order,
// each with a flag for a tube that a move has filled, packed end to end into `words` words.
struct Solver::Workspace {
  struct Class {
    int capacity = 0;
    int slots = 0;      // the most segments a tube of the class can hold
    int fieldBits = 0;  // bits of a tube in the key: slots * bits, plus the flag
    int begin = 0;      // its tubes are order[begin, end)
    int end = 0;
  };

  // the level
  int tubes = 0;
  int target = 0;
  int bits = 1;
  std::uint64_t colourMask = 1;
  int words = 1;
  std::vector<int> capacity;
  std::vector<int> tubeClass;
  std::vector<Class> classes;
  std::vector<int> order;
  std::vector<std::uint64_t> repunit;  // [n]: colour 1 in the lowest n places
  std::vector<Color> colours;          // index + 1 is the colour's id

  // the state
  std::vector<std::uint64_t> code;
  std::vector<int> size;
  std::vector<std::uint8_t> frozen;  // filled by a move: the player can no longer tap it
  int filled = 0;

  // the walk
  VisitedSet visited;
  std::vector<Frame> frames;
  std::vector<Pour> moves;
  std::vector<std::uint64_t> key;
  std::vector<std::uint64_t> sorted;
  std::vector<std::uint8_t> emptyTried;

  bool Load(const LevelModel& level);
  int ColourId(const Color& color) const;

  std::uint64_t Top(int t) const {
    return (code[t] >> static_cast<unsigned>(bits * (size[t] - 1))) & colourMask;
  }
  int Run(int t) const {
    const std::uint64_t top = Top(t);
    int run = 1;
    while (run < size[t] && ((code[t] >> static_cast<unsigned>(bits * (size[t] - 1 - run))) & colourMask) == top) ++run;
    return run;
  }
  bool Uniform(int t) const { return size[t] == 0 || code[t] == Top(t) * repunit[static_cast<std::size_t>(size[t])]; }
  bool Filled(int t) const { return size[t] == capacity[t] && Uniform(t); }

  void Shift(int from, int to, int amount) {
    const std::uint64_t colour = Top(from);
    size[from] -= amount;
    code[from] &= LowMask(bits * size[from]);
    code[to] |= (colour * repunit[static_cast<std::size_t>(amount)]) << static_cast<unsigned>(bits * size[to]);
    size[to] += amount;
  }
  // True when the pour wins: it fills its target and the count reaches the target.
  bool Apply(const Pour& p) {
    filled -= static_cast<int>(Filled(p.from)) + static_cast<int>(Filled(p.to));
    Shift(p.from, p.to, p.amount);
    const bool fills = Filled(p.to);
    filled += static_cast<int>(Filled(p.from)) + static_cast<int>(fills);
    frozen[p.to] = static_cast<std::uint8_t>(fills);
    return fills && filled == target;
  }
  void Undo(const Pour& p) {
    filled -= static_cast<int>(Filled(p.from)) + static_cast<int>(Filled(p.to));
    frozen[p.to] = 0;
    Shift(p.to, p.from, p.amount);
    filled += static_cast<int>(Filled(p.from)) + static_cast<int>(Filled(p.to));
  }

  void BuildKey();
  // Appends the pours of the current state to `moves`, best first; returns the new end.
  std::uint32_t AddMoves();
};

bool Solver::Workspace::Load(const LevelModel& level) {
  const auto& source = level.Tubes();
  if (source.size() > 0xFFFFU) return false;
  tubes = static_cast<int>(source.size());
  target = level.TargetTubes();

  colours.clear();
  for (const TubeModel& tube : source) {
    for (const TubeSegmentModel& segment : tube.Segments()) {
      if (ColourId(segment.Color()) == 0) colours.push_back(segment.Color());
    }
  }
  // Ids stand for colours only when "identical" and "match" agree on them; a level with
  // near-equal colours or NaN components is not one the search can represent.
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (!ColorsMatch(colours[i], colours[i])) return false;
    for (std::size_t j = i + 1; j < colours.size(); ++j) {
      if (ColorsMatch(colours[i], colours[j])) return false;
    }
  }
  bits = std::max(1, static_cast<int>(std::bit_width(colours.size())));
  colourMask = LowMask(bits);

  capacity.assign(static_cast<std::size_t>(tubes), 0);
  size.assign(static_cast<std::size_t>(tubes), 0);
  code.assign(static_cast<std::size_t>(tubes), 0);
  frozen.assign(static_cast<std::size_t>(tubes), 0);
  tubeClass.assign(static_cast<std::size_t>(tubes), 0);
  classes.clear();
  int maxSlots = 1;
  for (int t = 0; t < tubes; ++t) {
    const TubeModel& tube = source[static_cast<std::size_t>(t)];
    capacity[t] = tube.SegmentTargetCount();
    size[t] = static_cast<int>(tube.Segments().size());
    // A move onto an empty tube ignores its capacity, so every tube can hold one segment.
    const int slots = std::max({capacity[t], size[t], 1});
    if (static_cast<long long>(slots) * bits > 63) return false;
    maxSlots = std::max(maxSlots, slots);
    for (int s = 0; s < size[t]; ++s) {
      const auto id = static_cast<std::uint64_t>(ColourId(tube.Segments()[static_cast<std::size_t>(s)].Color()));
      code[t] |= id << static_cast<unsigned>(bits * s);
    }
    auto it = std::find_if(classes.begin(), classes.end(), [&](const Class& c) { return c.capacity == capacity[t]; });
    if (it == classes.end()) it = classes.insert(classes.end(), Class{capacity[t], 0, 0, 0, 0});
    it->slots = std::max(it->slots, slots);
    tubeClass[t] = static_cast<int>(it - classes.begin());
  }

  order.clear();
  int keyBits = 0;
  for (std::size_t c = 0; c < classes.size(); ++c) {
    Class& group = classes[c];
    group.fieldBits = group.slots * bits + 1;
    group.begin = static_cast<int>(order.size());
    for (int t = 0; t < tubes; ++t) {
      if (tubeClass[t] == static_cast<int>(c)) order.push_back(t);
    }
    group.end = static_cast<int>(order.size());
    keyBits += group.fieldBits * (group.end - group.begin);
  }
  words = std::max(1, (keyBits + 63) / 64);
  if (words > MAX_KEY_WORDS) return false;

  repunit.assign(static_cast<std::size_t>(maxSlots) + 1, 0);
  for (int n = 1; n <= maxSlots; ++n) {
    repunit[static_cast<std::size_t>(n)] = repunit[static_cast<std::size_t>(n - 1)] | (1ULL << static_cast<unsigned>(bits * (n - 1)));
  }
  key.assign(static_cast<std::size_t>(words), 0);
  sorted.resize(static_cast<std::size_t>(tubes));
  emptyTried.assign(classes.size(), 0);

  filled = 0;
  for (int t = 0; t < tubes; ++t) filled += static_cast<int>(Filled(t));
  return true;
}

int Solver::Workspace::ColourId(const Color& color) const {
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (ColorsIdentical(colours[i], color)) return static_cast<int>(i) + 1;
  }
  return 0;
}

void Solver::Workspace::BuildKey() {
  std::uint64_t* out = key.data();
  std::uint64_t acc = 0;
  int used = 0;
  for (const Class& group : classes) {
    const std::uint64_t flag = 1ULL << static_cast<unsigned>(group.fieldBits - 1);
    // insertion sort: a class holds a dozen tubes at most in any real level
    int n = 0;
    for (int i = group.begin; i < group.end; ++i) {
      const int t = order[static_cast<std::size_t>(i)];
      const std::uint64_t value = code[t] | (frozen[t] != 0 ? flag : 0);
      int j = n++;
      while (j > 0 && sorted[static_cast<std::size_t>(j - 1)] > value) {
        sorted[static_cast<std::size_t>(j)] = sorted[static_cast<std::size_t>(j - 1)];
        --j;
      }
      sorted[static_cast<std::size_t>(j)] = value;
    }
    for (int i = 0; i < n; ++i) {
      const std::uint64_t value = sorted[static_cast<std::size_t>(i)];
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
  while (out < key.data() + words) *out++ = 0;
}

std::uint32_t Solver::Workspace::AddMoves() {
  const auto begin = static_cast<std::uint32_t>(moves.size());
  for (int a = 0; a < tubes; ++a) {
    if (frozen[a] != 0 || size[a] == 0) continue;
    const std::uint64_t colour = Top(a);
    const int run = Run(a);
    const bool sourceUniform = run == size[a];
    std::fill(emptyTried.begin(), emptyTried.end(), 0);
    for (int b = 0; b < tubes; ++b) {
      if (b == a || frozen[b] != 0) continue;
      int amount = 0;
      int score = 0;
      if (size[b] == 0) {
        // Empty tubes of one capacity are interchangeable: try the first. Pouring a one-colour
        // tube whole into one of its own kind only swaps two tubes.
        const int group = tubeClass[b];
        if (emptyTried[group] != 0) continue;
        emptyTried[group] = 1;
        if (sourceUniform && tubeClass[a] == group) continue;
        amount = std::min(run, std::max(capacity[b], 1));
        score = 10 + (amount == run ? 5 : 0);
      } else {
        if (size[b] >= capacity[b] || Top(b) != colour) continue;
        amount = std::min(run, capacity[b] - size[b]);
        const bool targetUniform = Uniform(b);
        score = 50 + (targetUniform ? 20 : 0) + (amount == run ? 10 : 0) + (amount == size[a] ? 5 : 0);
        // a clean tube poured onto a mixed one undoes sorting
        if (sourceUniform && !targetUniform) score -= 45;
      }
      const bool fills = size[b] + amount == capacity[b] && (size[b] == 0 || Uniform(b));
      if (fills) score += 100;
      moves.push_back(Pour{static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                           static_cast<std::uint16_t>(amount), static_cast<std::int16_t>(score)});
    }
  }
  // insertion sort: stable (equal scores keep the tubes' order) and without a buffer
  for (std::size_t i = begin + 1; i < moves.size(); ++i) {
    const Pour move = moves[i];
    std::size_t j = i;
    while (j > begin && moves[j - 1].score < move.score) {
      moves[j] = moves[j - 1];
      --j;
    }
    moves[j] = move;
  }
  return static_cast<std::uint32_t>(moves.size());
}

Solver::Solver() : m_work(std::make_unique<Workspace>()) {}
Solver::~Solver() = default;
Solver::Solver(Solver&&) noexcept = default;
Solver& Solver::operator=(Solver&&) noexcept = default;

SolveResult Solver::Solve(const LevelModel& level, std::int64_t stateBudget) {
  SolveResult result;
  Solve(level, stateBudget, result);
  return result;
}

void Solver::Solve(const LevelModel& level, std::int64_t stateBudget, SolveResult& result) {
  Workspace& w = *m_work;
  result.moves.clear();
  result.states = 0;
  result.status = SolveStatus::Unknown;
  if (!w.Load(level)) return;

  result.states = 1;
  if (w.filled == w.target) {
    result.status = SolveStatus::Solved;
    return;
  }
  if (stateBudget < 1) return;
  w.visited.Reset(w.words);
  w.BuildKey();
  w.visited.Insert(w.key.data());

  w.frames.clear();
  w.moves.clear();
  w.frames.push_back(Frame{0, w.AddMoves(), 0, Pour{}});
  while (!w.frames.empty()) {
    Frame& frame = w.frames.back();
    if (frame.next == frame.end) {
      w.moves.resize(frame.begin);
      const Pour entry = frame.entry;
      w.frames.pop_back();
      if (!w.frames.empty()) w.Undo(entry);
      continue;
    }
    const Pour pour = w.moves[frame.next++];
    if (w.Apply(pour)) {
      for (std::size_t f = 1; f <= w.frames.size(); ++f) {
        const Pour& step = f < w.frames.size() ? w.frames[f].entry : pour;
        for (int k = 0; k < step.amount; ++k) result.moves.push_back(SolveMove{step.from, step.to});
      }
      result.status = SolveStatus::Solved;
      return;
    }
    w.BuildKey();
    if (!w.visited.Insert(w.key.data())) {
      w.Undo(pour);
      continue;
    }
    if (result.states >= stateBudget) return;  // unknown: the budget is spent
    ++result.states;
    const auto begin = static_cast<std::uint32_t>(w.moves.size());
    w.frames.push_back(Frame{begin, w.AddMoves(), begin, pour});
  }
  result.status = SolveStatus::Unsolvable;
}

}  // namespace vials

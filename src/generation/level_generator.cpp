#include "generation/level_generator.h"

#include <algorithm>
#include <string>

#include "core/level_model.h"
#include "platform/base/errors.h"
#include "platform/base/random.h"

namespace vials {

// [SECTION] one run's state
struct LevelGenerator::Run {
  int filled;    // F
  int empties;   // E
  int levels;    // L
  int dupLevel;  // D
  int dupQuantity;  // Q
  std::vector<std::unique_ptr<TubeObj>> pool;  // every record of the run, by address
  TubeList working;
  TubeList empty;
};

namespace {

// Depth 1 is the top.
Color& AtDepth(TubeObj& tube, int depth) { return tube.levels[static_cast<std::size_t>(tube.currentLevel - depth)]; }

void Remove(LevelGenerator::TubeList& list, const TubeObj* tube) {
  auto found = std::find(list.begin(), list.end(), tube);
  if (found != list.end()) list.erase(found);
}

// Pours the top segment of `source` onto `target`. A source left empty leaves the working list
// for the end of the empty list at once. False (nothing moved) when the target is full.
bool MoveOne(LevelGenerator::TubeList& tubes, TubeObj& source, TubeObj& target, LevelGenerator::TubeList& emptyTubes) {
  if (source.currentLevel <= 0 || !target.PushColor(source.levels.back())) return false;
  source.PopColor();
  if (source.currentLevel == 0) {
    emptyTubes.push_back(&source);
    Remove(tubes, &source);
  }
  return true;
}

// The chunk list of pass p: p chunks of one segment, then the rest of a tube in one go.
void BuildChunks(std::vector<int>& chunks, int pass, int levelsCount) {
  chunks.assign(static_cast<std::size_t>(pass), 1);
  if (levelsCount - pass >= 1) chunks.push_back(levelsCount - pass);
}

}  // namespace

LevelGenerator::LevelGenerator(std::vector<Color> colors) : _colors(std::move(colors)) {}

int LevelGenerator::GetRandomInt(int max) { return Random::Below(max + 1); }

// [SECTION] top level
std::optional<std::vector<TubeObj>> LevelGenerator::GenerateLevel(int filledTubesCount, int emptyTubesCount,
                                                                  int levelsCount, int dupLevel, int dupQuantity,
                                                                  int tryCounter, const Acceptance& accept) {
  if (tryCounter > MAX_TRY_COUNTER) return std::nullopt;
  if (filledTubesCount < 0 || filledTubesCount > static_cast<int>(_colors.size())) {
    throw ArgumentOutOfRangeError("filledTubesCount", "Specified argument was out of the range of valid values: " +
                                                          std::to_string(filledTubesCount) + " colours, the palette holds " +
                                                          std::to_string(_colors.size()) + ".");
  }
  if (emptyTubesCount < 0) throw ArgumentOutOfRangeError("emptyTubesCount");
  if (levelsCount < 1) throw ArgumentOutOfRangeError("levelsCount");
  ++m_runs;

  Run run{filledTubesCount, emptyTubesCount, levelsCount, dupLevel, dupQuantity, {}, {}, {}};
  run.pool.reserve(static_cast<std::size_t>(filledTubesCount) + static_cast<std::size_t>(emptyTubesCount));
  run.working.reserve(run.pool.capacity());
  run.empty.reserve(run.pool.capacity());

  FillTubes(run.working, run.pool, filledTubesCount, levelsCount);
  for (int i = 1; i <= emptyTubesCount; ++i) {
    run.pool.push_back(std::make_unique<TubeObj>(levelsCount, std::to_string(i + filledTubesCount)));
    run.empty.push_back(run.pool.back().get());
  }

  MixingPasses(run);
  BreakRuns(run, 2);
  BreakRuns(run, 1);
  if (dupLevel >= 1) PlantPairs(run);

  Shuffle(run.working);
  std::vector<TubeObj> result;
  result.reserve(run.pool.size());
  for (TubeObj* tube : run.working) result.push_back(std::move(*tube));
  for (TubeObj* tube : run.empty) result.push_back(std::move(*tube));

  if (!IsValidLevel(result, filledTubesCount, emptyTubesCount, levelsCount)) {
    // A fill that ended short (possible with very few colours) leaves tubes that are not full;
    // such a board is never handed out.
    ++m_retries;
    return GenerateLevel(filledTubesCount, emptyTubesCount, levelsCount, dupLevel, dupQuantity, tryCounter + 1, accept);
  }
  if (accept && !accept(result)) {
    ++m_refused;
    return GenerateLevel(filledTubesCount, emptyTubesCount, levelsCount, dupLevel, dupQuantity, tryCounter + 1, accept);
  }
  return result;
}

bool LevelGenerator::FillTubes(TubeList& tubes, std::vector<std::unique_ptr<TubeObj>>& pool, int filledTubesCount,
                               int levelsCount) {
  std::vector<Color> remaining = _colors;
  for (int a = 1; a <= filledTubesCount && !remaining.empty(); ++a) {
    const auto index = static_cast<std::size_t>(Random::Below(static_cast<int>(remaining.size())));
    const Color color = remaining[index];
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
    pool.push_back(std::make_unique<TubeObj>(levelsCount, std::to_string(a)));
    pool.back()->FillTube(color);
    tubes.push_back(pool.back().get());
  }
  return true;
}

// [SECTION] mixing passes
void LevelGenerator::MixingPasses(Run& run) {
  const int L = run.levels;
  int budget = STEP_BUDGET;
  std::vector<int> chunks;
  chunks.reserve(4);

  for (int pass = 1;; ++pass) {
    bool refill = true;
    while (true) {
      if (run.working.empty()) return;
      BuildChunks(chunks, pass, L);

      if (refill && run.empty.size() >= 2) {
        const std::size_t emptyBefore = run.empty.size();
        TubeObj* target = run.empty.front();
        FillToFullTube(run.working, *target, run.empty, L, chunks, false);
        run.empty.erase(run.empty.begin());
        run.working.push_back(target);
        refill = run.empty.size() >= 2;
        if (run.empty.size() >= emptyBefore) {
          // Every record this refill drew from ended empty: the segments only changed tubes.
          // Refills spend no budget, so with a single colour this would go round for ever.
          ++m_stalled;
          return;
        }
        continue;
      }

      int unlockedSegments = 0;
      bool anyUnlocked = false;
      TubeObj* target = nullptr;
      for (TubeObj* tube : run.working) {
        if (!tube->IsLockForSpread()) {
          anyUnlocked = true;
          unlockedSegments += tube->currentLevel;
        }
        if (tube->currentLevel > 0 && (target == nullptr || tube->currentLevel < target->currentLevel)) target = tube;
      }
      if (!anyUnlocked || target == nullptr) break;  // the pass ends

      const std::size_t skip = std::min(static_cast<std::size_t>(target->currentLevel), chunks.size());
      chunks.erase(chunks.begin(), chunks.begin() + static_cast<std::ptrdiff_t>(skip));
      FillToFullTube(run.working, *target, run.empty, L, chunks, unlockedSegments <= L);
      if (--budget == 0) return;
    }

    if (pass == 3) return;
    ShakeStep(run);
    RecomputeLocks(run.working);
    if (std::all_of(run.working.begin(), run.working.end(), [](const TubeObj* t) { return t->IsLockForSpread(); })) {
      return;
    }
  }
}

bool LevelGenerator::FillToFullTube(TubeList& tubes, TubeObj& emptyTube, TubeList& emptyTubes, int levelsCount,
                                    const std::vector<int>& colors, bool endFlag) {
  const int L = levelsCount;
  // Kept reversed, so that the front of the list is the back of the vector. The buffer is
  // reused from call to call: a run makes a few hundred of them.
  std::vector<int>& pending = m_pending;
  pending.assign(colors.rbegin(), colors.rend());
  int c = 0;
  int h = L;

  // Every test but the threshold h.
  auto couldGive = [&](const TubeObj& source) {
    const int n = source.currentLevel;
    if (n < 1 || n < c || source.IsLockForSpread() || source.id == emptyTube.id) return false;
    if (endFlag || c < 1) return true;
    // The top c segments are one colour, and the source gives all it holds or keeps that colour.
    const Color& top = source.levels[static_cast<std::size_t>(n - 1)];
    for (int i = 2; i <= c; ++i) {
      if (!ColorsMatch(source.levels[static_cast<std::size_t>(n - i)], top)) return false;
    }
    return n == c || ColorsMatch(source.levels[static_cast<std::size_t>(n - c - 1)], top);
  };
  auto eligible = [&](const TubeObj& source) { return source.currentLevel >= h && couldGive(source); };

  while (true) {
    if (c <= 0 && !endFlag) {
      if (pending.empty()) return true;
      c = pending.back();
      pending.pop_back();
    }

    int count = 0;
    int largest = 0;  // the fullest record that passes every test but the threshold
    for (const TubeObj* tube : tubes) {
      if (couldGive(*tube)) {
        largest = std::max(largest, tube->currentLevel);
        count += tube->currentLevel >= h ? 1 : 0;
      }
    }

    if (count == 0) {
      // Lowering h one step at a time admits nobody until it reaches `largest`: go there at
      // once. With nobody at any threshold, h ends at 0 or below.
      if (largest >= 1) {
        h = largest;
        continue;
      }
      h = std::min(h - 1, 0);
      // In the final mode a lower threshold admits nobody new: the target stays as it is
      // (possibly short), and the run's final check decides.
      if (endFlag) return true;
      --c;
      if (c >= 1) {
        // No tube can supply this chunk: take c - 1 now and 1 later.
        pending.push_back(1);
        h = L;
      }
      if (c >= 1 || !pending.empty()) continue;
      endFlag = true;
      pending.assign(colors.rbegin(), colors.rend());
      continue;
    }

    if (endFlag) {
      if (emptyTube.currentLevel >= L) return true;
      TubeObj* source = nullptr;
      for (TubeObj* tube : tubes) {
        if (eligible(*tube)) {
          source = tube;
          break;
        }
      }
      // From this one source only: if it runs dry first, the target stays short.
      while (emptyTube.currentLevel < L) {
        const bool last = source->currentLevel == 1;
        if (!MoveOne(tubes, *source, emptyTube, emptyTubes) || last) return true;
      }
      return true;
    }

    int pick = Random::Below(count);
    TubeObj* source = nullptr;
    for (TubeObj* tube : tubes) {
      if (eligible(*tube) && pick-- == 0) {
        source = tube;
        break;
      }
    }
    for (; c > 0; --c) {
      if (!MoveOne(tubes, *source, emptyTube, emptyTubes)) return true;  // target full
    }
  }
}

// [SECTION] shake step and locks
void LevelGenerator::ShakeStep(Run& run) const {
  const int L = run.levels;
  std::vector<TubeObj*> candidates;
  for (TubeObj* tube : run.working) {
    if (tube->currentLevel == L && L >= 2 && !ColorsMatch(AtDepth(*tube, 1), AtDepth(*tube, 2))) {
      candidates.push_back(tube);
    }
  }
  if (candidates.size() < 2) return;

  // Popped colours by exact value, in the order they first came up.
  std::vector<std::pair<Color, int>> table;
  auto entry = [&](const Color& color) -> std::pair<Color, int>* {
    for (auto& item : table) {
      if (ColorsIdentical(item.first, color)) return &item;
    }
    return nullptr;
  };
  for (TubeObj* tube : candidates) {
    const Color top = tube->levels.back();
    if (auto* item = entry(top)) {
      ++item->second;
    } else {
      table.emplace_back(top, 1);
    }
    tube->PopColor();
  }

  std::vector<TubeObj*> aside;
  for (TubeObj* tube : candidates) {
    auto* item = tube->currentLevel > 0 ? entry(tube->levels.back()) : nullptr;
    if (item != nullptr && item->second >= 1) {
      tube->PushColor(item->first);
      --item->second;
    } else {
      aside.push_back(tube);
    }
  }
  for (TubeObj* tube : aside) {
    for (auto& item : table) {
      if (item.second >= 1) {
        tube->PushColor(item.first);
        --item.second;
        break;
      }
    }
  }
}

void LevelGenerator::RecomputeLocks(const TubeList& tubes) {
  for (TubeObj* tube : tubes) {
    bool locked = true;
    for (int k = 0; k + 2 < tube->currentLevel; ++k) {
      if (ColorsMatch(tube->levels[static_cast<std::size_t>(k)], tube->levels[static_cast<std::size_t>(k + 1)])) {
        locked = false;
        break;
      }
    }
    tube->lockForSpread = locked;
  }
}

// [SECTION] run breaking and planting
void LevelGenerator::BreakRuns(const Run& run, int depth) {
  std::vector<TubeObj*> candidates;
  for (TubeObj* tube : run.working) {
    if (tube->currentLevel == run.levels && tube->currentLevel >= depth + 1 &&
        ColorsMatch(AtDepth(*tube, depth), AtDepth(*tube, depth + 1))) {
      candidates.push_back(tube);
    }
  }
  if (candidates.size() < 2) return;

  std::vector<Color> colors;
  colors.reserve(candidates.size());
  for (TubeObj* tube : candidates) colors.push_back(AtDepth(*tube, depth));
  Shuffle(colors);
  for (TubeObj* tube : candidates) {
    const Color& beneath = AtDepth(*tube, depth + 1);
    auto other = std::find_if(colors.begin(), colors.end(), [&](const Color& c) { return !ColorsMatch(c, beneath); });
    if (other == colors.end()) continue;
    AtDepth(*tube, depth) = *other;
    colors.erase(other);
  }
}

void LevelGenerator::PlantPairs(const Run& run) {
  const int D = run.dupLevel;
  std::vector<TubeObj*> candidates;
  for (TubeObj* tube : run.working) {
    if (tube->currentLevel == run.levels && tube->currentLevel >= D + 1 &&
        !ColorsMatch(AtDepth(*tube, D), AtDepth(*tube, D + 1))) {
      candidates.push_back(tube);
    }
  }
  const int present = run.filled - static_cast<int>(candidates.size());
  if (present >= run.dupQuantity) return;

  int need = run.dupQuantity - present;
  std::vector<const std::string*> used;
  auto isUsed = [&](const TubeObj* tube) {
    return std::any_of(used.begin(), used.end(), [&](const std::string* id) { return *id == tube->id; });
  };
  for (TubeObj* t : candidates) {
    if (need < 1) break;
    for (TubeObj* u : candidates) {
      if (isUsed(u)) continue;
      const bool belowTakesAt = ColorsMatch(AtDepth(*t, D + 1), AtDepth(*u, D));
      const bool atTakesBelow = ColorsMatch(AtDepth(*t, D), AtDepth(*u, D + 1));
      if (need >= 2 && belowTakesAt && atTakesBelow) {
        std::swap(AtDepth(*t, D), AtDepth(*u, D));  // both gain a pair
        used.push_back(&t->id);
        need -= 2;
        break;
      }
      if (belowTakesAt && !atTakesBelow) {
        std::swap(AtDepth(*t, D), AtDepth(*u, D));  // t gains a pair
        used.push_back(&t->id);
        need -= 1;
        break;
      }
    }
  }
}

// [SECTION] the shape check
bool LevelGenerator::IsValidLevel(const std::vector<TubeObj>& tubes, int filledTubesCount, int emptyTubesCount,
                                  int levelsCount) const {
  if (tubes.size() != static_cast<std::size_t>(filledTubesCount) + static_cast<std::size_t>(emptyTubesCount)) {
    return false;
  }
  std::vector<std::pair<Color, int>> counts;
  for (std::size_t i = 0; i < tubes.size(); ++i) {
    const TubeObj& tube = tubes[i];
    const int expected = i < static_cast<std::size_t>(filledTubesCount) ? levelsCount : 0;
    if (tube.levelsQuantity != levelsCount || tube.currentLevel != expected ||
        tube.levels.size() != static_cast<std::size_t>(expected)) {
      return false;
    }
    for (const Color& color : tube.levels) {
      auto found = std::find_if(counts.begin(), counts.end(),
                                [&](const auto& item) { return ColorsIdentical(item.first, color); });
      if (found == counts.end()) {
        counts.emplace_back(color, 1);
      } else {
        ++found->second;
      }
    }
  }
  if (counts.size() != static_cast<std::size_t>(filledTubesCount)) return false;
  for (const auto& counted : counts) {
    // not a structured binding: clang 14 (the fuzz build) cannot capture one in the lambda
    const Color& color = counted.first;
    if (counted.second != levelsCount) return false;
    const bool inPalette = std::any_of(_colors.begin(), _colors.end(),
                                       [&](const Color& entry) { return ColorsIdentical(entry, color); });
    if (!inPalette) return false;
  }
  return true;
}

}  // namespace vials

#pragma once
// LevelGenerator: the starting layout of every generated level.
//
// A run starts from solved tubes (each full of one colour), mixes them by pouring segments
// between tubes in chunks (a source either gives away everything it holds or keeps at least
// one segment of the colour it gives), breaks up runs of one colour near the top, and plants a
// chosen number of same-colour pairs at a chosen depth. The result is F full records followed
// by E empty ones.
//
// All draws come from the global random source (Random::Below). The records of a run live in
// one pool; the working and empty lists hold pointers into it, so a record keeps its address
// while it moves from one list to the other.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "generation/tube_obj.h"
#include "platform/base/color.h"

namespace vials {

class LevelGenerator {
 public:
  // Records by address; the run owns them.
  using TubeList = std::vector<TubeObj*>;

  // Mixing passes share this many target fills.
  static constexpr int STEP_BUDGET = 200;
  // GenerateLevel gives up (returns none) above this retry count.
  static constexpr int MAX_TRY_COUNTER = 6;

  // Whether a finished layout may be handed out (the model controller proves it solvable).
  using Acceptance = std::function<bool(const std::vector<TubeObj>&)>;

  explicit LevelGenerator(std::vector<Color> colors);

  // F full records of L segments in F distinct palette colours, shuffled, then E empty records.
  // A run whose result breaks that shape, or that `accept` refuses, is retried with
  // tryCounter + 1; none once tryCounter is above MAX_TRY_COUNTER. F above the palette size, or
  // negative counts, are out of range.
  std::optional<std::vector<TubeObj>> GenerateLevel(int filledTubesCount, int emptyTubesCount, int levelsCount,
                                                    int dupLevel, int dupQuantity, int tryCounter,
                                                    const Acceptance& accept = {});

  // Seeds `tubes` with F full records of distinct random palette colours, ids "1".."F",
  // drawn from `pool`. Always true.
  bool FillTubes(TubeList& tubes, std::vector<std::unique_ptr<TubeObj>>& pool, int filledTubesCount,
                 int levelsCount);

  // Fills `emptyTube` from the other records of `tubes`, in the chunk sizes `colors` lists.
  // A source left empty moves to the end of `emptyTubes` at once. In the final mode (`endFlag`)
  // it pours from the first eligible source only, and returns with the target short when that
  // source runs dry or no record can give. Always true.
  bool FillToFullTube(TubeList& tubes, TubeObj& emptyTube, TubeList& emptyTubes, int levelsCount,
                      const std::vector<int>& colors, bool endFlag);

  // A uniform integer from 0 to max inclusive.
  static int GetRandomInt(int max);

  // Fisher-Yates from the back: for i = count - 1 down to 1, swap i with GetRandomInt(i).
  template <typename T>
  static void Shuffle(std::vector<T>& list) {
    for (std::size_t i = list.size(); i-- > 1;) {
      const auto j = static_cast<std::size_t>(GetRandomInt(static_cast<int>(i)));
      std::swap(list[i], list[j]);
    }
  }

  // Whether `tubes` has the shape of a finished level: F records holding L segments each,
  // then E empty records of capacity L, every colour exactly L times, F distinct colours of
  // the palette.
  bool IsValidLevel(const std::vector<TubeObj>& tubes, int filledTubesCount, int emptyTubesCount,
                    int levelsCount) const;

  const std::vector<Color>& Colors() const { return _colors; }

  // diagnostics, counted since construction
  std::int64_t Runs() const { return m_runs; }
  std::int64_t Retries() const { return m_retries; }          // runs whose result was broken
  std::int64_t Refused() const { return m_refused; }          // well-shaped runs `accept` refused
  std::int64_t StalledPasses() const { return m_stalled; }    // mixing ended by refills going round

 private:
  struct Run;

  void MixingPasses(Run& run);
  void ShakeStep(Run& run) const;
  static void RecomputeLocks(const TubeList& tubes);
  static void BreakRuns(const Run& run, int depth);
  static void PlantPairs(const Run& run);

  std::vector<Color> _colors;
  std::vector<int> m_pending;  // FillToFullTube's chunk list, kept for its capacity
  std::int64_t m_runs = 0;
  std::int64_t m_retries = 0;
  std::int64_t m_refused = 0;
  std::int64_t m_stalled = 0;
};

}  // namespace vials

#include "generation/model_controller.h"

#include "generation/app_settings.h"
#include "generation/level_json.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

namespace vials {

namespace {

// GenerateLevel tries MAX_TRY_COUNTER + 1 times per call; this many calls make a failure
// practically impossible even for the two-colour rows, where one run in three ends short.
constexpr int GENERATE_ROUNDS = 4;

// A valid board built without mixing, for the case all the rounds above fail: segment k of tube
// t gets colour (t + k) mod F, so every colour occurs once per height, L times in all.
std::vector<TubeObj> FallbackLayout(const std::vector<Color>& palette, const LevelParams& p) {
  // Drawing without replacement gives each tube index its own palette entry. The palette must hold
  // at least F colours, which GenerateModel checks before it comes here.
  std::vector<Color> remaining = palette;
  std::vector<Color> chosen;
  for (int i = 0; i < p.filledTubes; ++i) {
    const auto index = static_cast<std::size_t>(Random::Below(static_cast<int>(remaining.size())));
    chosen.push_back(remaining[index]);
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
  }
  std::vector<TubeObj> tubes;
  for (int t = 0; t < p.filledTubes + p.emptyTubes; ++t) {
    tubes.emplace_back(p.levels, std::to_string(t + 1));
    if (t >= p.filledTubes) continue;
    // With F = 4 and L = 4, tube 0 holds colours 0 1 2 3 and tube 1 holds 1 2 3 0. Each colour
    // thus occurs L times, just enough to fill one tube.
    for (int k = 0; k < p.levels; ++k) tubes.back().PushColor(chosen[static_cast<std::size_t>((t + k) % p.filledTubes)]);
  }
  return tubes;
}

}  // namespace

// m_colors is declared before m_generator, so it already exists, empty, when the generator is
// built from it.
ModelController::ModelController(const RewardServiceFactory& createRewardService) : m_generator(m_colors) {
  if (createRewardService) _progressObserver = createRewardService();
}

void ModelController::SetColors(std::vector<Color> colors) {
  m_colors = std::move(colors);
  // The generator works on its own copy, so it has to be rebuilt or it would go on dealing the old
  // colours.
  m_generator = LevelGenerator(m_colors);
}

bool ModelController::IsTutorial(int currentLevel) const {
  // The first test keeps out 0, which the size comparison alone would accept.
  return currentLevel >= 1 && static_cast<std::size_t>(currentLevel) <= m_tutorials.size();
}

void ModelController::Generate(int currentLevel) {
  if (IsTutorial(currentLevel)) {
    m_level = GenerateTutorial(currentLevel);
    return;
  }
  m_level = GenerateModel(currentLevel);
  // The number after the layout: a number on file always names the layout beside it.
  AppSettings::SetCurrentLevel(m_level);
  AppSettings::SetCurrentLevelNumber(currentLevel);
}

bool ModelController::Reload(int currentLevel) {
  if (IsTutorial(currentLevel)) {
    m_level = GenerateTutorial(currentLevel);
    return true;
  }
  try {
    m_level = AppSettings::CurrentLevel();
    return true;
  } catch (const LevelJsonError& error) {
    Log::Warning("the saved layout of level " + std::to_string(currentLevel) + " (preference \"" +
                 AppSettings::CURRENT_LEVEL_KEY + "\") cannot be read (" + error.what() +
                 "); the level starts with a fresh layout");
    Generate(currentLevel);
    return false;
  }
}

void ModelController::AddEmptyTube() {
  TubeModel tube;
  tube.SetSegmentTargetCount(m_level.TubeSegmentsCount());
  // Appending keeps the existing tube indices valid for moves recorded by index.
  m_level.Tubes().push_back(std::move(tube));
}

LevelModel ModelController::GenerateTutorial(int currentLevel) const {
  if (!IsTutorial(currentLevel)) throw IndexOutOfRange("currentLevel");
  return ReadPlayableLevelJson(m_tutorials[static_cast<std::size_t>(currentLevel - 1)]);
}

LevelModel ModelController::GenerateModel(int currentLevel) {
  const LevelParams p = GenerateLevelParams(currentLevel);
  // Level -33 still gives (-35) / 9 + 4 = 1 colour; from -34 down the count is 0 or less.
  if (p.filledTubes < 1) {
    throw ArgumentOutOfRangeError("currentLevel", "Level " + std::to_string(currentLevel) + " has no colour to sort (" +
                                                      std::to_string(p.filledTubes) + " colours).");
  }
  if (p.filledTubes > static_cast<int>(m_colors.size())) {
    throw ArgumentError("Level " + std::to_string(currentLevel) + " needs " + std::to_string(p.filledTubes) +
                            " colours; the palette holds " + std::to_string(m_colors.size()) + ".",
                        "m_colors");
  }

  // A refused layout is dealt again from a stream of its own, and afterwards the global
  // sequence goes on from where the first deal left it: every later level comes out as it
  // would have had this one been solvable, and a seeded run still repeats exactly.
  std::optional<std::uint64_t> resume;
  // Counts over all rounds, so a later round does not reuse an earlier multiplier. The seeds
  // derive from the state at the first refusal, not from the current one, which keeps them
  // repeatable.
  std::uint64_t refusals = 0;
  const LevelGenerator::Acceptance accept = [&](const std::vector<TubeObj>& layout) {
    LevelModel model;
    LevelModelExtensions::Setup(model, &layout, p.filledTubes, p.levels);
    if (LayoutAccepted(model)) return true;
    if (!resume) resume = Random::State();
    ++refusals;
    Random::Seed(RandomStream(*resume ^ (0xA0761D6478BD642FULL * refusals)).Next());
    return false;
  };

  std::optional<std::vector<TubeObj>> records;
  // Stops at the first accepted layout; a round that yields none leaves records empty.
  for (int round = 0; round < GENERATE_ROUNDS && !records; ++round) {
    records = m_generator.GenerateLevel(p.filledTubes, p.emptyTubes, p.levels, p.dupLevel, p.dupQuantity, 0, accept);
  }
  LevelModel model;
  if (records) {
    LevelModelExtensions::Setup(model, &*records, p.filledTubes, p.levels);
  } else {
    Log::Warning("level " + std::to_string(currentLevel) + ": no mixed layout came out; using a plain one");
    const std::vector<TubeObj> plain = FallbackLayout(m_colors, p);
    LevelModelExtensions::Setup(model, &plain, p.filledTubes, p.levels);
    if (!LayoutAccepted(model)) Log::Warning("level " + std::to_string(currentLevel) + ": the plain layout is not proven solvable");
  }
  // Must come after the fallback, whose colour draws are then undone as well. Without a refusal
  // there is nothing to restore and the sequence simply runs on.
  if (resume) Random::Seed(*resume);
  return model;
}

bool ModelController::LayoutAccepted(const LevelModel& level) {
  if (m_layoutCheck) return m_layoutCheck(level);
  m_solver.Solve(level, PROOF_STATE_BUDGET, m_proof);
  // A layout won as dealt (a row of one colour) is played as it always was.
  return m_proof.status == SolveStatus::Solved || m_proof.status == SolveStatus::Won;
}

void ModelController::Update() {
  if (_progressObserver) _progressObserver->ProcessPendingEvents();
}

// Appends tubes without clearing, so the model must come in empty. The null check precedes the
// first change to it.
void LevelModelExtensions::Setup(LevelModel& model, const std::vector<TubeObj>* tubeObjects, int filledTubes,
                                 int levelsCount) {
  if (tubeObjects == nullptr) throw ArgumentNullError("tubeObjects");
  model.SetTubeSegmentsCount(levelsCount);
  model.SetTargetTubes(filledTubes);
  for (const TubeObj& record : *tubeObjects) {
    TubeModel tube;
    TubeModelExtensions::Setup(tube, &record);
    model.Tubes().push_back(std::move(tube));
  }
}

void TubeModelExtensions::Setup(TubeModel& model, const TubeObj* tubeObject) {
  if (tubeObject == nullptr) throw ArgumentNullError("tubeObject");
  model.SetSegmentTargetCount(tubeObject->levelsQuantity);
  // Keeps the record's bottom-first order; segments are added to those already there, so this too
  // needs an empty model.
  for (const Color& color : tubeObject->levels) model.Segments().emplace_back(color);
}

}  // namespace vials

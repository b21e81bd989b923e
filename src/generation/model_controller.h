#pragma once
// ModelController: owns the current level. A level number is either a tutorial, parsed from
// its level JSON, or generated from the parameters of its number; a generated level's starting
// layout is saved and read back on restart. It also owns the reward service and drives it
// once per frame.
//
// The palette and the tutorial texts are the scene's data: the app sets them (see
// generation/level_assets.h for reading them from the assets folder).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/level_model.h"
#include "core/level_source.h"
#include "generation/level_generator.h"
#include "generation/level_params.h"
#include "generation/reward_service.h"
#include "generation/tube_obj.h"
#include "platform/base/color.h"
#include "platform/scene/component.h"
#include "solver/solver.h"

namespace vials {

class ModelController : public Component, public LevelSource {
 public:
  // Creates the generator (with the palette set so far, none yet) and the reward service;
  // a factory that throws makes the construction fail. Without a factory there is none.
  explicit ModelController(const RewardServiceFactory& createRewardService = {});

  // the current level; never absent
  LevelModel& Level() override { return m_level; }
  const LevelModel& Level() const { return m_level; }
  void SetLevel(LevelModel level) { m_level = std::move(level); }

  // the palette, at least 9 colours; setting it gives the generator a copy
  const std::vector<Color>& Colors() const { return m_colors; }
  void SetColors(std::vector<Color> colors);
  // the tutorial levels as level JSON, one per level number from 1
  const std::vector<std::string>& Tutorials() const { return m_tutorials; }
  void SetTutorials(std::vector<std::string> tutorials) { m_tutorials = std::move(tutorials); }

  bool IsTutorial(int currentLevel) const;

  // A fresh layout for level `currentLevel`; a generated one is saved as the starting layout,
  // with the level's number.
  void Generate(int currentLevel);
  // The saved starting layout again (a tutorial is read again from its text). When nothing
  // readable was saved, the level is generated afresh and saved, with a warning in the log, and
  // the answer is false.
  bool Reload(int currentLevel);
  // One more empty tube of the level's capacity at the end; the saved layout is not changed.
  void AddEmptyTube();

  LevelModel GenerateTutorial(int currentLevel) const;
  // Never a broken board: a number whose row gives no colour is out of range (the error names
  // the number). Every layout is proven solvable, without the reward tube, before it is handed
  // on; one that is not is dealt again through the generator's next tryCounter.
  LevelModel GenerateModel(int currentLevel);
  static LevelParams GenerateLevelParams(int currentLevel) { return vials::GenerateLevelParams(currentLevel); }

  // Whether a dealt layout may be played; by default, whether the solver wins it within
  // PROOF_STATE_BUDGET states (or finds it won as it is). Tests put their own in; an empty one restores the default.
  using LayoutCheck = std::function<bool(const LevelModel&)>;
  static constexpr std::int64_t PROOF_STATE_BUDGET = Solver::DEFAULT_STATE_BUDGET;
  void SetLayoutCheck(LayoutCheck check) { m_layoutCheck = std::move(check); }

  LevelGenerator& Generator() { return m_generator; }
  // none when the scene gave no factory
  RewardService* ProgressObserver() const { return _progressObserver.get(); }

 protected:
  void Update() override;

 private:
  bool LayoutAccepted(const LevelModel& level);

  std::vector<Color> m_colors;
  std::vector<std::string> m_tutorials;
  LevelModel m_level;
  LevelGenerator m_generator;
  std::unique_ptr<RewardService> _progressObserver;
  Solver m_solver;  // kept for its buffers: a proof costs no allocation once warmed up
  SolveResult m_proof;
  LayoutCheck m_layoutCheck;
};

// Generator records into level models.
struct LevelModelExtensions {
  // Capacity and target from the arguments, then one tube per record in order. Absent records
  // are an argument-null error naming "tubeObjects".
  static void Setup(LevelModel& model, const std::vector<TubeObj>* tubeObjects, int filledTubes, int levelsCount);
};

struct TubeModelExtensions {
  // Capacity and colours (bottom first) of the record; its id and lock flag are not carried.
  static void Setup(TubeModel& model, const TubeObj* tubeObject);
};

}  // namespace vials

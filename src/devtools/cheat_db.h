#pragma once
// The cheats of the cheat panel: records with the key text that runs them, kept in a CheatDb in
// the order they were authored (assets/cheats.json). The panel finds a cheat by a quick hash
// pre-test, then the exact key.
//
//   {"cheats": [{"type": "LevelCompleteCheat", "key": "win"}, {"type": "ExtraTubeCheat", "key": "tube"}]}

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vials {

// The hash of a cheat key: any string hash would do, as long as the set-up and the look-up
// share it (32-bit FNV-1a over the UTF-8 bytes).
std::int32_t CheatHash(std::string_view text);

class CheatBase {
 public:
  explicit CheatBase(std::string key) : m_key(std::move(key)) {}
  virtual ~CheatBase() = default;

  const std::string& Key() const { return m_key; }
  std::int32_t Hash() const { return m_hash; }

  // Sets Hash from Key.
  void Init() { m_hash = CheatHash(m_key); }
  virtual void Use() = 0;

 private:
  std::string m_key;
  std::int32_t m_hash = 0;
};

// Counts the level as won, the same way the developer's skip button does (SkipLevelEvent).
class LevelCompleteCheat : public CheatBase {
 public:
  using CheatBase::CheatBase;
  void Use() override;
};

// One more empty tube, at any time and as often as asked: it asks for the add-tube reward
// (RewardedAdsRequest of type Tube), which the reward service grants at once.
class ExtraTubeCheat : public CheatBase {
 public:
  using CheatBase::CheatBase;
  void Use() override;
};

class CheatDb {
 public:
  std::vector<std::unique_ptr<CheatBase>>& Cheats() { return m_cheats; }
  const std::vector<std::unique_ptr<CheatBase>>& Cheats() const { return m_cheats; }

  // Init every cheat, in order.
  void Init();

  // The records of the JSON text, in order. A record of an unknown type, or without a key, is
  // left out with a warning; text that is not such a document gives no cheats, with a warning.
  // `origin` names the text in the warnings.
  static CheatDb Parse(std::string_view json, const std::string& origin);
  // The same for a resource ("cheats.json"); a missing one gives no cheats, with a warning.
  static CheatDb Load(std::string_view resource);

 private:
  std::vector<std::unique_ptr<CheatBase>> m_cheats;
};

}  // namespace vials

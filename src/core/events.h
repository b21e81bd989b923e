#pragma once
// The event records carried by EventBus. Small values whose fields are fixed at construction.

#include <cstdint>
#include <memory>

namespace vials {

enum class AdsRewardType : std::int32_t {
  Tube = 0,        // one extra empty tube
  Restart = 1,
  Background = 2,  // a background and its theme
};

// The payload of a reward (the backgrounds dialog's theme reward).
class IRewardData {
 public:
  virtual ~IRewardData() = default;
};

class ActivateCheatPanelEvent {};

class SelectLevelEvent {
 public:
  explicit SelectLevelEvent(std::int32_t level) : m_level(level) {}
  std::int32_t Level() const { return m_level; }

 private:
  std::int32_t m_level;
};

class SkipLevelEvent {};

// Raised when the player goes on: carries the number of the level that follows.
class LevelCompleteEvent {
 public:
  explicit LevelCompleteEvent(std::int32_t level) : m_level(level) {}
  std::int32_t Level() const { return m_level; }

 private:
  std::int32_t m_level;
};

class LevelRestartAdsEvent {};

namespace detail {
class RewardRecord {
 public:
  RewardRecord(AdsRewardType type, std::shared_ptr<IRewardData> data) : m_type(type), m_data(std::move(data)) {}
  AdsRewardType RewardType() const { return m_type; }
  // May be none.
  const std::shared_ptr<IRewardData>& RewardData() const { return m_data; }

 private:
  AdsRewardType m_type;
  std::shared_ptr<IRewardData> m_data;
};
}  // namespace detail

class RewardedAdsRequest : public detail::RewardRecord {
 public:
  using RewardRecord::RewardRecord;
};

class AdsRewarEarnedEvent : public detail::RewardRecord {
 public:
  using RewardRecord::RewardRecord;
};

}  // namespace vials

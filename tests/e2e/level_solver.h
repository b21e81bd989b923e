#pragma once
// A small solver for tests: reads a dumped level, finds a sequence of one-segment moves that
// fills the target number of tubes, under the game's move rule.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vials::test {

struct SolverLevel {
  int target = 0;
  std::vector<int> capacity;
  std::vector<std::vector<int>> tubes;  // colour ids, bottom first
};

inline SolverLevel ReadSolverLevel(const nlohmann::json& level) {
  SolverLevel out;
  out.target = level["m_targetTubes"].get<int>();
  std::vector<std::string> colours;
  for (const auto& tube : level["m_tubes"]) {
    out.capacity.push_back(tube["m_segmentTargetCount"].get<int>());
    std::vector<int> ids;
    for (const auto& segment : tube["m_segments"]) {
      const std::string key = segment["m_color"].dump();
      std::size_t id = 0;
      while (id < colours.size() && colours[id] != key) ++id;
      if (id == colours.size()) colours.push_back(key);
      ids.push_back(static_cast<int>(id));
    }
    out.tubes.push_back(ids);
  }
  return out;
}

// Depth-first search over states; moves a whole-run-aware order first (onto the same colour,
// then into empty tubes) so solutions stay short. Returns (from, to) pairs, or none.
inline std::optional<std::vector<std::pair<int, int>>> Solve(const SolverLevel& level, int maxStates = 2'000'000) {
  const int n = static_cast<int>(level.tubes.size());
  auto filled = [&](const std::vector<std::vector<int>>& tubes) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
      const auto& t = tubes[static_cast<std::size_t>(i)];
      if (static_cast<int>(t.size()) != level.capacity[static_cast<std::size_t>(i)]) continue;
      bool same = true;
      for (int c : t) same = same && c == t.front();
      count += same ? 1 : 0;
    }
    return count;
  };
  std::set<std::vector<std::vector<int>>> seen;
  std::vector<std::pair<int, int>> path;
  std::vector<std::vector<int>> state = level.tubes;
  int visited = 0;
  std::function<bool()> search = [&]() -> bool {
    if (filled(state) == level.target) return true;
    if (!seen.insert(state).second || ++visited > maxStates) return false;
    for (int pass = 0; pass < 2; ++pass) {
      for (int from = 0; from < n; ++from) {
        auto& source = state[static_cast<std::size_t>(from)];
        if (source.empty()) continue;
        for (int to = 0; to < n; ++to) {
          if (to == from) continue;
          auto& target = state[static_cast<std::size_t>(to)];
          const bool onto = !target.empty() &&
                            static_cast<int>(target.size()) < level.capacity[static_cast<std::size_t>(to)] &&
                            target.back() == source.back();
          if (pass == 0 ? !onto : !target.empty()) continue;
          target.push_back(source.back());
          source.pop_back();
          path.emplace_back(from, to);
          if (search()) return true;
          path.pop_back();
          source.push_back(target.back());
          target.pop_back();
        }
      }
    }
    return false;
  };
  if (search()) return path;
  return std::nullopt;
}

// The script clicks that win a dumped level, then press the congratulations' next button; each
// move is given time to land (a tube still being flown into is not taken as the next source).
// An unsolvable level fails the test and gives no clicks.
inline std::string WinningClicks(const nlohmann::json& level, const std::string& settle = "1.5") {
  const auto solution = Solve(ReadSolverLevel(level));
  EXPECT_TRUE(solution) << level;
  std::string script;
  if (!solution) return script;
  for (auto [from, to] : *solution) {
    script += "click tube:" + std::to_string(from) + "\nclick tube:" + std::to_string(to) + "\nwait " + settle + "\n";
  }
  // The congratulations come a second after the win.
  return script + "wait 1.2\nclick next\nwait 0.5\n";
}

}  // namespace vials::test

#pragma once
// VisitedSet: the states a search has seen, as keys of a fixed number of 64-bit words.
//
// Open addressing with linear probing in flat arrays, so an insert touches one or two cache lines
// and never allocates (the table doubles when half full, which a search does a handful of times
// at most). Each slot carries the number of the search that wrote it: starting a new search is
// one increment, not a clear of the whole table, which keeps repeated small searches cheap.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace vials {

class VisitedSet {
 public:
  // Forgets every key and fixes the key length for the next search.
  void Reset(int words) {
    m_words = words;
    if (m_stamps.empty()) Allocate(INITIAL_SLOTS);
    if (m_keys.size() < m_stamps.size() * static_cast<std::size_t>(m_words)) {
      m_keys.resize(m_stamps.size() * static_cast<std::size_t>(m_words));
    }
    if (++m_epoch == 0) {  // after four billion searches the stamps wrap: clear them once
      std::fill(m_stamps.begin(), m_stamps.end(), 0U);
      m_epoch = 1;
    }
    m_count = 0;
  }

  // False when `key` was already there.
  bool Insert(const std::uint64_t* key) {
    const std::size_t mask = m_stamps.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (m_stamps[i] == m_epoch) {
      if (std::memcmp(&m_keys[i * static_cast<std::size_t>(m_words)], key,
                      sizeof(std::uint64_t) * static_cast<std::size_t>(m_words)) == 0) {
        return false;
      }
      i = (i + 1) & mask;
    }
    Store(i, key);
    if (++m_count * 2 > m_stamps.size()) Grow();
    return true;
  }

  std::size_t Count() const { return m_count; }

 private:
  static constexpr std::size_t INITIAL_SLOTS = 1U << 12U;

  std::uint64_t Hash(const std::uint64_t* key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL;
    for (int w = 0; w < m_words; ++w) {
      h = (h ^ key[w]) * 0xBF58476D1CE4E5B9ULL;
      h ^= h >> 31U;
    }
    h *= 0x94D049BB133111EBULL;
    return h ^ (h >> 29U);
  }

  void Store(std::size_t slot, const std::uint64_t* key) {
    std::memcpy(&m_keys[slot * static_cast<std::size_t>(m_words)], key,
                sizeof(std::uint64_t) * static_cast<std::size_t>(m_words));
    m_stamps[slot] = m_epoch;
  }

  void Allocate(std::size_t slots) {
    m_stamps.assign(slots, 0U);
    m_keys.assign(slots * static_cast<std::size_t>(m_words), 0U);
  }

  void Grow() {
    std::vector<std::uint64_t> keys = std::move(m_keys);
    std::vector<std::uint32_t> stamps = std::move(m_stamps);
    Allocate(stamps.size() * 2);
    const std::size_t mask = m_stamps.size() - 1;
    for (std::size_t old = 0; old < stamps.size(); ++old) {
      if (stamps[old] != m_epoch) continue;
      const std::uint64_t* key = &keys[old * static_cast<std::size_t>(m_words)];
      std::size_t i = Hash(key) & mask;
      while (m_stamps[i] == m_epoch) i = (i + 1) & mask;
      Store(i, key);
    }
  }

  int m_words = 1;
  std::uint32_t m_epoch = 0;
  std::size_t m_count = 0;
  std::vector<std::uint32_t> m_stamps;  // slot in use when equal to m_epoch
  std::vector<std::uint64_t> m_keys;    // m_words per slot
};

}  // namespace vials

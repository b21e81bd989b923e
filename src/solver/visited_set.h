#pragma once
// VisitedSet: the states a search has seen, as keys of a fixed number of 64-bit words, each
// with a 64-bit hash that the caller keeps.
//
// Open addressing with linear probing in flat arrays: a slot's hash and the number of the search
// that wrote it sit side by side, so a probe reads one cache line and reads a key only when the
// hashes agree; nothing is allocated per insert (the table doubles when half full, which a search
// does a handful of times at most, moving keys by their stored hashes). Starting a new search is
// one increment of that number, not a clear of the whole table, which keeps repeated small
// searches cheap.
//
// Equal states must have equal hashes; states with equal hashes are told apart by the caller's
// `same`, so one state may be written as more than one key: the set never compares keys itself.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace vials {

class VisitedSet {
 public:
  // Forgets every key and fixes the key length for the next search.
  void Reset(int words) {
    m_words = static_cast<std::size_t>(words);
    if (m_meta.empty()) m_meta.assign(INITIAL_SLOTS * 2, 0);
    if (m_keys.size() < Capacity() * m_words) m_keys.resize(Capacity() * m_words);
    ++m_epoch;  // 64 bits: never wraps
    m_count = 0;
  }

  // False when a key that `same(storedKey)` accepts was already there under `hash`.
  template <typename Same>
  bool Insert(const std::uint64_t* key, std::uint64_t hash, Same&& same) {
    const std::size_t mask = Capacity() - 1;
    std::size_t i = Index(hash) & mask;
    for (; m_meta[2 * i + 1] == m_epoch; i = (i + 1) & mask) {
      if (m_meta[2 * i] == hash && same(static_cast<const std::uint64_t*>(&m_keys[i * m_words]))) return false;
    }
    Store(i, key, hash);
    if (++m_count * 2 > Capacity()) Grow();
    return true;
  }

  std::size_t Count() const { return m_count; }

 private:
  static constexpr std::size_t INITIAL_SLOTS = 1U << 12U;

  std::size_t Capacity() const { return m_meta.size() / 2; }
  // The caller's hash may be a sum of mixed parts: folding its high bits in guards against a
  // weak low end.
  static std::size_t Index(std::uint64_t hash) { return static_cast<std::size_t>(hash ^ (hash >> 29U)); }

  void Store(std::size_t i, const std::uint64_t* key, std::uint64_t hash) {
    m_meta[2 * i] = hash;
    m_meta[2 * i + 1] = m_epoch;
    std::copy(key, key + m_words, &m_keys[i * m_words]);
  }

  void Grow() {
    std::vector<std::uint64_t> meta = std::move(m_meta);
    std::vector<std::uint64_t> keys = std::move(m_keys);
    m_meta.assign(meta.size() * 2, 0);
    m_keys.assign(Capacity() * m_words, 0);
    const std::size_t mask = Capacity() - 1;
    for (std::size_t old = 0; old < meta.size() / 2; ++old) {
      if (meta[2 * old + 1] != m_epoch) continue;
      std::size_t i = Index(meta[2 * old]) & mask;
      while (m_meta[2 * i + 1] == m_epoch) i = (i + 1) & mask;
      Store(i, &keys[old * m_words], meta[2 * old]);
    }
  }

  std::size_t m_words = 1;
  std::uint64_t m_epoch = 0;
  std::size_t m_count = 0;
  std::vector<std::uint64_t> m_meta;  // per slot: hash, then the search that wrote it (in use when m_epoch)
  std::vector<std::uint64_t> m_keys;  // m_words per slot
};

}  // namespace vials

#pragma once
// VisitedSet: the states a search has seen, as keys of a fixed number of 64-bit words, each
// with a 64-bit hash that the caller keeps.
//
// Open addressing with linear probing in flat arrays: a slot's hash and the number of the search
// that wrote it sit side by side, so a probe reads one cache line and reads a key only when the
// hashes agree. Starting a new search is one increment of that number, not a clear of the whole
// table, and each search starts on a small part of the storage, doubling it when half full (a
// handful of times at most): most searches are short and stay in the fastest caches, even after
// a long one has grown the storage. Nothing is allocated once the storage has grown to the
// longest search seen.
//
// Equal states must have equal hashes; states with equal hashes are told apart by the caller's
// `same`, so one state may be written as more than one key: the set never compares keys itself.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vials {

class VisitedSet {
 public:
  // Forgets every key and fixes the key length for the next search.
  void Reset(int words) {
    m_words = static_cast<std::size_t>(words);
    m_capacity = INITIAL_SLOTS;
    Reserve();
    ++m_epoch;  // 64 bits: never wraps
    m_count = 0;
  }

  // False when a key that `same(storedKey)` accepts was already there under `hash`.
  template <typename Same>
  bool Insert(const std::uint64_t* key, std::uint64_t hash, Same&& same) {
    const std::size_t mask = m_capacity - 1;
    std::size_t i = Index(hash) & mask;
    for (; m_meta[2 * i + 1] == m_epoch; i = (i + 1) & mask) {
      if (m_meta[2 * i] == hash && same(static_cast<const std::uint64_t*>(&m_keys[i * m_words]))) return false;
    }
    Store(i, key, hash);
    if (++m_count * 2 > m_capacity) Grow();
    return true;
  }

  std::size_t Count() const { return m_count; }

 private:
  static constexpr std::size_t INITIAL_SLOTS = 1U << 10U;

  // The caller's hash may be a sum of mixed parts: folding its high bits in guards against a
  // weak low end.
  static std::size_t Index(std::uint64_t hash) { return static_cast<std::size_t>(hash ^ (hash >> 29U)); }

  // Storage for m_capacity slots; what it held before is of earlier searches, never read.
  void Reserve() {
    if (m_meta.size() < 2 * m_capacity) m_meta.resize(2 * m_capacity, 0);
    if (m_keys.size() < m_capacity * m_words) m_keys.resize(m_capacity * m_words, 0);
  }

  void Store(std::size_t i, const std::uint64_t* key, std::uint64_t hash) {
    m_meta[2 * i] = hash;
    m_meta[2 * i + 1] = m_epoch;
    std::copy(key, key + m_words, &m_keys[i * m_words]);
  }

  // Moves the keys aside, starts a new numbering and puts them back into twice the slots.
  void Grow() {
    m_spareHashes.clear();
    m_spareKeys.clear();
    for (std::size_t i = 0; i < m_capacity; ++i) {
      if (m_meta[2 * i + 1] != m_epoch) continue;
      m_spareHashes.push_back(m_meta[2 * i]);
      m_spareKeys.insert(m_spareKeys.end(), &m_keys[i * m_words], &m_keys[i * m_words] + m_words);
    }
    ++m_epoch;
    m_capacity *= 2;
    Reserve();
    const std::size_t mask = m_capacity - 1;
    for (std::size_t k = 0; k < m_spareHashes.size(); ++k) {
      std::size_t i = Index(m_spareHashes[k]) & mask;
      while (m_meta[2 * i + 1] == m_epoch) i = (i + 1) & mask;
      Store(i, &m_spareKeys[k * m_words], m_spareHashes[k]);
    }
  }

  std::size_t m_words = 1;
  std::size_t m_capacity = INITIAL_SLOTS;  // slots of this search, a power of two
  std::uint64_t m_epoch = 0;
  std::size_t m_count = 0;
  std::vector<std::uint64_t> m_meta;  // per slot: hash, then the search that wrote it (in use when m_epoch)
  std::vector<std::uint64_t> m_keys;  // m_words per slot
  std::vector<std::uint64_t> m_spareHashes;  // while growing
  std::vector<std::uint64_t> m_spareKeys;
};

}  // namespace vials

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
// Every byte the set allocates is first taken from a ByteAccount, growth included (the old
// storage and the new are both held while the keys move). When the account cannot give what a
// doubling needs, the set fills its slots to three quarters instead and then refuses new keys.
//
// Equal states must have equal hashes; states with equal hashes are told apart by the caller's
// `same`, so one state may be written as more than one key: the set never compares keys itself.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace vials {

// Bytes held by a search's per-state storage, counted before each allocation so that one past
// the limit is refused rather than made.
class ByteAccount {
 public:
  void SetLimit(std::size_t bytes) { m_limit = bytes; }
  std::size_t Limit() const { return m_limit; }
  // Counts `bytes` more when they fit under the limit; false (and nothing counted) when not.
  bool Take(std::size_t bytes) {
    if (m_held > m_limit || bytes > m_limit - m_held) return false;
    Force(bytes);
    return true;
  }
  // Counts `bytes` more whatever the limit: the least a search needs to start.
  void Force(std::size_t bytes) {
    m_held += bytes;
    m_peak = std::max(m_peak, m_held);
  }
  void Give(std::size_t bytes) { m_held -= bytes; }
  std::size_t Held() const { return m_held; }
  std::size_t Peak() const { return m_peak; }

 private:
  std::size_t m_limit = std::numeric_limits<std::size_t>::max();
  std::size_t m_held = 0;
  std::size_t m_peak = 0;
};

class VisitedSet {
 public:
  enum class Insertion { Added, Seen, Full };

  // `account` outlives the set and counts what it allocates.
  explicit VisitedSet(ByteAccount& account) : m_account(&account) {}

  // Forgets every key and fixes the key length for the next search.
  void Reset(int words) {
    m_words = static_cast<std::size_t>(words);
    m_capacity = INITIAL_SLOTS;
    Reserve();
    ++m_epoch;  // 64 bits: never wraps
    m_count = 0;
    m_growAt = m_capacity / 2;
    m_fullAt = NEVER;
  }

  // Seen when a key that `same(storedKey)` accepts was already there under `hash`; Full when the
  // key is new and there is no room left for it.
  template <typename Same>
  Insertion Insert(const std::uint64_t* key, std::uint64_t hash, Same&& same) {
    const std::size_t mask = m_capacity - 1;
    std::size_t i = Index(hash) & mask;
    for (; m_meta[2 * i + 1] == m_epoch; i = (i + 1) & mask) {
      if (m_meta[2 * i] == hash && same(static_cast<const std::uint64_t*>(&m_keys[i * m_words]))) return Insertion::Seen;
    }
    if (m_count == m_fullAt) return Insertion::Full;
    Store(i, key, hash);
    if (++m_count > m_growAt) Grow();
    return Insertion::Added;
  }

  std::size_t Count() const { return m_count; }

 private:
  static constexpr std::size_t INITIAL_SLOTS = 1U << 10U;
  static constexpr std::size_t NEVER = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t WORD = sizeof(std::uint64_t);

  // The caller's hash may be a sum of mixed parts: folding its high bits in guards against a
  // weak low end.
  static std::size_t Index(std::uint64_t hash) { return static_cast<std::size_t>(hash ^ (hash >> 29U)); }

  // `v` replaced by `words` zero words, counted; what it held is of earlier searches.
  void Replace(std::vector<std::uint64_t>& v, std::size_t words) {
    m_account->Force(words * WORD);
    std::vector<std::uint64_t> fresh(words, 0);
    m_account->Give(v.capacity() * WORD);
    v.swap(fresh);
  }

  // Storage for m_capacity slots (the first slots of a search, always granted).
  void Reserve() {
    if (m_meta.size() < 2 * m_capacity) Replace(m_meta, 2 * m_capacity);
    if (m_keys.size() < m_capacity * m_words) Replace(m_keys, m_capacity * m_words);
  }

  void Store(std::size_t i, const std::uint64_t* key, std::uint64_t hash) {
    m_meta[2 * i] = hash;
    m_meta[2 * i + 1] = m_epoch;
    std::copy(key, key + m_words, &m_keys[i * m_words]);
  }

  // An empty `v` with room for `words`, counted; false when the account cannot give it.
  bool Room(std::vector<std::uint64_t>& v, std::size_t words) {
    v.clear();
    if (v.capacity() >= words) return true;
    m_account->Give(v.capacity() * WORD);
    std::vector<std::uint64_t>().swap(v);
    if (!m_account->Take(words * WORD)) return false;
    v.reserve(words);
    return true;
  }

  // Twice the slots, or (past what the account gives) no more growth and slots filled to three
  // quarters: probes grow longer, but the search goes on as far as its bytes reach.
  [[gnu::noinline]] void Grow() {
    const std::size_t capacity = 2 * m_capacity;
    const bool roomInStorage = m_meta.size() >= 2 * capacity && m_keys.size() >= capacity * m_words;
    if (roomInStorage ? GrowInStorage(capacity) : GrowIntoNewStorage(capacity)) {
      m_capacity = capacity;
      m_growAt = capacity / 2;
    } else {
      m_growAt = NEVER;
      m_fullAt = m_capacity / 4 * 3;
    }
  }

  // Moves the keys aside, starts a new numbering and puts them back into twice the slots.
  bool GrowInStorage(std::size_t capacity) {
    if (!Room(m_spareHashes, m_count) || !Room(m_spareKeys, m_count * m_words)) return false;
    for (std::size_t i = 0; i < m_capacity; ++i) {
      if (m_meta[2 * i + 1] != m_epoch) continue;
      m_spareHashes.push_back(m_meta[2 * i]);
      m_spareKeys.insert(m_spareKeys.end(), &m_keys[i * m_words], &m_keys[i * m_words] + m_words);
    }
    ++m_epoch;
    const std::size_t mask = capacity - 1;
    for (std::size_t k = 0; k < m_spareHashes.size(); ++k) {
      std::size_t i = Index(m_spareHashes[k]) & mask;
      while (m_meta[2 * i + 1] == m_epoch) i = (i + 1) & mask;
      Store(i, &m_spareKeys[k * m_words], m_spareHashes[k]);
    }
    return true;
  }

  // New storage of twice the slots beside the old, the keys put straight into it, then the old
  // storage given back.
  bool GrowIntoNewStorage(std::size_t capacity) {
    if (!m_account->Take((2 * capacity + capacity * m_words) * WORD)) return false;
    std::vector<std::uint64_t> meta(2 * capacity, 0);  // no slot of this epoch yet
    std::vector<std::uint64_t> keys(capacity * m_words, 0);
    const std::size_t mask = capacity - 1;
    for (std::size_t k = 0; k < m_capacity; ++k) {
      if (m_meta[2 * k + 1] != m_epoch) continue;
      const std::uint64_t hash = m_meta[2 * k];
      std::size_t i = Index(hash) & mask;
      while (meta[2 * i + 1] == m_epoch) i = (i + 1) & mask;
      meta[2 * i] = hash;
      meta[2 * i + 1] = m_epoch;
      std::copy(&m_keys[k * m_words], &m_keys[k * m_words] + m_words, &keys[i * m_words]);
    }
    m_account->Give((m_meta.capacity() + m_keys.capacity()) * WORD);
    m_meta.swap(meta);
    m_keys.swap(keys);
    return true;
  }

  ByteAccount* m_account;
  std::size_t m_words = 1;
  std::size_t m_capacity = INITIAL_SLOTS;  // slots of this search, a power of two
  std::uint64_t m_epoch = 0;
  std::size_t m_count = 0;
  std::size_t m_growAt = INITIAL_SLOTS / 2;  // a key more than this grows the slots
  std::size_t m_fullAt = NEVER;              // no key is added at this count
  std::vector<std::uint64_t> m_meta;  // per slot: hash, then the search that wrote it (in use when m_epoch)
  std::vector<std::uint64_t> m_keys;  // m_words per slot
  std::vector<std::uint64_t> m_spareHashes;  // while growing in the storage
  std::vector<std::uint64_t> m_spareKeys;
};

}  // namespace vials

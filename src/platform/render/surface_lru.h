#pragma once
// A least-recently-used store of rendered pictures, bounded by the bytes their pixels take.
// Shared by the sprite and text caches; a value tells its size through CacheBytes(value). An entry larger than the whole bound is never stored: the caller draws
// with it once and lets it go.

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

#include "platform/render/surface.h"

namespace vials {

struct CacheStats {
  std::size_t entries = 0;
  std::size_t bytes = 0;
  std::size_t hits = 0;
  std::size_t misses = 0;     // lookups that had to draw
  std::size_t evictions = 0;  // entries dropped to stay within the bound
};

inline std::size_t CacheBytes(const CairoSurface& surface) { return surface.Bytes(); }

template <typename Key, typename Value, typename Hash>
class SurfaceLru {
 public:
  explicit SurfaceLru(std::size_t maxBytes) : m_maxBytes(maxBytes) {}

  // The stored surface, now the most recently used; none when absent (counted as a miss).
  const Value* Find(const Key& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) {
      ++m_stats.misses;
      return nullptr;
    }
    ++m_stats.hits;
    m_order.splice(m_order.begin(), m_order, it->second);
    return &it->second->second;
  }

  // Stores `value` under `key` (replacing an entry), then evicts the least recently used
  // entries until the bound holds again.
  void Store(const Key& key, const Value& value) {
    const std::size_t bytes = CacheBytes(value);
    Erase(key);
    if (bytes > m_maxBytes) return;
    m_order.emplace_front(key, value);
    m_index.emplace(key, m_order.begin());
    m_stats.bytes += bytes;
    m_stats.entries = m_index.size();
    Trim();
  }

  void SetMaxBytes(std::size_t maxBytes) {
    m_maxBytes = maxBytes;
    Trim();
  }
  std::size_t MaxBytes() const { return m_maxBytes; }

  void Clear() {
    m_order.clear();
    m_index.clear();
    m_stats.bytes = 0;
    m_stats.entries = 0;
  }

  const CacheStats& Stats() const { return m_stats; }

 private:
  using Entry = std::pair<Key, Value>;

  void Erase(const Key& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return;
    m_stats.bytes -= CacheBytes(it->second->second);
    m_order.erase(it->second);
    m_index.erase(it);
    m_stats.entries = m_index.size();
  }

  void Trim() {
    while (m_stats.bytes > m_maxBytes && !m_order.empty()) {
      const Entry& last = m_order.back();
      m_stats.bytes -= CacheBytes(last.second);
      m_index.erase(last.first);
      m_order.pop_back();
      ++m_stats.evictions;
    }
    m_stats.entries = m_index.size();
  }

  std::size_t m_maxBytes;
  std::list<Entry> m_order;  // most recently used first
  std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> m_index;
  CacheStats m_stats;
};

}  // namespace vials

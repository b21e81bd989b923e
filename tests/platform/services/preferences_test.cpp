/*
 * Checks the in-memory preference store, the trace lines that preference writes leave, and the
 * scoped replacement of the current store. Most tests use a store of their own; the last works on
 * the process-wide current one and cleans up after itself.
 */
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/services/preferences.h"
#include "platform/base/trace.h"

namespace vials {
namespace {

TEST(MemoryPreferenceStore, KeepsIntegersAndStringsByKey) {
  MemoryPreferenceStore store;
  EXPECT_FALSE(store.Has("a"));
  EXPECT_EQ(store.GetInt("a", 5), 5);
  EXPECT_EQ(store.GetString("a", "x"), "x");
  store.SetInt("a", 3);
  store.SetString("b", "text");
  EXPECT_TRUE(store.Has("a"));
  EXPECT_EQ(store.GetInt("a"), 3);
  EXPECT_EQ(store.GetString("b"), "text");
  // A key holding the other kind reads as the default.
  EXPECT_EQ(store.GetInt("b", 7), 7);
  EXPECT_EQ(store.GetString("a", "none"), "none");
  // A write replaces the kind as well as the value.
  store.SetString("a", "now text");
  EXPECT_EQ(store.GetString("a"), "now text");
  store.Delete("a");
  // Deleting an absent key has to pass quietly.
  store.Delete("missing");
  EXPECT_FALSE(store.Has("a"));
}

TEST(MemoryPreferenceStore, ListsEverythingSortedByKey) {
  // The keys are given as z, a and then m, so neither insertion order nor its reverse would pass
  // as sorted.
  MemoryPreferenceStore store({{"z", PreferenceValue(std::int64_t{1})}, {"a", PreferenceValue(std::string("t"))}});
  store.SetInt("m", 2);
  const auto all = store.All();
  ASSERT_EQ(all.size(), 3U);
  EXPECT_EQ(all[0].key, "a");
  EXPECT_EQ(all[1].key, "m");
  EXPECT_EQ(all[2].key, "z");
}

TEST(MemoryPreferenceStore, IntegersBeyond32BitsReadAsTheNearest32BitValue) {
  // Cutting 2^40 down to its low 32 bits would give 0; the store has to clamp it to 2147483647
  // instead.
  MemoryPreferenceStore store({{"big", PreferenceValue(std::int64_t{1} << 40)},
                               {"small", PreferenceValue(-(std::int64_t{1} << 40))}});
  EXPECT_EQ(store.GetInt("big"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetInt("small"), std::numeric_limits<int>::min());
}

TEST(PreferenceStore, EveryWriteAndDeleteIsTraced) {
  std::vector<nlohmann::json> lines;
  Trace::SetObserver([&](const std::string& kind, const nlohmann::json& fields) {
    if (kind == "prefs") lines.push_back(fields);
  });
  MemoryPreferenceStore store;
  store.SetInt("LevelNumber", 4);
  store.SetString("CurrentLevel", "{}");
  // A read leaves no line, so four calls on the store give three.
  store.GetInt("LevelNumber");
  store.Delete("Theme_2");
  // Removed before the assertions, since a fatal one returns early and the observer refers to the
  // local list.
  Trace::SetObserver(nullptr);
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0], (nlohmann::json{{"op", "set"}, {"key", "LevelNumber"}, {"value", 4}}));
  EXPECT_EQ(lines[1], (nlohmann::json{{"op", "set"}, {"key", "CurrentLevel"}, {"value", "{}"}}));
  EXPECT_EQ(lines[2], (nlohmann::json{{"op", "delete"}, {"key", "Theme_2"}, {"value", nullptr}}));
}

TEST(Preferences, AScopedStoreIsFreshAndThePreviousOneComesBack) {
  Preferences::Current().SetInt("outer", 1);
  {
    ScopedMemoryPreferences scoped;
    EXPECT_FALSE(Preferences::Current().Has("outer"));
    Preferences::Current().SetInt("inner", 2);
    EXPECT_TRUE(scoped.Store().Has("inner"));
  }
  EXPECT_TRUE(Preferences::Current().Has("outer"));
  EXPECT_FALSE(Preferences::Current().Has("inner"));
  // The outer store outlives this test, so its key is removed by hand.
  Preferences::Current().Delete("outer");
}

}  // namespace
}  // namespace vials

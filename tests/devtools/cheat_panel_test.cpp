/*
 * Checks the cheat panel from the opening request to the event an entry raises, and the loading of
 * the cheat list behind it. A fixture builds a small scene, and the tests drive it through the
 * event bus and the buttons' Clicked events, as the game would, then read the raised events back
 * from the trace. The first frame hides the panel, so a test steps once before it opens it. The
 * bus and the trace observer are shared by the whole process, so each fixture has to give back
 * what it registers.
 */
#include "devtools/cheat_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_trace.h"
#include "platform/base/trace.h"
#include "platform/headless/frame_runner.h"
#include "platform/scene/scene.h"
#include "platform/services/resources.h"
#include "platform/ui/canvas.h"

namespace vials {
namespace {

// The panel with its root, input and buttons, the shipped cheats, and the bus events it raises
// ("SelectLevelEvent 12", "SkipLevelEvent", ...).
struct Panel {
  Scene scene;
  FrameRunner frames{scene};
  CheatPanel* panel = nullptr;
  InputField* input = nullptr;
  Button* close = nullptr;
  Button* validate = nullptr;
  std::vector<std::string> raised;

  Panel() {
    // Keeps only bus entries and appends the level where there is one. The opening request leaves
    // no entry here, so raised holds just what an entry caused.
    Trace::SetObserver([this](const std::string& kind, const nlohmann::json& fields) {
      if (kind != "bus") return;
      const std::string event = fields["event"];
      raised.push_back(fields.contains("level") ? event + " " + std::to_string(fields["level"].get<int>()) : event);
    });
    auto build = scene.Build();
    SceneObject& canvas = scene.CreateUiObject("Canvas");
    canvas.AddComponent<Canvas>();
    panel = canvas.AddComponent<CheatPanel>();
    SceneObject& root = scene.CreateUiObject("Root", &canvas.GetNode());
    input = scene.CreateUiObject("Input", &root.GetNode()).AddComponent<InputField>();
    close = scene.CreateUiObject("Close", &root.GetNode()).AddComponent<Button>();
    validate = scene.CreateUiObject("Validate", &root.GetNode()).AddComponent<Button>();
    panel->SetRoot(&root);
    panel->SetInput(input);
    panel->SetClose(close);
    panel->SetValidate(validate);
    auto db = std::make_shared<CheatDb>();
    db->Cheats().push_back(std::make_unique<LevelCompleteCheat>("win"));
    db->Cheats().push_back(std::make_unique<ExtraTubeCheat>("tube"));
    panel->SetCheatDb(db);
  }
  // The observer captures this, so it must go before the members it writes to. Clearing it also
  // means that only one Panel may live at a time.
  ~Panel() { Trace::SetObserver({}); }

  void Open() {
    ActivateCheatPanelEvent request;
    EventBus<ActivateCheatPanelEvent>::Raise(request);
  }
};

TEST(CheatPanel, IsHiddenOnceSetUpOpensOnRequestAndClosesOnItsButton) {
  Panel p;
  EXPECT_TRUE(p.panel->IsShown()) << "shown as authored until its first frame";
  p.frames.Step();
  EXPECT_FALSE(p.panel->IsShown());
  p.Open();
  p.Open();  // the gesture asks every frame while it is held
  EXPECT_TRUE(p.panel->IsShown());
  p.close->Clicked.Raise();
  EXPECT_FALSE(p.panel->IsShown());
  EXPECT_TRUE(p.raised.empty());
}

// An entry is first a number, with blanks around it and one sign allowed, clamped to levels 1 to
// 599: 600 gives 599 and -5 gives 1. Whatever is no 32-bit number must equal a key exactly,
// without trimming, so " 12 " works and " win" does not. 2147483648 is one too large and is
// refused, not clamped.
TEST(CheatPanel, ValidatingAnEntryJumpsToItsLevelRunsItsCheatOrLeavesThePanelOpen) {
  const struct {
    const char* text;
    std::vector<std::string> raised;  // none: the panel stays open with the text in place
  } cases[] = {
      {" 12 ", {"SelectLevelEvent 12"}},
      {"\t42\n", {"SelectLevelEvent 42"}},
      {"+7", {"SelectLevelEvent 7"}},
      {"599", {"SelectLevelEvent 599"}},
      {"600", {"SelectLevelEvent 599"}},
      {"1000", {"SelectLevelEvent 599"}},
      {"2147483647", {"SelectLevelEvent 599"}},
      // levels start at 1: below it the first level
      {"0", {"SelectLevelEvent 1"}},
      {"-5", {"SelectLevelEvent 1"}},
      {"-2147483648", {"SelectLevelEvent 1"}},
      {"win", {"SkipLevelEvent"}},
      {"tube", {"RewardedAdsRequest"}},
      // neither a 32-bit number nor a key, letter for letter
      {"", {}},
      {"WIN", {}},
      {"Win", {}},
      {" win", {}},
      {"wins", {}},
      {"12a", {}},
      {"1 2", {}},
      {"--5", {}},
      {"+-5", {}},
      {"2147483648", {}},
      {"-2147483649", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) {
    // A new panel for each entry, since an accepted one closes the panel and raised only grows.
    Panel p;
    p.frames.Step();
    p.Open();
    p.input->SetText(c.text);
    p.validate->Clicked.Raise();
    EXPECT_EQ(p.raised, c.raised) << '"' << c.text << '"';
    // An empty list of events doubles as the expectation that the panel stays open.
    EXPECT_EQ(p.panel->IsShown(), c.raised.empty()) << '"' << c.text << '"';
    if (c.raised.empty()) {
      EXPECT_EQ(p.input->GetText(), c.text);
    }
  }
}

TEST(CheatPanel, ADestroyedPanelNoLongerListens) {
  // Compared with a count taken beforehand, not with zero, because other subscribers may already
  // be on the shared bus.
  const std::size_t before = EventBus<ActivateCheatPanelEvent>::HandlerCount();
  {
    Panel p;
    p.frames.Step();
    EXPECT_EQ(EventBus<ActivateCheatPanelEvent>::HandlerCount(), before + 1);
    p.scene.Destroy(p.panel->Object());
    p.frames.Step();
    EXPECT_EQ(EventBus<ActivateCheatPanelEvent>::HandlerCount(), before);
  }
  // Tearing down the rest of the scene must not remove a handler a second time.
  EXPECT_EQ(EventBus<ActivateCheatPanelEvent>::HandlerCount(), before);
}

TEST(CheatDb, KeepsTheAuthoredOrderAndLeavesOutWhatItCannotRun) {
  // Only the first and last entries survive; an unknown type, a missing key, an empty key and a
  // bare number are each skipped without spoiling the rest. The keys b and a show that the order
  // is the file's, not sorted.
  const CheatDb db = CheatDb::Parse(R"({"cheats": [
      {"type": "ExtraTubeCheat", "key": "b"},
      {"type": "NoSuchCheat", "key": "x"},
      {"type": "LevelCompleteCheat"},
      {"type": "LevelCompleteCheat", "key": ""},
      7,
      {"type": "LevelCompleteCheat", "key": "a"}]})",
                                    "test");
  ASSERT_EQ(db.Cheats().size(), 2U);
  EXPECT_EQ(db.Cheats()[0]->Key(), "b");
  EXPECT_EQ(db.Cheats()[1]->Key(), "a");
  // Broken text, a wrong root type and a missing or mistyped list all give an empty database
  // instead of an error.
  for (const char* damaged : {"", "not json", "[]", R"({"cheats": {}})", R"({"cheat": []})"}) {
    EXPECT_TRUE(CheatDb::Parse(damaged, "test").Cheats().empty()) << damaged;
  }
}

TEST(CheatDb, TheShippedCheatsCompleteTheLevelAndAddATube) {
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  CheatDb db = CheatDb::Load("cheats.json");
  ASSERT_EQ(db.Cheats().size(), 2U);
  EXPECT_EQ(db.Cheats()[0]->Key(), "win");
  EXPECT_NE(dynamic_cast<LevelCompleteCheat*>(db.Cheats()[0].get()), nullptr);
  EXPECT_EQ(db.Cheats()[1]->Key(), "tube");
  EXPECT_NE(dynamic_cast<ExtraTubeCheat*>(db.Cheats()[1].get()), nullptr);
  // Init has to run before the hashes are compared with those of the keys.
  db.Init();
  for (const auto& cheat : db.Cheats()) EXPECT_EQ(cheat->Hash(), CheatHash(cheat->Key()));
  EXPECT_TRUE(CheatDb::Load("no_such_cheats.json").Cheats().empty());
}

}  // namespace
}  // namespace vials

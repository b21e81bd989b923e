/*
 * Checks that a label made from a localised pattern and numbered arguments shows the right text at
 * the right time. The fixture puts a Text, a component holding a number and a LocalizedText on one
 * object; the last takes its pattern from the tables and its argument from the number through a
 * bound method. A changed number alone leaves the label as it was, while enabling it again or
 * changing the locale while it is enabled renders it anew.
 */
#include "platform/ui/localized_text.h"

#include <gtest/gtest.h>

#include "platform/services/localization.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"

namespace vials {
namespace {

// A view whose state the label shows, like a level number display.
class LevelView : public Component {
 public:
  int level = 3;
  void Arguments(std::vector<std::string>& args) { args.push_back(std::to_string(level)); }
};

class LocalizedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tables.AddTable("en", {{"level", "Level {0}"}, {"title", "{0}: {1}"}});
    tables.AddTable("de", {{"level", "Stufe {0}"}});
    ASSERT_TRUE(tables.SelectLocale("en"));
    SceneObject& object = scene.CreateUiObject("Label");
    label = object.AddComponent<Text>();
    view = object.AddComponent<LevelView>();
    localized = object.AddComponent<LocalizedText>();
    localized->SetLocalization(&tables);
    // This binds the method, not its present result: the later tests change level and see the new
    // number at the next render.
    localized->SetArgumentSource(LocalizedText::ArgumentSource::Of<&LevelView::Arguments>(view));
    localized->SetKey("level");
  }
  void Reenable() {
    localized->SetEnabled(false);
    localized->SetEnabled(true);
  }

  Localization tables;  // outlives the scene, which unsubscribes from it on teardown
  Scene scene;
  Text* label = nullptr;
  LevelView* view = nullptr;
  LocalizedText* localized = nullptr;
};

TEST_F(LocalizedTextTest, TheLabelIsRenderedAgainEachTimeItIsEnabled) {
  EXPECT_EQ(label->GetText(), "Level 3");
  view->level = 4;
  EXPECT_EQ(label->GetText(), "Level 3") << "nothing renders until it is enabled again";
  Reenable();
  EXPECT_EQ(label->GetText(), "Level 4");
  Reenable();
  EXPECT_EQ(label->GetText(), "Level 4") << "the same value renders all the same";
}

TEST_F(LocalizedTextTest, ALocaleChangeRendersTheEnabledLabelsOnly) {
  ASSERT_TRUE(tables.SelectLocale("de"));
  EXPECT_EQ(label->GetText(), "Stufe 3");
  localized->SetEnabled(false);
  ASSERT_TRUE(tables.SelectLocale("en"));
  EXPECT_EQ(label->GetText(), "Stufe 3");
  localized->SetEnabled(true);
  EXPECT_EQ(label->GetText(), "Level 3");
}

TEST_F(LocalizedTextTest, FixedArgumentsComeBeforeTheSourcesAndMissingOnesStayAsWritten) {
  localized->ClearArgumentSource();
  localized->SetKey("title");
  // With no fixed arguments and no source, both placeholders are left in the text.
  EXPECT_EQ(label->GetText(), "{0}: {1}");
  localized->SetArguments({"Menu"});
  localized->SetArgumentSource(LocalizedText::ArgumentSource::Of<&LevelView::Arguments>(view));
  // "Menu" fills {0}, and the "3" the source appends lands in {1}.
  Reenable();
  EXPECT_EQ(label->GetText(), "Menu: 3");
}

}  // namespace
}  // namespace vials

/*
 * Checks that a text bound to a localization key shows the words of the current language and
 * changes with it. Each test puts a LocalizedText on an object, switches the language and reads
 * the Text beside it or the log. The tests also cover the listener's life through disabling,
 * copying and destruction.
 */
#include <gtest/gtest.h>

#include "engine/data/Localization.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace Engine::UiTest {
namespace {

class UiLocalizedText : public UiWorld {
protected:
  void SetUp() override {
    UiWorld::SetUp();
    // The {0} in TxtBest is the place an argument fills, so "42" gives "Best 42".
    ASSERT_TRUE(Localization::LoadText("key\tEnglish\tFrench\nBtnPlay\tPlay\tJouer\nTxtBest\tBest {0}\tMeilleur {0}\n",
                                       "ui-test.tsv"));
  }
  void TearDown() override {
    UiWorld::TearDown();
  }
};

TEST_F(UiLocalizedText, FollowsTheLanguageWhileEnabled) {
  // Compared again at the end, so a component that leaves its listener behind is caught.
  const std::size_t listenersBefore = Localization::OnLanguageChanged.Count();
  Object* play = Object::Create("txt-Play", canvasObject);
  auto* playText = play->AddComponent<Text>();
  auto* playKey = play->AddComponent<LocalizedText>("BtnPlay");
  Object* best = Object::Create("txt-Best", canvasObject);
  auto* bestText = best->AddComponent<Text>();
  best->AddComponent<LocalizedText>("TxtBest", std::vector<std::string>{"42"});
  EXPECT_EQ(playText->GetText(), "Play");
  EXPECT_EQ(bestText->GetText(), "Best 42");

  ASSERT_TRUE(Localization::SetLanguage("French"));
  EXPECT_EQ(playText->GetText(), "Jouer");
  EXPECT_EQ(bestText->GetText(), "Meilleur 42");

  // Disabled, it keeps what it had; enabled again, it catches up.
  playKey->SetEnabled(false);
  ASSERT_TRUE(Localization::SetLanguage("English"));
  EXPECT_EQ(playText->GetText(), "Jouer");
  EXPECT_EQ(bestText->GetText(), "Best 42");
  playKey->SetEnabled(true);
  EXPECT_EQ(playText->GetText(), "Play");

  // A copy subscribes on its own and unsubscribes when it goes.
  Object* copy = Object::Instantiate(play, canvasObject);
  // The original goes first, so the copy can only follow the language through its own
  // subscription.
  Object::DestroyImmediate(play);
  ASSERT_TRUE(Localization::SetLanguage("French"));
  EXPECT_EQ(copy->GetComponent<Text>()->GetText(), "Jouer");
  Object::DestroyImmediate(copy);
  Object::DestroyImmediate(best);
  EXPECT_EQ(Localization::OnLanguageChanged.Count(), listenersBefore);
}

// Adding the component, the direct Refresh and the language change each give it a chance to
// report, yet one error is allowed.
TEST_F(UiLocalizedText, WithoutATextItSaysSoOnce) {
  Object* lonely = Object::Create("Lonely", canvasObject);
  auto* key = lonely->AddComponent<LocalizedText>("BtnPlay");
  key->Refresh();
  ASSERT_TRUE(Localization::SetLanguage("French"));
  EXPECT_TRUE(Log::Contains("Canvas/Lonely has no Text", LogLevel::Error));
  std::size_t errors = 0;
  // Counts errors from any source, so an unrelated one fails the test too.
  for (const LogLine& l : Log::Lines()) errors += l.level == LogLevel::Error ? 1 : 0;
  EXPECT_EQ(errors, 1u);
}

}  // namespace
}  // namespace Engine::UiTest

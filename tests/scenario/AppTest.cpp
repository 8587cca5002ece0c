#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "engine/data/Localization.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/services/HouseAds.h"
#include "tests/support/TestWorld.h"

using Tessera::Testing::TestWorld;

using ScenarioApp = TestWorld;

TEST_F(ScenarioApp, MainSceneHasTheCameraCanvasAndDispatcherFromTheFirstFrame) {
  StartApp();
  Frames(1);
  auto* cam = Engine::Camera::Main();
  ASSERT_NE(cam, nullptr);
  Engine::Object* canvas = scene().FindRoot("Canvas");
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(canvas->GetComponent<Engine::Canvas>(), nullptr);
  ASSERT_NE(Engine::EventSystem::Current(), nullptr);
  // The reference layout fills a 1080 x 1920 screen exactly.
  EXPECT_FLOAT_EQ(canvas->RectSize().x, 1080);
  EXPECT_FLOAT_EQ(canvas->RectSize().y, 1920);
  // The words are loaded, in English until someone picks another language.
  EXPECT_EQ(Engine::Localization::Text("AppName"), "Tessera");
}

TEST_F(ScenarioApp, QuitFlushesTheStoreAndKillDoesNot) {
  StartApp();
  Frames(1);
  Engine::Prefs::SetInt("kept", 1);
  app->Quit();
  Engine::Prefs::SetInt("lost", 1);
  Restart();
  EXPECT_EQ(Engine::Prefs::GetInt("kept"), 1);
  EXPECT_FALSE(Engine::Prefs::HasKey("lost"));
}

TEST_F(ScenarioApp, TheMainScreenSaysWhileChangesCannotBeKeptAndTheyGoThroughLater) {
  auto backend = std::make_unique<Engine::MemoryPrefsBackend>(disk);
  Engine::MemoryPrefsBackend* store = backend.get();
  Engine::Prefs::Use(std::move(backend));
  StartApp();
  Frames(2);
  Engine::Object* note = scene().FindRoot("Canvas")->FindDeep("txtStoreNote");
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->ActiveInHierarchy());

  store->SetFailFlushes(true);  // the disk is full, say
  Engine::Prefs::SetInt("isDarkTheme", 1);
  Frames(1);
  EXPECT_TRUE(note->ActiveInHierarchy());
  // Above the banner's strip along the screen's bottom, which would hide it.
  const Engine::Object* canvas = scene().FindRoot("Canvas");
  Engine::Vec3 noteCorners[4], canvasCorners[4];
  note->WorldCorners(noteCorners);
  canvas->WorldCorners(canvasCorners);
  const float unit = (canvasCorners[1].y - canvasCorners[0].y) / canvas->RectSize().y;
  EXPECT_GE(noteCorners[0].y - canvasCorners[0].y, Zorvik::Plus::HouseBanner::HeightFor(canvas->RectSize().y) * unit);
  EXPECT_TRUE(Engine::Prefs::HasPendingChanges());
  const int tries = store->FlushCount();

  store->SetFailFlushes(false);
  Seconds(Engine::Prefs::kRetrySeconds + 0.1);  // tried again a second later, not every frame
  EXPECT_FALSE(Engine::Prefs::HasPendingChanges());
  EXPECT_EQ(store->FlushCount(), tries + 1);
  EXPECT_EQ(store->Stored().at("isDarkTheme"), Engine::PrefValue(std::int32_t{1}));
  Frames(1);
  EXPECT_FALSE(note->ActiveInHierarchy());
}

// The same note when the layer that keeps the store's file refuses it (the browser's IndexedDB),
// though every flush goes through; a later write-through that goes well takes it away.
TEST_F(ScenarioApp, TheMainScreenSaysSoWhileTheStoresFileIsNotKept) {
  StartApp();
  Frames(2);
  Engine::Object* note = scene().FindRoot("Canvas")->FindDeep("txtStoreNote");
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->ActiveInHierarchy());
  Engine::Prefs::KeeperOutcome(false, "IndexedDB could not be written: quota");
  Frames(1);
  EXPECT_TRUE(note->ActiveInHierarchy());
  EXPECT_FALSE(Engine::Prefs::HasPendingChanges());
  Engine::Prefs::KeeperOutcome(true);
  Frames(1);
  EXPECT_FALSE(note->ActiveInHierarchy());
}

// Every front end ends the game through App::Quit, which sends the app away first (the
// autosave), as a phone does; an app already sent away hears it only once.
class NoticeProbe : public Engine::Component {
public:
  static inline std::vector<std::string> heard;
  void OnApplicationFocus(bool f) override { heard.push_back(f ? "focus" : "blur"); }
  void OnDestroy() override { heard.push_back("destroy"); }
};

TEST_F(ScenarioApp, QuitLosesTheFocusFirstAndOnlyOnce) {
  StartApp();
  for (const bool blurredBefore : {false, true}) {
    if (blurredBefore) Restart();
    NoticeProbe::heard.clear();
    Engine::Object::Create("Probe")->AddComponent<NoticeProbe>();
    Frames(1);
    if (blurredBefore) app->Focus(false);
    app->Quit();
    EXPECT_FALSE(app->Running());
    EXPECT_EQ(NoticeProbe::heard, (std::vector<std::string>{"blur", "destroy"})) << blurredBefore;
  }
}

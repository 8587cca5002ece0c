/*
 * Checks how the light or dark setting is chosen at start, stored, announced and painted onto the
 * objects that follow it. The fixture runs on an in-memory preference store and records the value
 * of each announcement, so tests can compare the sequence of events as well as the resulting
 * colours. The stored integer runs opposite to the flag: 0 means dark, while 1 and even 5 mean
 * light. The stored value, or the scene's default when there is none, takes effect when a
 * manager's object becomes active, so that default has to be in place before then.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/ThemeCameraHandler.h"
#include "game/presentation/ThemeManager.h"
#include "game/presentation/ThemeSpriteHandler.h"
#include "game/presentation/ThemeTextHandler.h"

using namespace Zorvik::Plenthor;
using Engine::Color;

namespace {
const Color kDark{0.1f, 0.1f, 0.1f, 1}, kLight{0.9f, 0.9f, 0.9f, 1};

class PresentationTheme : public ::testing::Test {
protected:
  void SetUp() override {
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>());
    sub = ThemeManager::OnThemeChangedEvent.Subscribe([this](bool dark) { raised.push_back(dark); });
  }
  void TearDown() override {
    ThemeManager::OnThemeChangedEvent.Unsubscribe(sub);
    Engine::Prefs::Close();
  }
  ThemeManager* MakeManager(bool sceneDefaultDark) {
    Engine::Object* o = Engine::Object::Create("ThemeManager");
    // The object stays inactive until the scene default is set; activation then starts the manager
    // with sceneDefaultDark instead of the field's initial value.
    o->SetActive(false);
    auto* m = o->AddComponent<ThemeManager>();
    m->isDarkTheme = sceneDefaultDark;
    o->SetActive(true);
    return m;
  }
  Engine::Scene scene;
  std::vector<bool> raised;
  Engine::SubscriptionId sub = 0;
};
}  // namespace

TEST_F(PresentationTheme, TheStoredValueDecidesAndOnlyLightIsAnnouncedAtStart) {
  struct Case {
    const char* what;
    bool sceneDark;
    int stored;  // -1: no key
    bool dark;
    std::vector<bool> raisedAtStart;
  };
  // In the last row the scene says dark but 5 is stored: 5 is not 0, so the theme becomes light
  // and one false is raised. A dark start raises nothing, which is why two rows expect an empty
  // list.
  const Case cases[] = {
      {"fresh, scene light", false, -1, false, {false}},
      {"fresh, scene dark", true, -1, true, {}},
      {"stored 0", false, 0, true, {}},
      {"stored 1", true, 1, false, {false}},
      {"stored 5 means light", true, 5, false, {false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A scene for each case takes the previous manager away with it, so instance() can be the new
    // one.
    Engine::Scene local;
    raised.clear();
    Engine::Prefs::DeleteAll();
    // With -1 no key is written, which leaves the decision to the scene default.
    if (c.stored >= 0) Engine::Prefs::SetInt("isDarkTheme", c.stored);
    ThemeManager* m = MakeManager(c.sceneDark);
    EXPECT_EQ(m->isDarkTheme, c.dark);
    EXPECT_EQ(ThemeManager::instance(), m);
    EXPECT_EQ(raised, c.raisedAtStart);
  }
}

TEST_F(PresentationTheme, ToggleStoresAnnouncesAndRecoloursAtOnce) {
  MakeManager(true);
  Engine::Object* cam = Engine::Object::Create("Main Camera");
  cam->AddComponent<Engine::Camera>();
  auto* ch = cam->AddComponent<ThemeCameraHandler>();
  ch->ThemeColors = {kDark, kLight};
  Engine::Object* img = Engine::Object::Create("Panel");
  img->SetActive(false);
  img->AddComponent<Engine::Image>();
  // Index 0 is the dark colour and index 1 the light one.
  img->AddComponent<ThemeSpriteHandler>()->ThemeColors = {kDark, kLight};
  img->SetActive(true);
  Engine::Object* txt = Engine::Object::Create("Label");
  txt->SetActive(false);
  auto* text = txt->AddComponent<Engine::Text>();
  text->SetColor({1, 0, 0, 1});
  txt->AddComponent<ThemeTextHandler>()->ThemeColors = {kDark};  // too few colours: left alone
  txt->SetActive(true);

  // The dark start announced nothing, so the panel must have taken its colour from the manager
  // when it was activated.
  EXPECT_EQ(img->GetComponent<Engine::Image>()->GetColor(), kDark);
  ThemeManager::instance()->ToggleThemeStatus(false);
  EXPECT_EQ(Engine::Prefs::GetInt("isDarkTheme", -1), 1);
  EXPECT_EQ(cam->GetComponent<Engine::Camera>()->BackgroundColor(), kLight);
  EXPECT_EQ(img->GetComponent<Engine::Image>()->GetColor(), kLight);
  EXPECT_EQ(text->GetColor(), (Color{1, 0, 0, 1}));
  ThemeManager::instance()->ToggleThemeStatus(true);
  EXPECT_EQ(Engine::Prefs::GetInt("isDarkTheme", -1), 0);
  EXPECT_EQ(img->GetComponent<Engine::Image>()->GetColor(), kDark);
  EXPECT_EQ(raised, (std::vector<bool>{false, true}));

  // A disabled handler no longer follows.
  img->SetActive(false);
  // The panel went inactive while dark, so staying dark after a switch to light shows that it
  // missed the event.
  ThemeManager::instance()->ToggleThemeStatus(false);
  EXPECT_EQ(img->GetComponent<Engine::Image>()->GetColor(), kDark);
}

TEST_F(PresentationTheme, ASecondManagerOnAnotherObjectRemovesItself) {
  ThemeManager* first = MakeManager(true);
  Engine::Object* second = Engine::Object::Create("Another");
  second->AddComponent<ThemeManager>();
  // The frame lets the removal complete before the root is looked up.
  scene.Step(1.0 / 60.0);
  EXPECT_EQ(scene.FindRoot("Another"), nullptr);
  EXPECT_EQ(ThemeManager::instance(), first);
}

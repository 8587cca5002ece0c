/*
 * Builds the screen on which the game tests run and gives them short ways to drive and read it. A
 * test calls Build, may then change the document or a static flag, and calls Frames, whose first
 * step starts the screen; what is read at the start has to be in place before that. Place and Cell
 * act on the built screen, while SavedDoc and BlockXml make documents for a resume or an undo.
 * Preferences live in memory and the random seed is fixed, so a run does not depend on stored
 * settings.
 */
#pragma once
// A small play screen built by hand for the board and tray tests: the persistent theme manager,
// colour table and saved-game owner, then a screen root with the controller, a board with a few
// cells, a tray of three slots, the pools, the trash and a handful of piece templates.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "engine/data/XmlDocument.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/Block.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/board/ExtraManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Recover.h"
#include "game/presentation/ColorEquality.h"
#include "game/presentation/GameBlockColors.h"
#include "game/presentation/ThemeManager.h"
#include "game/savegame/GameDataManager.h"

namespace Zorvik::Plenthor::Testing {

// The two empty colours are also entries 0 and 1 of ThemeColors below. Neither occurs in the
// colour table, so an empty cell cannot pass for a placed one.
inline constexpr Engine::Color kDarkEmpty{0.2f, 0.25f, 0.3f, 1};
inline constexpr Engine::Color kLightEmpty{0.77f, 0.82f, 0.87f, 1};
inline constexpr double kFrame = 1.0 / 60.0;

struct ScreenOptions {
  GameMode mode = GameMode::classic;
  UpcomingBlockFillMode policy = UpcomingBlockFillMode::AddNewOnAnyUse;
  bool dark = true;
  std::vector<int> weights = std::vector<int>(19, 1);  // one template "P<i>" per weight
  // (8, 8) fits the nine by nine hexa grid as well, while (9, 9) lies outside it and yields no
  // record there.
  std::vector<std::pair<int, int>> cells = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {8, 8}, {9, 9}};
  std::function<void(std::vector<Engine::Object*>&)> editTemplates;  // to break the template data
};

class PlayScreenFixture : public ::testing::Test {
public:
  void SetUp() override {
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>());
    Engine::Random::Seed(20240601u);
    scene = std::make_unique<Engine::Scene>();
  }

  void TearDown() override {
    // The scene goes first, so components destroyed with it still find the preferences open.
    scene.reset();
    Engine::Prefs::Close();
  }

  // Builds everything; the first frame (where the screen starts) has not run yet.
  void Build(const ScreenOptions& o = {}) {
    GamePlay::GamePlayMode = o.mode;
    // The stored value is inverted: 0 means dark. It is written before ThemeManager is added, so
    // the manager can find it when it wakes.
    Engine::Prefs::SetInt("isDarkTheme", o.dark ? 0 : 1);

    Engine::Object* persistent = Engine::Object::Create("Persistent");
    theme = Engine::Object::Create("ThemeManager", persistent)->AddComponent<ThemeManager>();
    auto* colors = Engine::Object::Create("GameBlockColors", persistent)->AddComponent<GameBlockColors>();
    // In each entry the second colour is the cell's tint, (0.8, 0.1, 0.1) for red here. The order
    // matters, since the theme test takes index 1 as blue in both lists.
    colors->DarkThemeBlockColorData = {
        {BlockColorName::RED, {0.9f, 0.2f, 0.2f, 1}, {0.8f, 0.1f, 0.1f, 1}, "cell-red", "burst-red"},
        {BlockColorName::BLUE, {0.2f, 0.2f, 0.9f, 1}, {0.1f, 0.1f, 0.8f, 1}, "cell-blue", "burst-blue"}};
    colors->LightThemeBlockColorData = {
        {BlockColorName::RED, {1, 0.4f, 0.4f, 1}, {1, 0.3f, 0.3f, 1}, "cell-red", "burst-red"},
        {BlockColorName::BLUE, {0.4f, 0.4f, 1, 1}, {0.3f, 0.3f, 1, 1}, "cell-blue", "burst-blue"}};
    data = Engine::Object::Create("GameDataManager", persistent)->AddComponent<GameDataManager>();

    screen = Engine::Object::Create("GamePlay");
    play = screen->AddComponent<GamePlay>();
    play->ThemeColors = {kDarkEmpty, kLightEmpty};
    play->blockImage = "cell-empty";
    play->dynamiteImage = "dynamite";
    // The index is the sprite number in the document: 0 is cell-red, 1 is cell-blue, and 2 is
    // already out of range.
    play->blockSprite = {"cell-red", "cell-blue"};
    play->upcomingBlockFillMode = o.policy;
    play->txtScore = Engine::Object::Create("txt-Score", screen)->AddComponent<Engine::Text>();
    Engine::Object* timerParent = Engine::Object::Create("TimerPanel", screen);
    Engine::Object* bar = Engine::Object::Create("Timer", timerParent);
    bar->SetSizeDelta({300, 40});
    bar->AddComponent<Engine::Image>();
    play->Timer = bar;

    Engine::Object* content = Engine::Object::Create("GamePlay-Content", screen);
    // An inactive label with its Text on a child; a bomb's counter has the same shape, and its
    // number is read one level down.
    Engine::Object* bombLabel = Engine::Object::Create("txt-Bomb", content);
    Engine::Object::Create("txt", bombLabel)->AddComponent<Engine::Text>("0");
    bombLabel->SetActive(false);

    Engine::Object* boardObject = Engine::Object::Create("Board", screen);
    board = boardObject->AddComponent<BlockManager>();
    board->ThemeColors = {kDarkEmpty, kLightEmpty};
    for (const auto& [r, c] : o.cells) {
      Engine::Object* cell = Engine::Object::Create("Block_" + std::to_string(r) + "_" + std::to_string(c), boardObject);
      // The grey matches neither empty colour and the sprite is not blockImage, so a test can see
      // whether the start or a reset touched the cell.
      cell->AddComponent<Engine::Image>("cell-layout")->SetColor({0.5f, 0.5f, 0.5f, 1});
    }

    tray = Engine::Object::Create("NextBlocks-Container", screen);
    tray->SetLocalPosition({10, -700, 0});
    for (int s = 0; s < 3; ++s)
      Engine::Object::Create("objcontainer" + std::to_string(s + 1), tray)->SetLocalPosition({-300.0f + 300.0f * static_cast<float>(s), 0, 0});

    Engine::Object* poolsObject = Engine::Object::Create("Pools", screen);
    pools = poolsObject->AddComponent<Recover>();
    pools->BlocksPool = Engine::Object::Create("BlocksPool", poolsObject);
    pools->ParticlePool = Engine::Object::Create("ParticlePool", poolsObject);
    pools->BlocksAnimePool = Engine::Object::Create("BlocksAnimePool", poolsObject);

    trash = Engine::Object::Create("Trash", screen)->AddComponent<ExtraManager>();

    Engine::Object* holder = Engine::Object::Create("Templates", screen);
    holder->SetActive(false);
    std::vector<Engine::Object*> templates;
    // The number in the name is the index in blockList, which TemplateIndex in the tray tests
    // reads back.
    for (std::size_t i = 0; i < o.weights.size(); ++i) {
      Engine::Object* t = Engine::Object::Create("P" + std::to_string(i), holder);
      t->SetActive(false);
      t->AddComponent<Block>()->blockProbability = o.weights[i];
      Engine::Object* cellsObject = Engine::Object::Create("blocksContainer", t);
      Engine::Object::Create("cell", cellsObject)->AddComponent<Engine::Image>();
      templates.push_back(t);
    }
    // Runs before the tray manager exists, so the manager meets the altered templates from the
    // outset.
    if (o.editTemplates) o.editTemplates(templates);

    trayManager = Engine::Object::Create("Tray", screen)->AddComponent<BlockTrayManager>();
    trayManager->blockContainer = tray;
    for (Engine::Object* t : templates) trayManager->blockList.emplace_back(t);
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) scene->Step(kFrame);
  }

  Engine::Image* Cell(int r, int c) const {
    Engine::Object* o = board->GetObject()->FindChild("Block_" + std::to_string(r) + "_" + std::to_string(c));
    return o ? o->GetComponent<Engine::Image>() : nullptr;
  }

  // The piece names in slots 1..3 ("" for an empty slot), and what the document records.
  std::vector<std::string> TrayNames() const {
    std::vector<std::string> out;
    for (int s = 1; s <= 3; ++s) out.push_back(trayManager->PieceIn(s) ? trayManager->PieceIn(s)->Name() : "");
    return out;
  }
  static std::vector<std::string> RecordedNames(const Engine::XmlDocument& doc) {
    std::vector<std::string> out;
    for (int s = 1; s <= 3; ++s) out.push_back(doc.Root().Child("suggestedObject" + std::to_string(s)).Attribute("objectName"));
    return out;
  }

  // A placement as the drop ends it: the piece goes to the pool, then the tray refills.
  void Place(int s) {
    // The piece leaves its slot before the refill looks at the tray; the other way round the slot
    // would still count as taken. The slot must hold a piece when this is called.
    pools->SetPieceInPool(trayManager->PieceIn(s));
    trayManager->OnPlacingBlock();
  }

  // A fresh document with `extra` appended to its root, as a resumed or snapshot text would be.
  static Engine::XmlDocument SavedDoc(const std::string& extra) {
    std::string text = GameDataManager::FreshDocument().Serialize();
    // Inserts before the last closing root tag, so the additions follow the fixed elements of a
    // fresh document. Without that tag rfind gives npos and insert throws.
    text.insert(text.rfind("</resources>"), extra);
    auto doc = Engine::XmlDocument::Parse(text);
    EXPECT_TRUE(doc.has_value()) << text;
    return doc ? *doc : Engine::XmlDocument();
  }
  // Neither rgb nor sn is checked, so the restore tests can pass a missing channel or a sprite
  // number such as "one".
  static std::string BlockXml(int r, int c, const std::string& rgb, const std::string& sn) {
    return "<block row=\"" + std::to_string(r) + "\" col=\"" + std::to_string(c) + "\"><color " + rgb + " /><sprite sn=\"" +
           sn + "\" /></block>";
  }

  std::unique_ptr<Engine::Scene> scene;
  // This and the pointers below are null until Build sets them and are not deleted here; they must
  // not be used once TearDown has reset the scene.
  ThemeManager* theme = nullptr;
  GameDataManager* data = nullptr;
  Engine::Object* screen = nullptr;
  GamePlay* play = nullptr;
  BlockManager* board = nullptr;
  Engine::Object* tray = nullptr;
  Recover* pools = nullptr;
  ExtraManager* trash = nullptr;
  BlockTrayManager* trayManager = nullptr;
};

}  // namespace Zorvik::Plenthor::Testing

#pragma once
// The real play screen in the phone's main scene, driven through the real pointer path: screen
// points computed from the world positions of cells, queued as pointer events, delivered by the
// event system at the next frame's input step. The device records every sound the game plays.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/Localization.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/board/Block.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/board/ExtraManager.h"
#include "game/templates/Stage.h"
#include "game/gameplay/BlockMove.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/ParticleManager.h"
#include "game/gameplay/Recover.h"
#include "game/presentation/GameBlockColors.h"
#include "game/savegame/GameDataManager.h"
#include "platform/headless/HeadlessDevice.h"

namespace Zorvik::Plenthor::Testing {

class GameplayWorld : public ::testing::Test {
protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    Engine::Services::Install(&device);
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>());
    Engine::Random::Seed(424242u);
    Engine::Localization::LoadText("key\tEnglish\nTxtBestNum\tBest {0}\n", "gameplay test");
    scene = std::make_unique<Engine::Scene>();
    Templates::BuildStage();
    camera = Engine::Camera::Main();
    canvasObject = scene->Find("Canvas");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(canvasObject, nullptr);
  }

  void TearDown() override {
    scene.reset();
    Engine::Prefs::Close();
    Engine::Services::Install(nullptr);
  }

  // Opens the mode's play screen and lets the tray's slide-in settle.
  void Open(GameMode mode) {
    GamePlay::GamePlayMode = mode;
    screen = Engine::Resources::Instantiate(mode == GameMode::hexa ? "UIScreens/GamePlay_hex" : "UIScreens/GamePlay",
                                            canvasObject);
    ASSERT_NE(screen, nullptr);
    Frames(40);
    play = screen->GetComponent<GamePlay>();
    pools = screen->GetComponent<Recover>();
    board = screen->GetComponentInChildren<BlockManager>();
    tray = screen->GetComponentInChildren<BlockTrayManager>();
    data = GameDataManager::instance.Get();
    ASSERT_NE(play, nullptr);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(data, nullptr);
    device.TakeSounds();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Step(kFrame);
  }

  // --- the board ---
  const colorData& Look(std::size_t i) const { return GameBlockColors::instance->DarkThemeBlockColorData.at(i); }
  BlockData& Record(int r, int c) const {
    BlockData* d = board->FindBlock(r, c);
    EXPECT_NE(d, nullptr) << r << "," << c;
    return *d;
  }
  Engine::Image* Cell(int r, int c) const { return Record(r, c).block.Get(); }
  // A cell as a placed piece leaves it, document included.
  void Fill(int r, int c, std::size_t look = 0) const {
    BlockData& d = Record(r, c);
    d.isFilled = true;
    d.block->SetSprite(Look(look).Sprite);
    d.block->SetColor(Look(look).SpriteColor);
    data->createBlockElement(r, c, d.block->GetColor(), d.block->GetSprite());
  }
  bool Filled(int r, int c) const { return Record(r, c).isFilled; }

  // --- the tray ---
  // Replaces the piece of slot s (1..3) with a copy of the named template, resting as the tray
  // rests its pieces, in palette look `look`.
  Engine::Object* PutPiece(int s, const std::string& name, std::size_t look = 1) {
    Engine::Object* slot = tray->Slot(s);
    while (Engine::Object* old = tray->PieceIn(s)) Engine::Object::DestroyImmediate(old);
    Engine::Object* templ = tray->FindTemplate(name);
    EXPECT_NE(templ, nullptr) << name;
    if (!templ) return nullptr;
    Engine::Object* piece = Engine::Object::Instantiate(templ, slot);
    piece->SetName(name);
    BlockTrayManager::RestInSlot(piece);
    Frames(1);  // started: the piece has painted itself once
    Block* block = piece->GetComponent<Block>();
    block->DarkColorData = Look(look);
    block->ThemeManager_OnThemeChangedEvent(true);
    return piece;
  }

  // --- the pointer ---
  Engine::Vec2 ScreenOf(Engine::Vec3 world) const { return camera->WorldToScreenPoint(world).XY(); }
  Engine::Vec2 ScreenOfCell(int r, int c) const { return ScreenOf(Cell(r, c)->GetObject()->WorldPosition()); }
  void Queue(Engine::PointerAction action, Engine::Vec2 at) {
    Engine::Input::QueuePointer({action, at, 0});
    pointer_ = at;
  }
  // Presses on slot s and runs the frame that delivers it.
  void Press(int s) {
    Queue(Engine::PointerAction::Down, ScreenOf(tray->Slot(s)->WorldPosition()));
    Frames(1);
  }
  // Drags in `steps` frames so that the selected piece's probe point ends on `target` (world).
  void DragProbeTo(Engine::Vec3 target, int steps = 4) {
    Engine::Object* piece = play->SelectedObject();
    ASSERT_NE(piece, nullptr);
    // The piece rides above the finger; its probe point keeps its place on the piece.
    const Engine::Vec3 probe = piece->GetComponent<Block>()->ObjectDetails.ColliderObject->WorldPosition();
    const Engine::Vec3 pieceAt = piece->WorldPosition();
    const Engine::Vec2 lift = BlockMove::HeldLift(*piece);
    const Engine::Vec2 end =
        ScreenOf({target.x - (probe.x - pieceAt.x) - lift.x, target.y - (probe.y - pieceAt.y) - lift.y, 0});
    const Engine::Vec2 from = pointer_;
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      Queue(Engine::PointerAction::Move, from + (end - from) * t);
      Frames(1);
    }
  }
  void DragProbeToCell(int r, int c, int steps = 4) { DragProbeTo(Cell(r, c)->GetObject()->WorldPosition(), steps); }
  // Releases where the pointer is, in the frame this runs; returns that frame's time.
  double Release() {
    Queue(Engine::PointerAction::Up, pointer_);
    Frames(1);
    return Engine::Time::time();
  }
  // The whole move: press on slot s, drag the probe onto (r, c), release.
  double Drop(int s, int r, int c) {
    Press(s);
    DragProbeToCell(r, c);
    return Release();
  }

  std::vector<std::string> SoundNames() {
    std::vector<std::string> out;
    for (const auto& s : device.TakeSounds()) out.push_back(s.clip);
    return out;
  }

  Platform::Headless::HeadlessDevice device;
  std::unique_ptr<Engine::Scene> scene;
  Engine::Camera* camera = nullptr;
  Engine::Object* canvasObject = nullptr;
  Engine::Object* screen = nullptr;
  GamePlay* play = nullptr;
  Recover* pools = nullptr;
  BlockManager* board = nullptr;
  BlockTrayManager* tray = nullptr;
  GameDataManager* data = nullptr;

private:
  Engine::Vec2 pointer_;
};

}  // namespace Zorvik::Plenthor::Testing

#include "game/templates/UiBuild.h"
#include "game/templates/PlayScreens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/board/CellName.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/board/ExtraManager.h"
#include "game/content/AssetPath.h"
#include "game/board/BoardRules.h"
#include "game/templates/Effects.h"
#include "game/templates/MenuScreens.h"
#include "game/content/Palette.h"
#include "game/templates/PersistentAudioInput.h"
#include "game/content/PieceSet.h"
#include "game/templates/PieceTemplates.h"
#include "game/templates/PlayScreenLayout.h"
#include "game/templates/ScreenParts.h"
#include "game/templates/ServiceObjects.h"
#include "game/presentation/ScreenBlockColors.h"
#include "game/templates/TutorialScreen.h"
#include "game/templates/SettingsScreens.h"
#include "game/gameplay/DestroyBlock.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/ParticleManager.h"
#include "game/gameplay/Recover.h"
#include "game/presentation/CardDimmer.h"
#include "game/presentation/GameBlockColors.h"
#include "game/presentation/ThemeCameraHandler.h"
#include "game/presentation/ThemeManager.h"
#include "game/presentation/ThemeSpriteHandler.h"
#include "game/presentation/ThemeTextHandler.h"
#include "game/savegame/GameDataManager.h"

namespace Zorvik::Plenthor::Templates {

using namespace Content;

namespace {

using Engine::Object;
using Engine::Vec2;

// What sets the play screens apart; the rest of their layout is shared.
struct PlayScreenRecipe {
  std::string path;
  BoardRules grid;
  std::string pieceFile;
  std::string emptySprite;
};

const PlayScreenRecipe& SquareScreen() {
  static const PlayScreenRecipe recipe{"UIScreens/GamePlay", BoardRules::Square(10), "pieces_square.tsv", "cell_empty"};
  return recipe;
}

// The classic tutorial: the square board with the tutorial's own pieces and parts.
const PlayScreenRecipe& HelpScreen() {
  static const PlayScreenRecipe recipe{"UIScreens/GamePlay_help", BoardRules::Square(10), "pieces_tutorial.tsv", "cell_empty"};
  return recipe;
}

const PlayScreenRecipe& HexScreen() {
  static const PlayScreenRecipe recipe{"UIScreens/GamePlay_hex", BoardRules::Hexagonal(9), "pieces_hex.tsv", "hex_empty"};
  return recipe;
}

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Engine::Color kClear{0, 0, 0, 0};
constexpr Engine::Color kWhite{1, 1, 1, 1};

Engine::Text* AddText(Object* o, const std::string& initial, int fontSize, Engine::Color color) {
  auto* text = o->AddComponent<Engine::Text>(initial);
  text->SetFontSize(fontSize);
  text->SetAlignment(Engine::Text::Alignment::Center);
  text->SetColor(color);
  return text;
}

void BuildTopBand(Object* root, GamePlay& play, const Palette& palette) {
  using L = PlayScreenLayout;
  Object* band = Object::Create("TopBand", root);
  band->SetAnchors({0, 1}, {1, 1});
  band->SetPivot(kTop);
  band->SetSizeDelta({0, L::kTopBandHeight});

  Engine::Text* score = AddText(Rect("txtScore", band, kTop, {0, L::kScoreY}, {900, 150}), "0", L::kScoreFontSize,
                                palette.text.dark);
  score->SetBold(true);
  FollowTheme(score, palette.text);
  play.txtScore = score;
  // The controller fills the best score in from the store when the screen starts.
  Engine::Text* best =
      AddText(Rect("txtBestScore", band, kTop, {0, L::kBestY}, {900, 64}), "", L::kBestFontSize, palette.text.dark);
  FollowTheme(best, palette.text);
  play.txtBestScore = best;

  // The controller shows the bar's parent in timer mode only. The track spans the board's width;
  // the bar keeps its 555 units of full time, stretched to the track by its scale, and the time
  // left reads at the track's right end.
  Object* bar = Rect("TimerBar", root, kTop, {0, L::kTimerBarY}, {L::kPanelSide, L::kTimerBarHeight});
  FollowTheme(AddImage(bar, "", palette.board.dark, false), palette.board);
  const float pad = (L::kTimerBarHeight - L::kTimerHeight) / 2;
  const float fillSpan = L::kPanelSide - 3 * pad - L::kTimerLabelWidth;
  Object* timer = Object::Create("Timer", bar);
  timer->SetAnchors({0, 0.5f}, {0, 0.5f});
  timer->SetPivot({0, 0.5f});
  timer->SetAnchoredPosition({pad, 0});
  timer->SetSizeDelta({L::kTimerWidth, L::kTimerHeight});
  timer->SetLocalScale({fillSpan / L::kTimerWidth, 1, 1});
  // The countdown colours the bar itself (green while there is time, red near the end).
  AddImage(timer, "", Engine::Color::FromHex("#3C9C0F"), false);
  play.Timer = timer;
  Object* label = Rect("txtTimer", bar, {1, 0.5f}, {-pad - L::kTimerLabelWidth / 2, 0}, {L::kTimerLabelWidth, L::kTimerBarHeight});
  Engine::Text* seconds = AddText(label, "", L::kTimerFontSize, palette.text.dark);
  seconds->SetBold(true);
  FollowTheme(seconds, palette.text);
  play.txtTimer = seconds;
  bar->SetActive(false);
}

void BuildBoard(Object* root, const PlayScreenRecipe& recipe, const PlayScreenLayout& layout, const Palette& palette) {
  using L = PlayScreenLayout;
  const Vec2 boardSize = layout.BoardSize();
  const float padding = (L::kPanelSide - boardSize.x) / 2;
  Object* panel = Rect("GamePlay-Content", root, kCentre, {0, L::kBoardY}, {L::kPanelSide, boardSize.y + 2 * padding});
  FollowTheme(AddImage(panel, "panel", palette.board.dark, false), palette.board);

  // Only cells under the board object: the board takes every direct child for one.
  Object* board = Rect("BlockGrid", panel, kCentre, {0, 0}, boardSize);
  auto* manager = board->AddComponent<BlockManager>();
  manager->ThemeColors = palette.emptyCell.AsList();
  manager->TotalRows = recipe.grid.Rows();
  manager->TotalColumns = recipe.grid.Columns();
  for (int r = 0; r < recipe.grid.Rows(); ++r)
    for (int c = 0; c < recipe.grid.Columns(); ++c) {
      if (!recipe.grid.Has(r, c)) continue;
      Object* cell = Rect(CellName(r, c), board, kCentre, layout.CellCentre(r, c), layout.CellSize());
      AddImage(cell, recipe.emptySprite, palette.emptyCell.dark, false);
      cell->AddComponent<Engine::BoxCollider2D>(layout.ColliderSize());
    }

  // The bomb counter: copied onto a bomb's cell, its first child showing the moves left.
  Object* bomb = Rect("txt-Bomb", panel, kCentre, {0, 0}, layout.CellSize());
  Object* counter = Stretched("Counter", bomb);
  AddText(counter, "", L::kBombFontSize, kWhite)->SetBold(true);
  bomb->SetActive(false);
}

void BuildTray(Object* root, const PlayScreenRecipe& recipe, const PlayScreenLayout& layout, GamePlay& play,
               const Palette& palette) {
  using L = PlayScreenLayout;
  Object* tray = Rect("NextBlocks-Container", root, kCentre, {0, L::kTrayY}, {3 * L::kSlotWidth, L::kSlotHeight});
  auto* manager = tray->AddComponent<BlockTrayManager>();
  manager->blockContainer = tray;
  for (int s = 0; s < 3; ++s) {
    // An invisible hit area: pressing anywhere in the slot picks its piece up.
    Object* slot = Rect("objcontainer" + std::to_string(s + 1), tray, kCentre,
                        {static_cast<float>(s - 1) * L::kSlotWidth, 0}, {L::kSlotWidth, L::kSlotHeight});
    AddImage(slot, "", kClear, true);
  }

  // Undo and trash sit level with the resting pieces.
  const float buttonY = L::kTrayY + L::kPieceRestY;
  const Vec2 buttonSize{L::kButtonSide, L::kButtonSide};
  Object* undo = Rect("btnUndo", root, kCentre, {-L::kButtonX, buttonY}, buttonSize);
  FollowTheme(AddImage(undo, "undo", palette.text.dark, true), palette.text);
  play.btnUndo = undo->AddComponent<Engine::Button>();
  play.btnUndo->Bind("OnUndoButtonPressed", &play, &GamePlay::OnUndoButtonPressed);
  undo->SetActive(false);  // shown once there is a move to take back

  Object* trash = Rect("TrashBtn", root, kCentre, {L::kButtonX, buttonY}, buttonSize);
  FollowTheme(AddImage(trash, "panel", palette.board.dark, true), palette.board);
  trash->AddComponent<Engine::BoxCollider2D>(buttonSize);
  auto* extra = trash->AddComponent<ExtraManager>();
  // A tap on the full trash offers the rewarded video; a drop on it is the drag's business.
  trash->AddComponent<Engine::Button>()->Bind("TrashClear", extra, &ExtraManager::TrashClear);
  const float icon = L::kButtonSide * 0.65f;
  Object* trashIcon = Rect("trashImg", trash, kCentre, {0, 8}, {icon, icon});
  FollowTheme(AddImage(trashIcon, "trash", palette.text.dark, false), palette.text);
  Object* videoIcon = Rect("trashvideoImg", trash, kCentre, {0, 8}, {icon, icon});
  FollowTheme(AddImage(videoIcon, "video", palette.text.dark, false), palette.text);
  videoIcon->SetActive(false);
  extra->trashImg = trashIcon;
  extra->trashvideoImg = videoIcon;

  // The fill meter along the button's foot; the player never drags it.
  Object* meter = Object::Create("TrashMeter", trash);
  meter->SetAnchors({0, 0}, {1, 0});
  meter->SetPivot({0.5f, 0});
  meter->SetAnchoredPosition({0, 10});
  meter->SetSizeDelta({-24, L::kMeterHeight});
  FollowTheme(AddImage(meter, "", palette.emptyCell.dark, false), palette.emptyCell);
  Object* fill = Object::Create("Fill", meter);
  fill->SetAnchors({0, 0}, {0, 1});
  FollowTheme(AddImage(fill, "", palette.text.dark, false), palette.text);
  auto* slider = meter->AddComponent<Engine::Slider>();
  slider->interactable = false;
  slider->fillRect = fill;
  slider->UpdateVisuals();
  extra->trash = slider;

  Object* holder = Object::Create("PieceTemplates", root);
  holder->SetActive(false);  // templates only: the tray deals copies of them
  const std::vector<PieceDef> pieces = LoadPieceSet(AssetPath(recipe.pieceFile));
  if (pieces.empty()) Engine::Log::Error(recipe.path + ": no pieces in " + recipe.pieceFile + "; the tray stays empty");
  for (Object* t : BuildPieceTemplates(holder, pieces, layout.Pieces())) {
    // The slot is the hit area of its piece: a press on a piece's cells must reach the slot.
    for (auto* image : t->GetComponentsInChildren<Engine::Image>(true)) image->raycastTarget = false;
    // Too long for its slot at the tray's scale: its cells shrink, and grow back when it is picked up.
    const Vec2 size = t->SizeDelta() * L::kPieceRestScale;
    const float fit = std::min({1.0f, L::kPieceFitWidth / std::max(size.x, 1.0f), L::kPieceFitHeight / std::max(size.y, 1.0f)});
    if (Object* container = t->FindChild("blocksContainer"); container && fit < 1) container->SetLocalScale({fit, fit, 1});
    manager->blockList.emplace_back(t);
  }
}

void BuildEffectLayers(Object* root, const PlayScreenLayout& layout, GamePlay& play, const Palette& palette) {
  using L = PlayScreenLayout;
  // Clearing blocks play beside their template, bursts above them.
  Object* blocks = Stretched("BlocksLayer", root);
  Object* sample = Rect("sampleBlock", blocks, kCentre, {0, 0}, layout.CellSize());
  AddImage(sample, "", kWhite, false);
  sample->AddComponent<DestroyBlock>();
  sample->SetActive(false);
  play.sampleBlock = sample;
  root->AddComponent<ParticleManager>()->particlePlayZone = Stretched("ParticlePlayZone", root);

  // The announcement card rests at scale 0 until a game ends. It is a dialog's card: edged, over
  // the board dimmed as under a dialog, the dimming growing and shrinking with the card.
  Object* dimmer = Stretched("GameOverReasonDimmer", root);
  AddImage(dimmer, "", {0, 0, 0, 0}, false);
  Object* card =
      Rect("GameOverReasonPanel", root, kCentre, {0, L::kBoardY}, {L::kAnnouncementWidth, L::kAnnouncementHeight});
  AddEdgedPanel(card, palette.board, palette.edge, false);
  card->SetLocalScale({0, 0, 1});
  dimmer->AddComponent<CardDimmer>()->card = card;
  Engine::Text* reason = AddText(Stretched("txtGameOverReason", card), "", 64, palette.text.dark);
  reason->SetBold(true);
  FollowTheme(reason, palette.text);
  play.txtGameOverReason = reason;
}

void BuildPlayScreen(Object& root, const PlayScreenRecipe& recipe) {
  const Palette& palette = GamePalette();
  const PlayScreenLayout layout(recipe.grid);
  const bool hexagonal = recipe.grid.IsHexagonal();
  root.StretchToParent();

  // The controller comes first: it must start before the board, whose empty cells take its colour.
  auto* play = root.AddComponent<GamePlay>();
  auto* pools = root.AddComponent<Recover>();
  auto* looks = root.AddComponent<ScreenBlockColors>();
  looks->DarkThemeBlockColorData = palette.Entries(true, hexagonal);
  looks->LightThemeBlockColorData = palette.Entries(false, hexagonal);
  play->blockImage = recipe.emptySprite;
  play->dynamiteImage = "bomb";
  play->blockSprite = palette.SpriteTable(hexagonal);
  play->ThemeColors = palette.emptyCell.AsList();
  play->blockColor = palette.emptyCell.dark;
  play->SFX_BlockPlace = "place";
  play->SFX_GameOver = "gameover";
  play->SFX_SingleLine = {"single"};
  play->SFX_DoubleLine = {"double"};
  play->SFX_MultiLine = {"multi"};
  play->SFX_blast = {"blast"};
  play->upcomingBlockFillMode = UpcomingBlockFillMode::AddNewOnAnyUse;
  if (hexagonal) {
    play->column1List = recipe.grid.SoundLines(recipe.grid.LinesAlong(1, 0), recipe.path + " column1List");
    play->column2List = recipe.grid.SoundLines(recipe.grid.LinesAlong(1, 1), recipe.path + " column2List");
  }

  // The background catches presses that miss everything else, so the screen hears every drag.
  Object* background = Stretched("Background", &root);
  FollowTheme(AddImage(background, "", palette.background.dark, true), palette.background);

  BuildTopBand(&root, *play, palette);
  BuildBoard(&root, recipe, layout, palette);
  BuildTray(&root, recipe, layout, *play, palette);
  BuildEffectLayers(&root, layout, *play, palette);

  pools->ParticlePool = Object::Create("ParticlePool", &root);
  pools->BlocksPool = Object::Create("BlocksPool", &root);
  pools->BlocksAnimePool = Object::Create("BlocksAnimePool", &root);
}

// A persistent object whose components are set up before any of them wakes.
Object* PersistentRoot(const std::string& name) {
  Object* o = Object::Create(name);
  o->SetActive(false);
  return o;
}

}  // namespace

void RegisterTemplates() {
  for (const PlayScreenRecipe* recipe : {&SquareScreen(), &HexScreen()})
    Engine::Resources::Register(recipe->path, [recipe](Object& root) { BuildPlayScreen(root, *recipe); });
  Engine::Resources::Register(HelpScreen().path, [](Object& root) {
    BuildPlayScreen(root, HelpScreen());
    AddTutorial(root, PlayScreenLayout(HelpScreen().grid));
  });
  RegisterEffectTemplates();
  RegisterMenuTemplates();
  RegisterSettingsTemplates();
}

void BuildPersistentObjects() {
  Engine::Scene* scene = Engine::Scene::Current();
  if (!scene) {
    Engine::Log::Error("no scene to build the persistent game objects in");
    return;
  }
  const Palette& palette = GamePalette();

  if (!scene->FindObjectOfType<ThemeManager>(true)) {
    Object* o = PersistentRoot("ThemeManager");
    o->AddComponent<ThemeManager>()->isDarkTheme = true;  // a fresh install starts dark
    o->SetActive(true);
  }
  if (!scene->FindObjectOfType<GameBlockColors>(true)) {
    Object* o = PersistentRoot("GameBlockColors");
    auto* colors = o->AddComponent<GameBlockColors>();
    colors->DarkThemeBlockColorData = palette.dark;
    colors->LightThemeBlockColorData = palette.light;
    o->SetActive(true);
  }
  if (!scene->FindObjectOfType<GameDataManager>(true)) {
    Object* o = PersistentRoot("GameDataManager");
    o->AddComponent<GameDataManager>();
    o->SetActive(true);
  }
  BuildAudioAndInput();
  BuildSettingsLayer();
  BuildServiceObjects();

  Object* camera = scene->FindRoot("Main Camera");
  if (!camera) {
    Engine::Log::Error("no Main Camera to follow the theme");
    return;
  }
  if (camera->GetComponent<ThemeCameraHandler>()) return;
  // The handler paints the camera as soon as it wakes, so it must have its colours by then.
  const bool wasActive = camera->ActiveSelf();
  camera->SetActive(false);
  camera->AddComponent<ThemeCameraHandler>()->ThemeColors = palette.background.AsList();
  camera->SetActive(wasActive);
}

}  // namespace Zorvik::Plenthor::Templates

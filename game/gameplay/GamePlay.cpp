#include "game/gameplay/GamePlay.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Localization.h"
#include "engine/data/NumberText.h"
#include "engine/data/Prefs.h"
#include "engine/flow/Tween.h"
#include "game/board/Block.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/board/CellName.h"
#include "game/gameplay/ParticleManager.h"
#include "game/gameplay/Points.h"
#include "game/gameplay/Recover.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ThemeManager.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/GameController.h"
#include "game/screens/GameOver.h"
#include "game/services/TakeShot.h"
#include "game/tutorial/ClassicHelp_Gameplay.h"
#include "game/screens/SettingsContent.h"

namespace Zorvik::Plenthor {

namespace {

constexpr double kClearStep = 0.025;  // seconds between two cleared cells
constexpr const char* kGameOverRoutine = "LoadGameOver";
constexpr double kAnnounceScaleSeconds = 0.7;
constexpr double kShotDelay = 0.01;
constexpr double kAnnounceHoldSeconds = 2.0;   // from the start of the growth to the start of the shrink
constexpr double kAnnounceCloseSeconds = 0.4;  // the game-over screen opens while the card still shrinks

BlockData* FindCell(int row, int column) {
  BlockManager* board = BlockManager::instance.Get();
  return board ? board->FindBlock(row, column) : nullptr;
}

}  // namespace

void GamePlay::Awake() {
  if (!instance) instance = this;  // a destroyed controller counts as absent
}

void GamePlay::OnEnable() {
  subscription_ = Engine::SubscribeMember(ThemeManager::OnThemeChangedEvent, this, &GamePlay::OnThemeChangedEvent);
  // A screen opened while the app is away starts held, and hears of the return like any other.
  if (const Engine::Scene* scene = Engine::Scene::Current()) {
    TogglePauseGame(PauseReason::NoFocus, !scene->HasFocus());
    TogglePauseGame(PauseReason::AppPaused, scene->IsPaused());
  }
}

void GamePlay::OnDisable() {
  ThemeManager::OnThemeChangedEvent.Unsubscribe(subscription_);
  DisableSettingsMenu();
}

void GamePlay::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(txtScore);
  map.Remap(txtBestScore);
  map.Remap(txtGameOverReason);
  map.Remap(sampleBlock);
  map.Remap(Timer);
  map.Remap(txtTimer);
  map.Remap(btnUndo);
  move_.RemapReferences(map);
}

void GamePlay::ShowBestScore() {
  if (Engine::Text* t = txtBestScore.Get()) t->SetText(Engine::Localization::Format("TxtBestNum", {std::to_string(BestScore)}));
}

void GamePlay::Start() {
  BestScore = Engine::Prefs::GetInt(ScoreKey(ScoreKind::best, GamePlayMode), 0);
  ShowBestScore();
  EnableSettingsMenu();
  if (GamePlayMode == GameMode::timer) {
    if (Engine::Object* bar = Timer.Get()) {
      barImage_ = bar->GetComponent<Engine::Image>();
      if (bar->Parent()) bar->Parent()->SetActive(true);
    }
    if (TotalTimerValue <= 0) {
      Engine::Log::Error("GamePlay on " + GetObject()->Path() + ": the full time " + std::to_string(TotalTimerValue) +
                         " s is not positive; 120 s are used");
      TotalTimerValue = 120;
    }
    // A new game never starts at zero.
    timeLeft_ = TimerValue > 0 ? std::min(TimerValue, TotalTimerValue) : TotalTimerValue;
    SetTimer(0);
  } else if (Engine::Object* bar = Timer.Get(); bar && bar->Parent()) {
    bar->Parent()->SetActive(false);
  }
  const ThemeManager* theme = ThemeManager::instance();
  OnThemeChangedEvent(theme ? theme->isDarkTheme : true);
  const GameDataManager* data = GameDataManager::instance.Get();
  if (Engine::Button* undo = btnUndo.Get())
    undo->GetObject()->SetActive(data && !data->lastMoveData.empty() && GamePlayMode != GameMode::bomb);
}

void GamePlay::OnThemeChangedEvent(bool isDarkTheme) {
  if (ThemeColors.size() >= 2) blockColor = ThemeColors[isDarkTheme ? 0 : 1];
}

void GamePlay::EnableSettingsMenu() { SettingsContent::ShowMenu(&SettingsContent::settings_gameplay); }

void GamePlay::DisableSettingsMenu() { SettingsContent::HideMenu(&SettingsContent::settings_gameplay); }

bool GamePlay::IsPlacementRunning() const { return IsRoutineRunning(BlockMove::kPlaceRoutine); }
bool GamePlay::IsClearRunning() const { return IsRoutineRunning(kClearRoutine); }

void GamePlay::SaveBoardData() {
  GameDataManager* data = GameDataManager::instance.Get();
  if (!data || !data->GameDoc.Root()) return;
  data->SetFixed("totalScore", "score", std::to_string(BestScore));
  data->SetFixed("currentScore", "score", std::to_string(Score));
  // The current snapshot becomes the last one; the new one is written into the old one's storage.
  data->lastMoveData.swap(data->currentMoveData);
  data->GameDoc.SerializeInto(data->currentMoveData);
  if (GamePlayMode != GameMode::bomb)
    if (Engine::Button* undo = btnUndo.Get()) undo->GetObject()->SetActive(true);
  SetUndoAvailable(true);
}

void GamePlay::OnUndoButtonPressed() {
  if (IsPlacementRunning()) return;
  if (BlockManager* board = BlockManager::instance.Get()) board->ProcessUndo();
  if (AudioManager* audio = AudioManager::instance()) audio->PlayButtonClickSound();
}

void GamePlay::SetUndoAvailable(bool available) {
  Engine::Button* undo = btnUndo.Get();
  if (!undo) return;
  undo->interactable = available;
  // Faded while it takes no press.
  constexpr float kUnavailableAlpha = 0.35f;
  if (Engine::Graphic* look = undo->targetGraphic.Get()) look->SetAlpha(available ? 1.0f : kUnavailableAlpha);
}

bool GamePlay::UndoAvailable() const {
  const Engine::Button* undo = btnUndo.Get();
  return undo && undo->interactable && undo->GetObject()->ActiveInHierarchy();
}

void GamePlay::OnNewGame() {
  gameEnding_ = false;
  if (Engine::Button* undo = btnUndo.Get()) undo->GetObject()->SetActive(false);
  SetUndoAvailable(true);
  if (!IsRoutineRunning(kGameOverRoutine)) return;
  StopRoutine(kGameOverRoutine);
  if (Engine::Object* panel = txtGameOverReason ? txtGameOverReason->GetObject()->Parent() : nullptr) {
    Engine::Tween::Stop(panel);
    panel->SetLocalScale({0, 0, 0});
  }
}

void GamePlay::FinishMove() {
  // The placement first: its last clear starts the line score's count-up, which then ends too.
  CompleteRoutine(BlockMove::kPlaceRoutine);
  CompleteRoutine(kScoreRoutine);
}

// --- lines and score ---

Engine::Routine GamePlay::CheckForRowColumn() {
  BlockManager* board = BlockManager::instance.Get();
  if (!board) co_return;

  // Found at once and kept as positions: the board's records are looked up again at each cell,
  // as a reset may rebuild them while the sequence runs. Each full row or column gives the timer
  // mode its 5 seconds as it is found.
  // Both lists are lent from the screen's kept ones and given back at the end, so that a clear
  // allocates nothing once one has run; a sequence ended early simply frees them.
  std::vector<std::pair<int, int>> cells;
  cells.swap(clearCells_);
  cells.clear();
  int found = 0;
  {
    const BoardRules& rules = board->Rules();
    std::vector<int>& full = fullLines_;
    rules.FullLines(board->Filled(), full);
    for (const int l : full) {
      const BoardRules::Line& line = rules.Lines()[static_cast<std::size_t>(l)];
      for (const int i : line.cells) {
        const BoardRules::Cell& cell = rules.Cells()[static_cast<std::size_t>(i)];
        cells.emplace_back(cell.row, cell.column);
      }
      if (line.kind == BoardRules::LineKind::column) CompletedOnhelp("column");
      if (line.kind == BoardRules::LineKind::row) CompletedOnhelp("row");
      if (line.kind != BoardRules::LineKind::slanted) SetTimer(5);
    }
    found = static_cast<int>(full.size());
  }
  if (found == 0) {
    clearCells_.swap(cells);
    co_return;
  }
  PlayRandomClip(found == 1 ? SFX_SingleLine : found == 2 ? SFX_DoubleLine : SFX_MultiLine);

  // Each cell's time is counted from the start, not from the last wake-up, so that the frame's
  // rounding never adds up: twenty cells take half a second at any frame rate.
  const double start = Engine::Time::time();
  int visits = 0;
  for (const auto& [row, column] : cells) {
    ClearCell(row, column);
    ++visits;
    co_await Engine::WaitForSeconds(start + kClearStep * visits - Engine::Time::time());
  }
  clearCells_.swap(cells);
  StartRoutine(UpdateScore((50 * found + 50) * found), kScoreRoutine);
}

void GamePlay::ClearCell(int row, int column) {
  BlockData* cell = FindCell(row, column);
  if (!cell) return;
  Engine::Image* image = cell->block.Get();
  if (image) SpawnClearingBlock(*image);
  cell->isFilled = false;
  if (image) {
    image->SetColor(blockColor);
    image->SetSprite(blockImage);
  }
  if (GameDataManager* data = GameDataManager::instance.Get()) data->createBlockElement(row, column, blockColor, blockImage);
  if (GamePlayMode == GameMode::bomb) RemoveBombAt(row, column);
  PlayRandomClip(SFX_blast);
}

void GamePlay::SpawnClearingBlock(const Engine::Image& cellImage) {
  Engine::Object* sample = sampleBlock.Get();
  if (!sample) return;
  const Recover* pools = Recover::Instance.Get();
  Engine::Object* block = Recover::Take(pools ? pools->BlocksAnimePool.Get() : nullptr, cellImage.GetSprite());
  if (!block) block = Engine::Object::Instantiate(sample, sample->Parent());
  block->SetParent(sample->Parent(), true);
  block->SetLocalScale(Engine::Vec3::One());
  block->SetName(cellImage.GetSprite());
  block->SetWorldPosition(cellImage.GetObject()->WorldPosition());
  if (Engine::Image* image = block->GetComponent<Engine::Image>()) {
    image->SetSprite(cellImage.GetSprite());
    image->SetColor(cellImage.GetColor());
  }
  if (ParticleManager* particles = ParticleManager::Instance.Get()) particles->NewAnime(block);
  block->SetActive(true);
}

void GamePlay::RemoveBombAt(int row, int column) {
  auto bomb = std::find_if(bombPlacingDetails.begin(), bombPlacingDetails.end(), [&](const BombModedetails& b) {
    return b.block.rowId == row && b.block.columnId == column;
  });
  if (bomb == bombPlacingDetails.end()) return;
  ClearBombLook(row, column);
  bombPlacingDetails.erase(bomb);
  if (GameDataManager* data = GameDataManager::instance.Get()) data->removeBombNode(row, column);
}

Engine::Routine GamePlay::UpdateScore(int ScoreToUpdate) {
  int counter = Score;
  Score = AddPoints(Score, ScoreToUpdate);
  const int target = Score;
  const GameMode mode = GamePlayMode;
  // The tutorial's points are scripted: they are no score of the mode, and no best to beat.
  const bool counts = !RunningTutorial();
  if (counts) Engine::Prefs::SetInt(ScoreKey(ScoreKind::last, mode), Score);
  if (Engine::Text* label = txtScore.Get()) label->GetObject()->SetLocalScale({1.2f, 1.2f, 1.2f});
  // Up to the score this call made, so that a count-up running beside it cannot stretch it; each
  // ends on the score of its moment. Points below ten would step by nothing and never end.
  const int step = std::max(1, ScoreToUpdate / 10);
  // Stepped without passing the target, so a score at the top of the range cannot overflow.
  while (counter <= target) {
    ShowScore(counter);
    co_await Engine::WaitForSeconds(0.001);
    if (counter > target - step) break;
    counter += step;
  }
  ShowScore(Score);
  if (Engine::Text* label = txtScore.Get()) label->GetObject()->SetLocalScale(Engine::Vec3::One());
  if (counts && Score > BestScore) {
    BestScore = Score;
    Engine::Prefs::SetInt(ScoreKey(ScoreKind::best, mode), BestScore);
    ShowBestScore();
  }
}

void GamePlay::ShowScore(int value) const {
  if (Engine::Text* label = txtScore.Get()) label->SetText(std::to_string(value));
}

// --- the end of a game ---

void GamePlay::CheckForRestObjectPlacing() {
  const BlockTrayManager* tray = BlockTrayManager::instance.Get();
  BlockManager* board = BlockManager::instance.Get();
  if (!tray || !board) return;
  std::array<const Block*, 3> pieces{};
  std::size_t held = 0;
  for (int s = 1; s <= 3; ++s)
    if (const Engine::Object* piece = tray->PieceIn(s))
      if (const Block* block = piece->GetComponent<Block>()) pieces[held++] = block;
  if (held == 0) return;  // nothing to test: the game goes on

  const BoardRules& rules = board->Rules();
  for (std::size_t p = 0; p < held; ++p)
    for (std::size_t i = 0; i < board->BlockList.size(); ++i)
      if (board->BlockList[i].block && rules.Fits(board->Filled(), static_cast<int>(i), pieces[p]->ObjectDetails.objectBlocksids))
        return;
  EndGame(Engine::Localization::Text("TipsNoPlace"));
}

void GamePlay::EndGame(const std::string& reason) {
  if (gameEnding_) {
    Engine::Log::Info("GamePlay: the game is already ending; " + reason + " ignored");
    return;
  }
  gameEnding_ = true;
  // The clock stands still from the ending on: no second ending can come from it.
  StopCountdown();
  Engine::Log::Info("GamePlay: game over, " + reason);
  // The board's picture for sharing, taken while the reason is announced over it.
  if (Zorvik::Plus::TakeShot* shot = Zorvik::Plus::TakeShot::Instance.Get()) shot->StartCapture(kShotDelay);
  StartRoutine(LoadGameOver(reason), kGameOverRoutine);
}

Engine::Routine GamePlay::LoadGameOver(std::string reason) {
  Engine::Text* label = txtGameOverReason.Get();
  Engine::Object* panel = label ? label->GetObject()->Parent() : nullptr;
  if (label) label->SetText(reason);
  if (panel) {
    Engine::Tween::Stop(panel);
    Engine::Tween::Scale(panel, Engine::Vec3::One(), kAnnounceScaleSeconds);
  }
  co_await Engine::WaitForSeconds(kAnnounceHoldSeconds);
  if (panel) Engine::Tween::Scale(panel, {0, 0, 0}, kAnnounceScaleSeconds);
  co_await Engine::WaitForSeconds(kAnnounceCloseSeconds);

  CloseScreensAbove();
  GameController* root = GameController::instance.Get();
  Engine::Object* screen = root ? root->SpawnUIScreen("GameOver", true) : nullptr;
  if (GameOver* over = screen ? screen->GetComponent<GameOver>() : nullptr)
    over->setScore(GamePlayMode, Score, BestScore, reason);
  PlayClip(SFX_GameOver);
  // The bar is full again behind the game-over screen, standing still until a new game starts.
  resettime();
}

void GamePlay::CloseScreensAbove() const {
  GameController* root = GameController::instance.Get();
  if (!root) return;
  // A quit dialog or a settings menu opened during the announcement goes first; the back action
  // closes each the way its own close button would. Bounded, as every pass removes one screen.
  for (std::size_t guard = root->WindowStack.size(); guard > 0; --guard) {
    const Engine::Object* top = root->PeekWindow();
    if (!top || top == GetObject()) return;
    root->OnBackButtonPressed();
  }
}

void GamePlay::CompletedOnhelp(const std::string& Completed) {
  ClassicHelp_Gameplay* tutorial = RunningTutorial();
  if (!tutorial) return;
  if (Completed == "row")
    tutorial->OnRowComplete();
  else
    tutorial->OnColumnComplete();
}

// --- the classic tutorial ---

ClassicHelp_Gameplay* GamePlay::RunningTutorial() const {
  return GameDataManager::isHelpRunning == 1 ? GetObject()->GetComponent<ClassicHelp_Gameplay>() : nullptr;
}

bool GamePlay::TutorialRuns() {
  const GamePlay* play = instance.Get();
  return play && play->RunningTutorial();
}

Engine::Color GamePlay::RestingCellColor(const Engine::Image& cell) const {
  int row = 0, column = 0;
  const ClassicHelp_Gameplay* tutorial = RunningTutorial();
  if (!tutorial || !ParseCellName(cell.GetObject()->Name(), row, column)) return blockColor;
  return tutorial->RestingColor(row, column, blockColor);
}

void GamePlay::OnDrag(Engine::PointerEventData& eventData) {
  // A move of a held piece (not the drag's start) takes the tutorial's hand away.
  if (BlockSelected() && SelectedObject())
    if (ClassicHelp_Gameplay* tutorial = RunningTutorial()) tutorial->StophandAnimation();
  move_.OnDrag(*this, eventData);
}

void GamePlay::PlayClip(const std::string& clip) {
  if (AudioManager* audio = AudioManager::instance()) audio->PlayOneShotClip(clip);
}

void GamePlay::PlayRandomClip(const std::vector<std::string>& clips) {
  if (clips.empty()) return;
  PlayClip(clips[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

}  // namespace Zorvik::Plenthor

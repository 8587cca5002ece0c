#include "game/gameplay/GamePlay.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Localization.h"
#include "engine/data/NumberText.h"
#include "engine/data/Prefs.h"
#include "engine/flow/Tween.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Physics2D.h"
#include "game/board/Block.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/board/ExtraManager.h"
#include "game/gameplay/ParticleManager.h"
#include "game/gameplay/Recover.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ThemeManager.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/GameController.h"
#include "game/screens/GameOver.h"

namespace Zorvik::Plenthor {

namespace {

constexpr double kClearStep = 0.025;  // seconds between two cleared cells
constexpr float kDropRayLength = 1.0f;  // world units below the probe point
constexpr const char* kPlaceRoutine = "PlaceObject";
constexpr const char* kClearRoutine = "CheckForRowColumn";
constexpr const char* kGameOverRoutine = "LoadGameOver";
constexpr double kAnnounceScaleSeconds = 0.7;
constexpr double kAnnounceHoldSeconds = 2.0;   // from the start of the growth to the start of the shrink
constexpr double kAnnounceCloseSeconds = 0.4;  // the game-over screen opens while the card still shrinks

bool IsCellName(const std::string& name) { return name.find("Block_") != std::string::npos; }

// The probe point of a piece: where its anchor marker is.
bool ProbePoint(const Engine::Object* piece, Engine::Vec2& out) {
  const Block* block = piece ? piece->GetComponent<Block>() : nullptr;
  const Engine::Object* anchor = block ? block->ObjectDetails.ColliderObject.Get() : nullptr;
  if (!anchor) return false;
  out = anchor->WorldPosition().XY();
  return true;
}

// A cell is found by its row and column, as the board keeps them. Positions are summed wide:
// a cell name and a piece's offsets are data, and their sum may not fit an int.
BlockData* FindCell(long long row, long long column) {
  constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  if (row < lo || row > hi || column < lo || column > hi) return nullptr;
  BlockManager* board = BlockManager::instance.Get();
  return board ? board->FindBlock(static_cast<int>(row), static_cast<int>(column)) : nullptr;
}

BlockData* FindCell(int row, int column, const BlockShapeDetails& offset) {
  return FindCell(static_cast<long long>(row) + offset.rowID, static_cast<long long>(column) + offset.columnId);
}

bool IsFreeCell(const BlockData* cell) { return cell && !cell->isFilled; }

}  // namespace

void GamePlay::Awake() {
  if (!instance) instance = this;  // a destroyed controller counts as absent
}

void GamePlay::OnEnable() {
  subscription_ = Engine::SubscribeMember(ThemeManager::OnThemeChangedEvent, this, &GamePlay::OnThemeChangedEvent);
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
  map.Remap(btnUndo);
  map.Remap(SelectedObject_);
  map.Remap(LastCheckedBlock_);
  for (auto& h : hintColorBlocks_) map.Remap(h);
}

void GamePlay::ShowBestScore() {
  if (Engine::Text* t = txtBestScore.Get()) t->text = Engine::Localization::Format("TxtBestNum", {std::to_string(BestScore)});
}

void GamePlay::Start() {
  const std::string mode = ModeName(GamePlayMode);
  BestScore = Engine::Prefs::GetInt("bestscore_" + mode, 0);
  ShowBestScore();
  EnableSettingsMenu();
  if (GamePlayMode == GameMode::timer) {
    if (Engine::Object* bar = Timer.Get()) {
      barImage_ = bar->GetComponent<Engine::Image>();
      if (bar->Parent()) bar->Parent()->SetActive(true);
    }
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

// The settings layer comes with the settings menus; until it exists there is nothing to show.
void GamePlay::EnableSettingsMenu() {}
void GamePlay::DisableSettingsMenu() {}

// --- the move ---

bool GamePlay::ParseCellName(const std::string& name, int& row, int& column) {
  const std::size_t first = name.find('_');
  if (first == std::string::npos) return false;
  const std::size_t second = name.find('_', first + 1);
  if (second == std::string::npos) return false;
  const std::size_t third = name.find('_', second + 1);
  const std::string rowText = name.substr(first + 1, second - first - 1);
  const std::string columnText = name.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
  int r = 0, c = 0;
  if (!Engine::NumberText::ParseInt(rowText, r) || !Engine::NumberText::ParseInt(columnText, c)) return false;
  row = r;
  column = c;
  return true;
}

std::vector<std::pair<int, int>> GamePlay::HintCells() const {
  std::vector<std::pair<int, int>> out;
  for (const auto& h : hintColorBlocks_) {
    int r = 0, c = 0;
    if (const Engine::Image* image = h.Get(); image && ParseCellName(image->GetObject()->Name(), r, c)) out.emplace_back(r, c);
  }
  return out;
}

bool GamePlay::IsPlacementRunning() const { return IsRoutineRunning(kPlaceRoutine); }
bool GamePlay::IsClearRunning() const { return IsRoutineRunning(kClearRoutine); }

void GamePlay::MoveToPointer(Engine::Object* piece, Engine::Vec2 screen) const {
  const Engine::Camera* camera = Engine::Camera::Main();
  if (!camera || !piece) return;
  const Engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  piece->SetWorldPosition({world.x, world.y, piece->WorldPosition().z});
}

void GamePlay::OnPointerDown(Engine::PointerEventData& eventData) {
  // Held back until the running placement has cleared its lines: two clear sequences over one
  // board would each clear and score what the other is still clearing.
  if (IsPlacementRunning()) return;
  Engine::Object* hit = eventData.pointerCurrentRaycast.Get();
  if (!hit || hit->Name().find("objcontainer") == std::string::npos || hit->ChildCount() == 0) return;
  Engine::Object* piece = hit->Child(0);
  blockSelected_ = true;
  SelectedObject_ = piece;
  // A piece still sliding into its slot follows the finger from now on, not the slide.
  Engine::Tween::Stop(piece);
  if (Engine::Object* container = piece->FindChild("blocksContainer")) container->SetLocalScale(Engine::Vec3::One());
  piece->SetLocalScale({0.9f, 0.9f, 0.9f});
  MoveToPointer(piece, eventData.position);
}

void GamePlay::OnBeginDrag(Engine::PointerEventData& eventData) { FollowPointer(eventData); }

void GamePlay::OnDrag(Engine::PointerEventData& eventData) {
  // While the classic tutorial runs, a move would also stop its hand animation; the tutorial's
  // component is not on any screen yet.
  FollowPointer(eventData);
}

void GamePlay::FollowPointer(const Engine::PointerEventData& eventData) {
  Engine::Object* piece = SelectedObject_.Get();
  if (!blockSelected_ || !piece) return;
  MoveToPointer(piece, eventData.position);
  Engine::Vec2 probe;
  const Engine::BoxCollider2D* collider = ProbePoint(piece, probe) ? Engine::Physics2D::OverlapPoint(probe) : nullptr;
  Engine::Object* cell = collider ? collider->GetObject() : nullptr;
  if (cell && IsCellName(cell->Name())) {
    if (cell != LastCheckedBlock_.Get()) {
      LastCheckedBlock_ = cell;
      CheckForHintBlocks(cell);
    }
    return;
  }
  ResetBlockColor();
}

void GamePlay::CheckForHintBlocks(Engine::Object* cell) {
  ResetBlockColor();
  int row = 0, column = 0;
  if (!cell || !ParseCellName(cell->Name(), row, column)) return;
  if (!IsFreeCell(FindCell(row, column))) return;
  const Engine::Object* piece = SelectedObject_.Get();
  const Block* block = piece ? piece->GetComponent<Block>() : nullptr;
  if (!block) return;
  for (const BlockShapeDetails& offset : block->ObjectDetails.objectBlocksids) {
    BlockData* target = FindCell(row, column, offset);
    if (!IsFreeCell(target) || !target->block) {
      hintColorBlocks_.clear();
      return;
    }
    hintColorBlocks_.emplace_back(target->block);
  }
  Engine::Color tint = block->ObjectDetails.blockColor;
  tint.a = 0.5f;
  for (const auto& h : hintColorBlocks_)
    if (Engine::Image* image = h.Get()) image->color = tint;
}

void GamePlay::ResetBlockColor() {
  if (hintColorBlocks_.empty()) return;
  for (const auto& h : hintColorBlocks_)
    if (Engine::Image* image = h.Get()) image->color = blockColor;
  hintColorBlocks_.clear();
}

bool GamePlay::CheckForEmptyBlocks(Engine::Object* cell) {
  const Engine::Object* piece = SelectedObject_.Get();
  const Block* block = piece ? piece->GetComponent<Block>() : nullptr;
  return block && CheckForEmptyBlocks(cell, *block);
}

bool GamePlay::CheckForEmptyBlocks(Engine::Object* cell, const Block& piece) {
  int row = 0, column = 0;
  if (!cell || !ParseCellName(cell->Name(), row, column)) return false;
  if (!IsFreeCell(FindCell(row, column))) return false;
  for (const BlockShapeDetails& offset : piece.ObjectDetails.objectBlocksids)
    if (!IsFreeCell(FindCell(row, column, offset))) return false;
  return true;
}

void GamePlay::OnPointerUp(Engine::PointerEventData& /*eventData*/) {
  ResetBlockColor();
  Engine::Object* piece = SelectedObject_.Get();
  if (!blockSelected_ || !piece) return;
  Engine::Vec2 probe;
  if (ProbePoint(piece, probe)) {
    const Engine::RaycastHit2D hit = Engine::Physics2D::Raycast(probe, {0, -60}, kDropRayLength);
    Engine::Object* target = hit ? hit.collider->GetObject() : nullptr;
    const ExtraManager* trash = ExtraManager::instance.Get();
    if (target && target->Name() == "TrashBtn" && trash && trash->trashNum <= 9) {
      Discard(piece);
      return;
    }
    if (target && IsCellName(target->Name()) && CheckForEmptyBlocks(target)) {
      StartRoutine(PlaceObject(target), kPlaceRoutine);
      return;
    }
  }
  ReturnToTray(piece);
}

// The tray's own presentation of a resting piece. The selection stays: a drag that starts
// anywhere later moves this piece again.
void GamePlay::ReturnToTray(Engine::Object* piece) const {
  if (!piece) return;
  piece->SetLocalScale({0.6f, 0.6f, 1});
  if (Block* block = piece->GetComponent<Block>()) block->ResetScaling();
  piece->SetAnchoredPosition({0, -60});
}

void GamePlay::Discard(Engine::Object* piece) {
  if (Recover* pools = Recover::Instance.Get()) pools->SetPieceInPool(piece);
  if (BlockTrayManager* tray = BlockTrayManager::instance.Get()) tray->OnPlacingBlock();
  if (ParticleManager* particles = ParticleManager::Instance.Get()) {
    particles->isTrash = 1;
    const Engine::Object* cells = piece->Child(0);
    particles->NewAnime(cells ? cells->Child(0) : nullptr);
  }
  if (ExtraManager* trash = ExtraManager::instance.Get()) trash->DrapTrash();
  PlayClip(SFX_BlockPlace);
  ReturnToTray(piece);
  blockSelected_ = false;
  SelectedObject_.Reset();
}

Engine::Routine GamePlay::PlaceObject(Engine::Handle<Engine::Object> cell) {
  Engine::Object* piece = SelectedObject_.Get();
  const bool hadCell = static_cast<bool>(cell);
  int row = 0, column = 0;
  const Block* block = piece ? piece->GetComponent<Block>() : nullptr;
  if (hadCell && block && ParseCellName(cell->Name(), row, column)) {
    const BlockData* anchor = FindCell(row, column);
    if (IsFreeCell(anchor)) {
      const Engine::Color color = block->ObjectDetails.blockSpriteColor;
      const std::string sprite = block->ObjectDetails.blockSprite;
      const std::vector<BlockShapeDetails> offsets = block->ObjectDetails.objectBlocksids;
      if (const Engine::Image* anchorImage = anchor->block.Get()) piece->SetWorldPosition(anchorImage->GetObject()->WorldPosition());
      GameDataManager* data = GameDataManager::instance.Get();
      for (const BlockShapeDetails& offset : offsets) {
        BlockData* target = FindCell(row, column, offset);
        if (!IsFreeCell(target)) continue;
        if (Engine::Image* image = target->block.Get()) {
          image->color = color;
          image->sprite = sprite;
        }
        target->isFilled = true;
        if (data) data->createBlockElement(target->rowId, target->columnId, color, sprite);
      }
      PlayClip(SFX_BlockPlace);
      StartRoutine(UpdateScore(10 * static_cast<int>(offsets.size())));
    }
  }

  blockSelected_ = false;
  if (Recover* pools = Recover::Instance.Get()) pools->SetPieceInPool(piece);
  SelectedObject_.Reset();

  co_await StartRoutine(CheckForRowColumn(), kClearRoutine);

  // While the classic tutorial runs, the tutorial refills instead; it is not on any screen yet.
  if (GameDataManager::isHelpRunning == 0)
    if (BlockTrayManager* tray = BlockTrayManager::instance.Get()) tray->OnPlacingBlock();

  // Saved once the lines are cleared and the tray refilled: the undo snapshot never holds a
  // half-cleared board, and it names the hand the player then had.
  if (hadCell) SaveBoardData();
  CheckForRestObjectPlacing();
  ++TotalMoves;
}

void GamePlay::SaveBoardData() {
  GameDataManager* data = GameDataManager::instance.Get();
  if (!data || !data->GameDoc.Root()) return;
  data->SetFixed("totalScore", "score", std::to_string(BestScore));
  data->SetFixed("currentScore", "score", std::to_string(Score));
  data->lastMoveData = data->currentMoveData;
  data->currentMoveData = data->GameDoc.Serialize();
  if (GamePlayMode != GameMode::bomb)
    if (Engine::Button* undo = btnUndo.Get()) undo->GetObject()->SetActive(true);
}

void GamePlay::OnUndoButtonPressed() {
  if (BlockManager* board = BlockManager::instance.Get()) board->ProcessUndo();
  if (AudioManager* audio = AudioManager::instance()) audio->PlayButtonClickSound();
}

// --- lines and score ---

Engine::Routine GamePlay::CheckForRowColumn() {
  const BlockManager* board = BlockManager::instance.Get();
  if (!board) co_return;

  // Found at once and kept as positions: the board's records are looked up again at each cell,
  // as a reset may rebuild them while the sequence runs. (Each full row or column will also give
  // the timer mode its 5 seconds, once the time bar runs.)
  std::vector<std::vector<std::pair<int, int>>> lines;
  std::vector<std::pair<int, int>> line;

  if (GamePlayMode == GameMode::hexa) {
    for (const auto* family : {&column1List, &column2List})
      for (const RowColumnData& d : *family) {
        line.clear();
        // Refused at the template, but a line that does not step forwards would never end.
        if (d.AddtoRow < 0 || d.AddtoColumn < 0 || (d.AddtoRow == 0 && d.AddtoColumn == 0)) continue;
        long long r = d.RowStartIndex, c = d.columnStartIndex;
        while (r <= d.rowLastElement && c <= d.columnLastElement) {
          const BlockData* cell = FindCell(r, c);
          if (cell) {
            if (!cell->isFilled) {
              line.clear();
              break;
            }
            line.emplace_back(cell->rowId, cell->columnId);
          }
          r += d.AddtoRow;
          c += d.AddtoColumn;
        }
        if (!line.empty()) lines.push_back(line);
      }
  } else {
    for (int index = 0; index < board->TotalColumns; ++index) {
      line.clear();
      bool full = true;
      for (const BlockData& cell : board->BlockList)
        if (cell.columnId == index && cell.rowId <= board->TotalRows) {
          full = full && cell.isFilled;
          line.emplace_back(cell.rowId, cell.columnId);
        }
      if (line.empty() || !full) continue;
      lines.push_back(line);
      CompletedOnhelp("column");
    }
  }
  for (int index = 0; index < board->TotalRows; ++index) {
    line.clear();
    bool full = true;
    for (const BlockData& cell : board->BlockList)
      if (cell.rowId == index && cell.columnId <= board->TotalColumns) {
        full = full && cell.isFilled;
        line.emplace_back(cell.rowId, cell.columnId);
      }
    if (line.empty() || !full) continue;
    lines.push_back(line);
    CompletedOnhelp("row");
  }

  const int found = static_cast<int>(lines.size());
  if (found == 0) co_return;
  PlayRandomClip(found == 1 ? SFX_SingleLine : found == 2 ? SFX_DoubleLine : SFX_MultiLine);

  // Each cell's time is counted from the start, not from the last wake-up, so that the frame's
  // rounding never adds up: twenty cells take half a second at any frame rate.
  const double start = Engine::Time::time();
  int visits = 0;
  for (const auto& cells : lines)
    for (const auto& [row, column] : cells) {
      ClearCell(row, column);
      ++visits;
      co_await Engine::WaitForSeconds(start + kClearStep * visits - Engine::Time::time());
    }
  StartRoutine(UpdateScore((50 * found + 50) * found));
}

void GamePlay::ClearCell(int row, int column) {
  BlockData* cell = FindCell(row, column);
  if (!cell) return;
  Engine::Image* image = cell->block.Get();
  if (image) SpawnClearingBlock(*image);
  cell->isFilled = false;
  if (image) {
    image->color = blockColor;
    image->sprite = blockImage;
  }
  if (GameDataManager* data = GameDataManager::instance.Get()) data->createBlockElement(row, column, blockColor, blockImage);
  if (GamePlayMode == GameMode::bomb) RemoveBombAt(row, column);
  PlayRandomClip(SFX_blast);
}

void GamePlay::SpawnClearingBlock(const Engine::Image& cellImage) {
  Engine::Object* sample = sampleBlock.Get();
  if (!sample) return;
  const Recover* pools = Recover::Instance.Get();
  Engine::Object* block = Recover::Take(pools ? pools->BlocksAnimePool.Get() : nullptr, cellImage.sprite);
  if (!block) block = Engine::Object::Instantiate(sample, sample->Parent());
  block->SetParent(sample->Parent(), true);
  block->SetLocalScale(Engine::Vec3::One());
  block->SetName(cellImage.sprite);
  block->SetWorldPosition(cellImage.GetObject()->WorldPosition());
  if (Engine::Image* image = block->GetComponent<Engine::Image>()) {
    image->sprite = cellImage.sprite;
    image->color = cellImage.color;
  }
  if (ParticleManager* particles = ParticleManager::Instance.Get()) particles->NewAnime(block);
  block->SetActive(true);
}

void GamePlay::RemoveBombAt(int row, int column) {
  auto bomb = std::find_if(bombPlacingDetails.begin(), bombPlacingDetails.end(), [&](const BombModedetails& b) {
    return b.block.rowId == row && b.block.columnId == column;
  });
  if (bomb == bombPlacingDetails.end()) return;
  const BlockData* cell = FindCell(row, column);
  Engine::Image* image = cell ? cell->block.Get() : nullptr;
  if (image && image->GetObject()->ChildCount() > 0) {
    image->sprite = blockImage;
    image->color = blockColor;
    Engine::Object* label = image->GetObject()->Child(0);
    Engine::Object::Destroy(label);
    label->SetParent(nullptr, true);  // off the cell at once, freed at the frame's end
  }
  bombPlacingDetails.erase(bomb);
  if (GameDataManager* data = GameDataManager::instance.Get()) data->removeBombNode(row, column);
}

Engine::Routine GamePlay::UpdateScore(int ScoreToUpdate) {
  int counter = Score;
  Score += ScoreToUpdate;
  const int target = Score;
  const std::string mode = ModeName(GamePlayMode);
  Engine::Prefs::SetInt("lastscore_" + mode, Score);
  if (Engine::Text* label = txtScore.Get()) label->GetObject()->SetLocalScale({1.2f, 1.2f, 1.2f});
  // Up to the score this call made, so that a count-up running beside it cannot stretch it; each
  // ends on the score of its moment. Points below ten would step by nothing and never end.
  const int step = std::max(1, ScoreToUpdate / 10);
  while (counter <= target) {
    ShowScore(counter);
    co_await Engine::WaitForSeconds(0.001);
    counter += step;
  }
  ShowScore(Score);
  if (Engine::Text* label = txtScore.Get()) label->GetObject()->SetLocalScale(Engine::Vec3::One());
  if (Score > BestScore) {
    BestScore = Score;
    Engine::Prefs::SetInt("bestscore_" + mode, BestScore);
    ShowBestScore();
  }
}

void GamePlay::ShowScore(int value) const {
  if (Engine::Text* label = txtScore.Get()) label->text = std::to_string(value);
}

// --- the end of a game ---

void GamePlay::CheckForRestObjectPlacing() {
  const BlockTrayManager* tray = BlockTrayManager::instance.Get();
  const BlockManager* board = BlockManager::instance.Get();
  if (!tray || !board) return;
  std::vector<const Block*> pieces;
  for (int s = 1; s <= 3; ++s)
    if (const Engine::Object* piece = tray->PieceIn(s))
      if (const Block* block = piece->GetComponent<Block>()) pieces.push_back(block);
  if (pieces.empty()) return;  // nothing to test: the game goes on

  for (const Block* piece : pieces) {
    for (const BlockData& cell : board->BlockList) {
      if (cell.isFilled) continue;
      const Engine::Image* image = cell.block.Get();
      if (image && CheckForEmptyBlocks(image->GetObject(), *piece)) return;
    }
  }
  EndGame(Engine::Localization::Text("TipsNoPlace"));
}

void GamePlay::EndGame(const std::string& reason) {
  if (gameEnding_) {
    Engine::Log::Info("GamePlay: the game is already ending; " + reason + " ignored");
    return;
  }
  gameEnding_ = true;
  Engine::Log::Info("GamePlay: game over, " + reason);
  StartRoutine(LoadGameOver(reason), kGameOverRoutine);
}

Engine::Routine GamePlay::LoadGameOver(std::string reason) {
  Engine::Text* label = txtGameOverReason.Get();
  Engine::Object* panel = label ? label->GetObject()->Parent() : nullptr;
  if (label) label->text = reason;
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

// Only the classic tutorial listens for completed lines, and it is not on any screen yet.
void GamePlay::CompletedOnhelp(const std::string& /*Completed*/) {}

void GamePlay::PlayClip(const std::string& clip) {
  if (AudioManager* audio = AudioManager::instance()) audio->PlayOneShotClip(clip);
}

void GamePlay::PlayRandomClip(const std::vector<std::string>& clips) {
  if (clips.empty()) return;
  PlayClip(clips[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

}  // namespace Zorvik::Plenthor

#include "game/gameplay/BlockMove.h"

#include "engine/core/Object.h"
#include "engine/flow/Tween.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Physics2D.h"
#include "game/board/Block.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/board/CellName.h"
#include "game/board/ExtraManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/ParticleManager.h"
#include "game/gameplay/Recover.h"
#include "game/savegame/GameDataManager.h"
#include "game/tutorial/ClassicHelp_Gameplay.h"

namespace Zorvik::Plenthor {

namespace {

constexpr float kDropRayLength = 1.0f;  // world units below the probe point
constexpr float kHeldLift = 150;        // how far a held piece rides above the finger

// The probe point of a piece: where its anchor marker is.
bool ProbePoint(const Engine::Object* piece, Engine::Vec2& out) {
  const Block* block = piece ? piece->GetComponent<Block>() : nullptr;
  const Engine::Object* anchor = block ? block->ObjectDetails.ColliderObject.Get() : nullptr;
  if (!anchor) return false;
  out = anchor->WorldPosition().XY();
  return true;
}

// The board's record index of the cell a cell object names, or -1.
int CellIndex(BlockManager& board, const Engine::Object* cell) {
  int row = 0, column = 0;
  if (!cell || !ParseCellName(cell->Name(), row, column)) return -1;
  return board.Rules().IndexOf(row, column);
}

}  // namespace

std::vector<std::pair<int, int>> BlockMove::HintCells() const {
  std::vector<std::pair<int, int>> out;
  for (const auto& h : hintColorBlocks_) {
    int r = 0, c = 0;
    if (const Engine::Image* image = h.Get(); image && ParseCellName(image->GetObject()->Name(), r, c))
      out.emplace_back(r, c);
  }
  return out;
}

void BlockMove::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(SelectedObject_);
  map.Remap(LastCheckedBlock_);
  for (auto& h : hintColorBlocks_) map.Remap(h);
}

Engine::Vec2 BlockMove::HeldLift(const Engine::Object& piece) {
  // In the units of the piece's slot, which are the canvas's.
  const Engine::Object* parent = piece.Parent();
  return parent ? parent->LocalToWorld().ApplyVector({0, kHeldLift}) : Engine::Vec2{0, 0};
}

void BlockMove::MoveToPointer(Engine::Object* piece, Engine::Vec2 screen) const {
  const Engine::Camera* camera = Engine::Camera::Main();
  if (!camera || !piece) return;
  const Engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  const Engine::Vec2 lift = HeldLift(*piece);
  piece->SetWorldPosition({world.x + lift.x, world.y + lift.y, piece->WorldPosition().z});
}

void BlockMove::OnPointerDown(GamePlay& play, Engine::PointerEventData& eventData) {
  // Held back until the running placement has cleared its lines: two clear sequences over one
  // board would each clear and score what the other is still clearing.
  if (play.IsPlacementRunning()) return;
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

void BlockMove::OnDrag(GamePlay& play, const Engine::PointerEventData& eventData) {
  Engine::Object* piece = SelectedObject_.Get();
  if (!blockSelected_ || !piece) return;
  MoveToPointer(piece, eventData.position);
  Engine::Vec2 probe;
  const Engine::BoxCollider2D* collider = ProbePoint(piece, probe) ? Engine::Physics2D::OverlapPoint(probe) : nullptr;
  Engine::Object* cell = collider ? collider->GetObject() : nullptr;
  if (cell && IsCellName(cell->Name())) {
    if (cell != LastCheckedBlock_.Get()) {
      LastCheckedBlock_ = cell;
      CheckForHintBlocks(play, cell);
    }
    return;
  }
  ResetBlockColor(play);
}

void BlockMove::CheckForHintBlocks(GamePlay& play, Engine::Object* cell) {
  ResetBlockColor(play);
  BlockManager* board = BlockManager::instance.Get();
  const Engine::Object* piece = SelectedObject_.Get();
  const Block* block = piece ? piece->GetComponent<Block>() : nullptr;
  if (!board || !block) return;
  hintTargets_.clear();  // kept between moves: a drag over new cells allocates nothing
  if (!board->Rules().Fits(board->Filled(), CellIndex(*board, cell), block->ObjectDetails.objectBlocksids, &hintTargets_))
    return;
  for (const int i : hintTargets_) {
    const Engine::Handle<Engine::Image>& image = board->BlockList[static_cast<std::size_t>(i)].block;
    if (!image) {
      hintColorBlocks_.clear();
      return;
    }
    hintColorBlocks_.push_back(image);
  }
  Engine::Color tint = block->ObjectDetails.blockColor;
  tint.a = 0.5f;
  for (const auto& h : hintColorBlocks_)
    if (Engine::Image* image = h.Get()) image->SetColor(tint);
}

void BlockMove::ResetBlockColor(const GamePlay& play) {
  if (hintColorBlocks_.empty()) return;
  for (const auto& h : hintColorBlocks_)
    if (Engine::Image* image = h.Get()) image->SetColor(play.RestingCellColor(*image));
  hintColorBlocks_.clear();
}

bool BlockMove::CheckForEmptyBlocks(Engine::Object* cell) const {
  const Engine::Object* piece = SelectedObject_.Get();
  const Block* block = piece ? piece->GetComponent<Block>() : nullptr;
  return block && CheckForEmptyBlocks(cell, *block);
}

bool BlockMove::CheckForEmptyBlocks(Engine::Object* cell, const Block& piece) {
  BlockManager* board = BlockManager::instance.Get();
  if (!board) return false;
  return board->Rules().Fits(board->Filled(), CellIndex(*board, cell), piece.ObjectDetails.objectBlocksids);
}

void BlockMove::OnPointerUp(GamePlay& play, Engine::PointerEventData& /*eventData*/) {
  ResetBlockColor(play);
  Engine::Object* piece = SelectedObject_.Get();
  if (!blockSelected_ || !piece) return;
  Engine::Vec2 probe;
  if (ProbePoint(piece, probe)) {
    const Engine::RaycastHit2D hit = Engine::Physics2D::Raycast(probe, {0, -60}, kDropRayLength);
    Engine::Object* target = hit ? hit.collider->GetObject() : nullptr;
    const ExtraManager* trash = ExtraManager::instance.Get();
    if (target && target->Name() == "TrashBtn" && trash && trash->trashNum <= 9) {
      Discard(play, piece);
      return;
    }
    if (target && IsCellName(target->Name()) && CheckForEmptyBlocks(target)) {
      // Until this placement's board save, an undo would go back past a board still changing.
      play.SetUndoAvailable(false);
      play.StartRoutine(PlaceObject(&play, target), kPlaceRoutine);
      return;
    }
  }
  ReturnToTray(piece);
}

void BlockMove::EndDrag(GamePlay& play) {
  if (!blockSelected_) return;
  ResetBlockColor(play);
  ReturnToTray(SelectedObject_.Get());
  blockSelected_ = false;
  SelectedObject_.Reset();
}

// The tray's own presentation of a resting piece. The selection stays: a drag that starts
// anywhere later moves this piece again.
void BlockMove::ReturnToTray(Engine::Object* piece) {
  if (!piece) return;
  piece->SetLocalScale({0.6f, 0.6f, 1});
  if (Block* block = piece->GetComponent<Block>()) block->ResetScaling();
  piece->SetAnchoredPosition({0, -60});
}

void BlockMove::Discard(GamePlay& play, Engine::Object* piece) {
  if (Recover* pools = Recover::Instance.Get()) pools->SetPieceInPool(piece);
  if (BlockTrayManager* tray = BlockTrayManager::instance.Get()) tray->OnPlacingBlock();
  if (ParticleManager* particles = ParticleManager::Instance.Get()) {
    particles->isTrash = 1;
    const Engine::Object* cells = piece->Child(0);
    particles->NewAnime(cells ? cells->Child(0) : nullptr);
  }
  if (ExtraManager* trash = ExtraManager::instance.Get()) trash->DrapTrash();
  if (GameDataManager* data = GameDataManager::instance.Get()) data->StoreGame();
  GamePlay::PlayClip(play.SFX_BlockPlace);
  ReturnToTray(piece);
  blockSelected_ = false;
  SelectedObject_.Reset();
}

Engine::Routine BlockMove::PlaceObject(GamePlay* play, Engine::Handle<Engine::Object> cell) {
  Engine::Object* piece = SelectedObject_.Get();
  const bool hadCell = static_cast<bool>(cell);
  const Block* block = piece ? piece->GetComponent<Block>() : nullptr;
  BlockManager* board = BlockManager::instance.Get();
  int row = 0, column = 0;
  if (hadCell && block && board && ParseCellName(cell->Name(), row, column)) {
    const BoardRules& rules = board->Rules();
    const int anchor = rules.IndexOf(row, column);
    if (anchor >= 0 && !board->BlockList[static_cast<std::size_t>(anchor)].isFilled) {
      const Engine::Color color = block->ObjectDetails.blockSpriteColor;
      // Read in place: nothing below changes the piece before it goes to the pool.
      const std::string& sprite = block->ObjectDetails.blockSprite;
      const std::vector<BlockShapeDetails>& offsets = block->ObjectDetails.objectBlocksids;
      if (const Engine::Image* anchorImage = board->BlockList[static_cast<std::size_t>(anchor)].block.Get())
        piece->SetWorldPosition(anchorImage->GetObject()->WorldPosition());
      GameDataManager* data = GameDataManager::instance.Get();
      for (const BlockShapeDetails& offset : offsets) {
        const int i = rules.IndexOf(static_cast<long long>(row) + offset.rowID, static_cast<long long>(column) + offset.columnId);
        if (i < 0) continue;
        BlockData& target = board->BlockList[static_cast<std::size_t>(i)];
        if (target.isFilled) continue;
        if (Engine::Image* image = target.block.Get()) {
          image->SetColor(color);
          image->SetSprite(sprite);
        }
        target.isFilled = true;
        if (data) data->createBlockElement(target.rowId, target.columnId, color, sprite);
      }
      GamePlay::PlayClip(play->SFX_BlockPlace);
      play->StartRoutine(play->UpdateScore(10 * static_cast<int>(offsets.size())), GamePlay::kScoreRoutine);
    }
  }

  blockSelected_ = false;
  if (Recover* pools = Recover::Instance.Get()) pools->SetPieceInPool(piece);
  SelectedObject_.Reset();

  co_await play->StartRoutine(play->CheckForRowColumn(), GamePlay::kClearRoutine);

  // While the classic tutorial runs, the tutorial refills instead.
  if (ClassicHelp_Gameplay* tutorial = play->RunningTutorial())
    tutorial->PlaceObject();
  else if (BlockTrayManager* tray = BlockTrayManager::instance.Get())
    tray->OnPlacingBlock();

  // Saved once the lines are cleared and the tray refilled: the undo snapshot never holds a
  // half-cleared board, and it names the hand the player then had.
  if (hadCell) play->SaveBoardData();
  play->CheckForRestObjectPlacing();
  ++play->TotalMoves;
  if (GamePlay::GamePlayMode == GameMode::bomb) play->BombCounter();
  // The settled move is stored as the autosave stores it; keep this the placement's last step.
  // Outside bomb mode nothing has written the document since the snapshot, whose text is then
  // the stored game's too.
  if (GameDataManager* data = GameDataManager::instance.Get())
    data->StoreGame(hadCell && GamePlay::GamePlayMode != GameMode::bomb ? &data->currentMoveData : nullptr);
}

}  // namespace Zorvik::Plenthor

/*
 * Fills three tray slots with pieces, drawn by weight or restored by name, and writes the names
 * they hold into the game document. Start checks the templates, builds the draw pool and hands
 * over to startGame; from then on OnPlacingBlock counts the slots, refills them and records the
 * result. Pieces are made in MakePiece, and refused_ stops both it and Draw once the template data
 * has been rejected. The pool has to be filled before a draw, and old pieces have to leave their
 * slots before a whole new hand can be dealt.
 */
#include "game/board/BlockTrayManager.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Prefs.h"
#include "engine/data/XmlDocument.h"
#include "engine/flow/Tween.h"
#include "engine/ui/Text.h"
#include "game/board/Block.h"
#include "game/board/BlockManager.h"
#include "game/board/ExtraManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Recover.h"
#include "game/savegame/GameDataManager.h"

namespace Zorvik::Plenthor {

namespace {

constexpr int kSlots = 3;
constexpr int kClassicTemplates = 19;  // outside hexa, plus and the tutorial only the first 19 take part
// Local x at which both the whole tray and a single new piece begin their slide.
constexpr float kSlideFromX = 50;

// "suggestedObject1" to "suggestedObject3", made once: the hand is written after every move.
const std::string& SuggestedElement(int s) {
  // The array is static, so the returned reference stays valid. A slot number out of range is
  // clamped rather than refused: 0 gives the name of slot 1, and 7 that of slot 3.
  static const std::array<std::string, kSlots> names = [] {
    std::array<std::string, kSlots> n;
    for (int i = 0; i < kSlots; ++i) n[static_cast<std::size_t>(i)] = "suggestedObject" + std::to_string(i + 1);
    return n;
  }();
  return names[static_cast<std::size_t>(std::clamp(s, 1, kSlots) - 1)];
}

// How many templates, from the front of the list, take part in the draw.
std::size_t TakenCount(std::size_t listSize, bool& wholeList) {
  wholeList = GamePlay::GamePlayMode == GameMode::hexa || GamePlay::TutorialRuns() ||
              GamePlay::GamePlayMode == GameMode::plus;
  // The fixed count is returned even when the list is shorter, which is how ValidateTemplates
  // notices the shortage: 12 templates in a classic game still give 19. With 25 templates the last
  // six stay out of the draw.
  return wholeList ? listSize : static_cast<std::size_t>(kClassicTemplates);
}

}  // namespace

void BlockTrayManager::Awake() {
  // A live manager keeps the instance handle; a later one takes it over only if the current holder
  // is gone or being destroyed.
  if (BlockTrayManager* live = instance.Get(); live && live != this && !live->IsDestroying()) return;
  instance = this;
}

void BlockTrayManager::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(blockContainer);
  for (auto& t : blockList) map.Remap(t);
}

void BlockTrayManager::Start() {
  // A refused tray stays empty: no pool is built and no hand is started until ResetGame checks the
  // templates again.
  refused_ = !ValidateTemplates();
  if (refused_) return;
  FillProbabilityPool();
  startGame();
}

std::string BlockTrayManager::StripClone(std::string name) {
  static const std::string clone = "(Clone)";
  // The search resumes where the marker was cut out, so repeated markers go too: "A(Clone)(Clone)"
  // becomes "A".
  for (std::size_t at = name.find(clone); at != std::string::npos; at = name.find(clone, at)) name.erase(at, clone.size());
  return name;
}

std::string BlockTrayManager::ScreenName() const {
  if (const GamePlay* play = GetObject()->GetComponentInParent<GamePlay>()) return play->GetObject()->Name();
  return GetObject()->Path();
}

// Checking goes on after a problem, so one call logs all the faults it can reach. Templates beyond
// the drawn range are checked as well, because FindTemplate searches the whole list when it
// restores a hand.
bool BlockTrayManager::ValidateTemplates() const {
  bool ok = true;
  auto refuse = [&](const std::string& why) {
    Engine::Log::Error("BlockTrayManager on " + ScreenName() + ": " + why + "; the tray deals nothing");
    ok = false;
  };
  bool wholeList = false;
  const std::size_t taken = TakenCount(blockList.size(), wholeList);
  if (blockList.size() < taken)
    refuse("only " + std::to_string(blockList.size()) + " piece templates, " + std::to_string(taken) + " are needed in " +
           ModeName(GamePlay::GamePlayMode) + " mode");

  std::set<std::string> names;
  long long takenWeight = 0;
  for (std::size_t i = 0; i < blockList.size(); ++i) {
    const Engine::Object* t = blockList[i].Get();
    if (!t) {
      refuse("piece template " + std::to_string(i) + " is missing");
      continue;
    }
    const std::string name = StripClone(t->Name());
    // Names are compared without the clone marker, as FindTemplate compares them. With two equal
    // names it would return the first, and a saved hand could come back with the wrong piece.
    if (!names.insert(name).second) refuse("piece template name " + name + " is used twice");
    const Engine::Object* first = t->Child(0);
    if (!first || first->Name() != "blocksContainer") refuse("piece template " + name + " has no blocksContainer first child");
    const Block* block = t->GetComponent<Block>();
    if (!block) {
      refuse("piece template " + name + " has no Block component");
      continue;
    }
    if (block->blockProbability < 0)
      refuse("piece template " + name + " has a negative weight " + std::to_string(block->blockProbability));
    else if (i < taken)
      takenWeight += block->blockProbability;
  }
  // Weight 0 is allowed for single templates but not for all that take part, since the pool would
  // then be empty. This also catches an empty list in a whole-list mode, where the count check
  // passes because 0 are needed.
  if (takenWeight == 0) refuse("every piece template that takes part has weight 0");
  return ok;
}

// Puts each template's index into the pool as many times as its weight, so a uniform pick becomes
// a weighted one. Weights 2, 0 and 1 give 0, 0, 2: the first template comes up in two draws of
// three and the second not at all. It appends, so a refill must clear the pool first.
void BlockTrayManager::FillProbabilityPool() {
  bool wholeList = false;
  // Clamped so that short data cannot index past the list; ValidateTemplates has refused it already.
  const std::size_t n = std::min(TakenCount(blockList.size(), wholeList), blockList.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Engine::Object* t = blockList[i].Get();
    const Block* block = t ? t->GetComponent<Block>() : nullptr;
    for (int k = 0; block && k < block->blockProbability; ++k) ProbabilityPool.push_back(static_cast<int>(i));
  }
  ShuffleGenericList(ProbabilityPool);
}

// Uses the app's seeded generator rather than a clock-seeded one, so that runs repeat.
void BlockTrayManager::ShuffleGenericList(std::vector<int>& list) {
  int n = static_cast<int>(list.size());
  while (n > 1) {
    // The swap partner is picked from the n entries not yet settled, and the last of them is then
    // fixed. Range must exclude its upper bound here, or k could point one past the list.
    const int k = Engine::Random::Range(0, n);
    --n;
    std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
  }
}

// A draw leaves the pool unchanged, so the same template can come up several times in one hand.
// Null means that nothing can be dealt, and MakePiece accepts it.
Engine::Object* BlockTrayManager::Draw() const {
  if (refused_ || ProbabilityPool.empty()) return nullptr;
  const int pick = ProbabilityPool[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(ProbabilityPool.size())))];
  // Both the pool and the template list are public and can be changed apart from each other, so
  // the index is checked again before use.
  if (pick < 0 || static_cast<std::size_t>(pick) >= blockList.size()) return nullptr;
  return blockList[static_cast<std::size_t>(pick)].Get();
}

Engine::Object* BlockTrayManager::Slot(int s) const {
  const Engine::Object* tray = blockContainer.Get();
  if (!tray || s < 1 || s > kSlots) return nullptr;
  return tray->Child(static_cast<std::size_t>(s - 1));
}

// A piece on its way out does not count: pieces are also detached before they are destroyed.
Engine::Object* BlockTrayManager::PieceIn(int s) const {
  const Engine::Object* slot = Slot(s);
  if (!slot) return nullptr;
  for (std::size_t i = 0; i < slot->ChildCount(); ++i)
    if (Engine::Object* c = slot->Child(i); !c->IsDestroying()) return c;
  return nullptr;
}

std::string BlockTrayManager::SlotName(int s) const {
  const Engine::Object* piece = PieceIn(s);
  return piece ? StripClone(piece->Name()) : std::string();
}

Engine::Object* BlockTrayManager::FindTemplate(const std::string& name) const {
  const std::string wanted = StripClone(name);
  // An empty slot is stored as an empty name, which must not match a template.
  if (wanted.empty()) return nullptr;
  for (const auto& h : blockList)
    if (Engine::Object* t = h.Get(); t && StripClone(t->Name()) == wanted) return t;
  return nullptr;
}

void BlockTrayManager::RestInSlot(Engine::Object* piece) {
  piece->SetLocalScale({0.6f, 0.6f, 1});
  piece->SetLocalPosition({0, -60, 0});
}

// Reuses a pooled piece of the template's name if there is one and clones the template otherwise.
// It does not look whether the slot is already occupied; callers see to that. Returns null when
// the tray is refused or the slot or template is missing.
Engine::Object* BlockTrayManager::MakePiece(int s, Engine::Object* templ) {
  Engine::Object* slot = Slot(s);
  if (refused_ || !slot || !templ) return nullptr;
  const Recover* pools = Recover::Instance.Get();
  Engine::Object* piece = Recover::Take(pools ? pools->BlocksPool.Get() : nullptr, StripClone(templ->Name()));
  if (!piece) piece = Engine::Object::Instantiate(templ, slot);
  piece->SetParent(slot, true);
  // Scale and position are local values, so they are set once the piece is under its slot.
  RestInSlot(piece);
  piece->SetName(StripClone(piece->Name()));
  piece->SetActive(true);
  return piece;
}

void BlockTrayManager::SlideTrayIn() {
  Engine::Object* tray = blockContainer.Get();
  if (!tray) return;
  // The ease-out stops just short of its end, so every slide aims at the x seen before the first one.
  if (!restKnown_) {
    restX_ = tray->LocalPosition().x;
    restKnown_ = true;
  }
  Engine::Vec3 p = tray->LocalPosition();
  p.x = kSlideFromX;
  // Only x is moved; y and z keep the tray's own values.
  tray->SetLocalPosition(p);
  Engine::Tween::MoveLocalX(tray, restX_, blockTransitionTime).SetEase(Engine::Ease::OutExpo);
}

void BlockTrayManager::SlidePieceIn(Engine::Object* piece) {
  if (!piece) return;
  Engine::Vec3 p = piece->LocalPosition();
  p.x = kSlideFromX;
  piece->SetLocalPosition(p);
  Engine::Tween::MoveLocalX(piece, 0, blockTransitionTime).SetEase(Engine::Ease::OutExpo);
}

// Moves a piece to another slot and slides it to that slot's centre line. A null piece is ignored,
// so OnPlacingBlock can pass on what it found without checking.
void BlockTrayManager::swapObject(Engine::Object* parentBlock, Engine::Object* blockToTansit) {
  if (!parentBlock || !blockToTansit) return;
  blockToTansit->SetParent(parentBlock, true);
  Engine::Tween::MoveLocalX(blockToTansit, 0, blockTransitionTime).SetEase(Engine::Ease::OutExpo);
}

void BlockTrayManager::DealHand() {
  const GameDataManager* data = GameDataManager::instance.Get();
  for (int s = 1; s <= kSlots; ++s) {
    Engine::Object* templ = nullptr;
    // The recorded names count only while a stored game is being continued. A name that is empty
    // or unknown falls through to a draw, slot by slot, so one bad name does not spoil the rest of
    // the hand.
    if (GameDataManager::PlayFromLastStatus && data) templ = FindTemplate(data->GetFixed(SuggestedElement(s), "objectName"));
    if (!templ) templ = Draw();
    MakePiece(s, templ);
  }
  SlideTrayIn();
}

void BlockTrayManager::startGame() {
  if (!GamePlay::TutorialRuns()) {
    const GameDataManager* data = GameDataManager::instance.Get();
    const int made = data ? RestoreHand(data->GameDoc, "the stored game") : 0;
    SlideTrayIn();
    // With no piece restored, control goes on to OnPlacingBlock, which finds three empty slots and
    // deals a hand. That slides the tray a second time, towards the same remembered x.
    if (made > 0) return;  // a resumed hand
  }
  OnPlacingBlock();
  StartRoutine(UpdateBlocksInCurrentMoveData(), "UpdateBlocksInCurrentMoveData");
}

// Call this after pieces leave the tray. An empty tray gets a whole hand under either policy; a
// tray with two pieces is topped up only under AddNewOnAnyUse. In other cases the slots stay as
// they are and are just recorded.
void BlockTrayManager::OnPlacingBlock() {
  int filled = 0;
  for (int s = 1; s <= kSlots; ++s) filled += PieceIn(s) ? 1 : 0;
  const GamePlay* play = GamePlay::instance.Get();
  const UpcomingBlockFillMode policy = play ? play->upcomingBlockFillMode : UpcomingBlockFillMode::AddNewOnAnyUse;
  if (filled == 0) {
    DealHand();
  } else if (filled == 2 && policy == UpcomingBlockFillMode::AddNewOnAnyUse) {
    // Both pieces are looked up before any move, because moving one changes what PieceIn reports.
    // If slot 1 was used, 2 goes to 1 and 3 to 2; if slot 2 was used, 3 goes to 2; if slot 3 was
    // used, nothing shifts. Slot 3 is then free for the new piece.
    Engine::Object* second = PieceIn(2);
    Engine::Object* third = PieceIn(3);
    if (!PieceIn(1)) {
      swapObject(Slot(1), second);
      swapObject(Slot(2), third);
    } else if (!second) {
      swapObject(Slot(2), third);
    }
    SlidePieceIn(MakePiece(3, Draw()));
  }
  // Recorded after the refill, so the document names the pieces now on offer; an empty slot is
  // written as an empty name.
  if (GameDataManager* data = GameDataManager::instance.Get())
    for (int s = 1; s <= kSlots; ++s) data->SetFixed(SuggestedElement(s), "objectName", SlotName(s));
}

// Destroy is deferred to the frame's end; the piece leaves its slot at once, so the slot reads as
// empty to anything that counts or refills in the same frame.
void BlockTrayManager::ClearSlots() {
  for (int s = 1; s <= kSlots; ++s)
    while (Engine::Object* piece = PieceIn(s)) {
      Engine::Object::Destroy(piece);
      piece->SetParent(nullptr, true);
    }
}

// Adds pieces without removing those already there, so the slots must be empty beforehand. An
// empty name is a normal empty slot and is not logged.
int BlockTrayManager::RestoreHand(const Engine::XmlDocument& doc, const char* source) {
  int made = 0;
  for (int s = 1; s <= kSlots; ++s) {
    const std::string name = doc.Root().Child(SuggestedElement(s)).Attribute("objectName");
    Engine::Object* templ = FindTemplate(name);
    if (!templ && !StripClone(name).empty())
      Engine::Log::Error("BlockTrayManager: " + std::string(source) + " names piece \"" + name + "\" in slot " +
                         std::to_string(s) + ", which no template of " + ScreenName() + " has; the slot stays empty");
    if (templ && MakePiece(s, templ)) ++made;
  }
  return made;
}

void BlockTrayManager::SpawnSuggetedBlocks() {
  // Clearing comes first so that both fallbacks below find no piece and OnPlacingBlock deals a
  // full hand.
  ClearSlots();
  const GameDataManager* data = GameDataManager::instance.Get();
  std::string why = "cannot be read (no saved-game owner)";
  const auto snapshot = data ? GameDataManager::ReadSnapshot(data->lastMoveData, why) : std::nullopt;
  if (!snapshot) {
    Engine::Log::Error("BlockTrayManager: the undo snapshot " + why + "; a new hand is dealt");
    OnPlacingBlock();
    return;
  }
  if (RestoreHand(*snapshot, "the undo snapshot") == 0) {
    // Nothing the snapshot names can be played: a tray without a piece would never refill.
    OnPlacingBlock();
    return;
  }
  SlideTrayIn();
}

// Writes the tray's piece names into the current move snapshot one second after the hand was
// dealt. The slots are read after the wait, so it records what they hold then. Without a snapshot
// it does nothing.
Engine::Routine BlockTrayManager::UpdateBlocksInCurrentMoveData() {
  co_await Engine::WaitForSeconds(1);
  GameDataManager* data = GameDataManager::instance.Get();
  if (!data || data->currentMoveData.empty()) co_return;
  std::string error;
  auto snapshot = Engine::XmlDocument::Parse(data->currentMoveData, &error);
  if (!snapshot || !snapshot->Root()) {
    Engine::Log::Error("BlockTrayManager: the current snapshot cannot be read (" + error + "); left as it is");
    co_return;
  }
  Engine::XmlElement root = snapshot->Root();
  for (int s = 1; s <= kSlots; ++s) {
    Engine::XmlElement e = root.Child(SuggestedElement(s));
    if (!e) e = root.AppendChild(SuggestedElement(s));
    e.SetAttribute("objectName", SlotName(s));
  }
  snapshot->SerializeInto(data->currentMoveData);
}

void BlockTrayManager::ResetGame() {
  // FillProbabilityPool appends, so leftover entries would distort the weights of the new game.
  ProbabilityPool.clear();
  refused_ = !ValidateTemplates();  // the mode may have changed since the screen started
  if (!refused_) FillProbabilityPool();

  GameDataManager* data = GameDataManager::instance.Get();
  if (data) data->GameDoc = GameDataManager::FreshDocument();
  BlockManager* board = BlockManager::instance.Get();
  if (board) board->ReInitializeBlocks();
  ClearSlots();

  GamePlay* play = GamePlay::instance.Get();
  if (play) {
    if (Engine::Text* t = play->txtScore.Get()) t->SetText("0");
    play->Score = 0;
    play->TotalMoves = 0;
    play->OnNewGame();
  }
  if (ExtraManager* trash = ExtraManager::instance.Get()) {
    trash->trashNum = 0;
    trash->SetSlider(0);
  }

  if (play) {
    // The bomb looks are cleared while the list still tells where the bombs are.
    for (const BombModedetails& bomb : play->bombPlacingDetails) play->ClearBombLook(bomb.block.rowId, bomb.block.columnId);
    play->bombPlacingDetails.clear();
  }

  // The slots were emptied above, so the delayed call counts no pieces and deals a whole hand,
  // unless the templates were refused.
  Invoke("OnPlacingBlock", 0.5, [this] { OnPlacingBlock(); });

  // A new game starts with a full time bar, counting down.
  if (play) play->resettime();

  Engine::Prefs::DeleteKey("GameData");
}

}  // namespace Zorvik::Plenthor

/*
 * Runs a lesson of two moves on the play screen: close the gap in row 2, then the gap in column 2.
 * Start deals three pieces and schedules the lighting and the pointing hand; after that the play
 * controller drives the lesson through PlaceObject, OnRowComplete and OnColumnComplete. A finished
 * row leads into the column phase by a chain of delayed calls, and a finished column closes the
 * screen. The phase is held in helpMode, litLine_ and the active step texts, which change at
 * different moments of that chain, so a change to one must be checked against the readers of the
 * others.
 */
#include "game/tutorial/ClassicHelp_Gameplay.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/flow/Tween.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/presentation/GameBlockColors.h"
#include "game/presentation/ThemeManager.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/GameController.h"

namespace Zorvik::Plenthor {

namespace {

constexpr const char* kRowPhase = "Horizontal";
constexpr const char* kColumnPhase = "Verticle";
constexpr int kLitIndex = 2;  // row 2 in the first phase, column 2 in the second
constexpr float kSlideFromX = 50;
// Every refill during a phase deals this same template; the opening deals of both phases contain
// it too.
constexpr int kRefillTemplate = 2;
const Engine::Vec3 kTrayScale{0.6f, 0.6f, 1};

// The piece in a slot: its first child that is not on its way out.
Engine::Object* PieceOf(const Engine::Object* slot) {
  // Skipping children that are being destroyed matters because PlaceObject counts pieces: one on
  // its way out would make a slot look held.
  if (!slot) return nullptr;
  for (std::size_t i = 0; i < slot->ChildCount(); ++i)
    if (Engine::Object* c = slot->Child(i); !c->IsDestroying()) return c;
  return nullptr;
}

Engine::Vec3 Flat(Engine::Vec3 p) {
  p.z = 0;
  return p;
}

}  // namespace

// Keeps the three handles pointing at the copy's own objects when the screen is cloned.
void ClassicHelp_Gameplay::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(blockContainer);
  map.Remap(HelpContent);
  map.Remap(handImage);
}

// If the step texts or the tray are missing, the error is logged and the rest still runs: HelpText
// and Slot then give null, and their callers do nothing.
void ClassicHelp_Gameplay::Start() {
  Engine::Object* content = GetObject()->FindChild("GamePlay-Content");
  HelpContent = content ? content->FindChild("Content") : nullptr;
  if (const BlockTrayManager* tray = BlockTrayManager::instance.Get()) blockContainer = tray->blockContainer;
  if (!HelpContent || !blockContainer)
    Engine::Log::Error("ClassicHelp_Gameplay on " + GetObject()->Name() + ": the screen lacks its step texts or its tray");
  // Must be set before PlaceObject and ChangeBlockColor, which both choose their phase by it.
  helpMode = kRowPhase;
  PlaceObject();
  // The delay lets the board build its grid first. With an empty BlockList nothing would be lit
  // and litLine_ would stay -1.
  Invoke("ChangeBlockColor", 0.1, [this] { ChangeBlockColor(); });
  ShowHelpText(1, true);
  handImage = GetObject()->Find("GamePlay-Content/img-hand");
  Invoke("HandAnimation", 1.0, [this] { HandAnimation(); });
}

// The board builds its grid at its own start, after this one: its starting cells go in on the
// first frame, before anything is drawn.
void ClassicHelp_Gameplay::Update() {
  if (!boardLaidOut_) LayOutStartingBoard();
}

void ClassicHelp_Gameplay::LayOutStartingBoard() {
  // Set before the checks, so the layout is tried once, even when the board or the colours are
  // missing.
  boardLaidOut_ = true;
  BlockManager* board = BlockManager::instance.Get();
  const GameBlockColors* colors = GameBlockColors::instance.Get();
  if (!board || !colors) return;
  const ThemeManager* theme = ThemeManager::instance();
  const bool dark = theme ? theme->isDarkTheme : true;
  GameDataManager* data = GameDataManager::instance.Get();
  for (const StartingCell& s : startingCells) {
    BlockData* cell = board->FindBlock(s.row, s.column);
    const colorData* look = colors->Find(dark, s.color);
    Engine::Image* image = cell ? cell->block.Get() : nullptr;
    if (!image || !look) {
      Engine::Log::Error("ClassicHelp_Gameplay: no cell or colour for the starting cell " + std::to_string(s.row) + "," +
                         std::to_string(s.column));
      continue;
    }
    image->SetSprite(look->Sprite);
    image->SetColor(look->SpriteColor);
    cell->isFilled = true;
    // The starting cells also go into the saved game document, which is serialized into the
    // current move below, so that the record agrees with the cells marked filled here.
    if (data) data->createBlockElement(s.row, s.column, look->SpriteColor, look->Sprite);
  }
  if (data) data->GameDoc.SerializeInto(data->currentMoveData);
}

Engine::Object* ClassicHelp_Gameplay::HelpText(int number) const {
  const Engine::Object* content = HelpContent.Get();
  return content ? content->FindChild("txt-help" + std::to_string(number)) : nullptr;
}

void ClassicHelp_Gameplay::ShowHelpText(int number, bool shown) const {
  if (Engine::Object* text = HelpText(number)) text->SetActive(shown);
}

Engine::Object* ClassicHelp_Gameplay::Slot(int index) const {
  const Engine::Object* tray = blockContainer.Get();
  return tray && index >= 0 ? tray->Child(static_cast<std::size_t>(index)) : nullptr;
}

// The slot's image is what catches the pointer, so its raycastTarget decides whether the piece in
// it can be picked up.
void ClassicHelp_Gameplay::SetSlotSelectable(int index, bool selectable) const {
  const Engine::Object* slot = Slot(index);
  if (Engine::Image* image = slot ? slot->GetComponent<Engine::Image>() : nullptr) image->raycastTarget = selectable;
}

// Always a new copy, never one from the pool; it keeps the name the copy was given.
Engine::Object* ClassicHelp_Gameplay::NewPiece(int templateIndex, int slot) const {
  const BlockTrayManager* tray = BlockTrayManager::instance.Get();
  Engine::Object* parent = Slot(slot);
  // A negative index becomes a huge unsigned one and fails the size check below, ending in the
  // logged error.
  const auto index = static_cast<std::size_t>(templateIndex);
  const Engine::Object* templ = tray && index < tray->blockList.size() ? tray->blockList[index].Get() : nullptr;
  if (!templ || !parent) {
    Engine::Log::Error("ClassicHelp_Gameplay: no piece template " + std::to_string(templateIndex) + " or slot " +
                       std::to_string(slot));
    return nullptr;
  }
  Engine::Object* piece = Engine::Object::Instantiate(templ, parent);
  piece->SetAnchoredPosition({0, 0});
  piece->SetLocalScale(kTrayScale);
  piece->SetActive(true);
  return piece;
}

// Jumps to the starting x at once and then eases to `restX`, both in the parent's local space. A
// null object is accepted, so a failed NewPiece can be passed straight in.
void ClassicHelp_Gameplay::SlideIn(Engine::Object* o, float restX) const {
  if (!o) return;
  Engine::Vec3 p = o->LocalPosition();
  p.x = kSlideFromX;
  o->SetLocalPosition(p);
  Engine::Tween::MoveLocalX(o, restX, blockTransitionTime).SetEase(Engine::Ease::OutExpo);
}

// Acts on the number of held slots: none means a new phase, so three pieces are dealt; two means
// one was just placed, so the others close up and a new one comes in on the right. With one or
// three held it changes nothing.
void ClassicHelp_Gameplay::PlaceObject() {
  Engine::Object* tray = blockContainer.Get();
  if (!tray) return;
  int held = 0;
  for (int i = 0; i < 3; ++i) held += PieceOf(Slot(i)) ? 1 : 0;
  const bool rowPhase = helpMode == kRowPhase;

  if (held == 0) {
    // Only the phase's piece can be picked up until the first placement.
    const int selectable = rowPhase ? 0 : 2;
    for (int i = 0; i < 3; ++i) SetSlotSelectable(i, i == selectable);
    betweenPhases_ = false;
    // The row phase deals templates 0, 1, 2 and the column phase 2, 3, 4. The column phase's
    // playable piece is therefore template 4 in slot 2, and blockList needs at least five entries.
    for (int i = 0; i < 3; ++i) NewPiece(rowPhase ? i : i + 2, i);
    // The ease-out stops just short of its end, so every slide aims at the x seen before the first.
    if (!trayRestKnown_) {
      trayRestX_ = tray->LocalPosition().x;
      trayRestKnown_ = true;
    }
    SlideIn(tray, trayRestX_);
    return;
  }
  if (held != 2) return;

  // Going left to right lets each move open the gap that a later round handles. With slot 0 empty,
  // slot 1's piece moves to 0 and slot 2's to 1; round 1 then finds its slot held, and round 2
  // refills slot 2.
  for (int i = 0; i < 3; ++i) {
    if (PieceOf(Slot(i))) continue;
    if (i == 0) {
      if (Engine::Object* second = PieceOf(Slot(1))) {
        swapObject(Slot(0), second);
        swapObject(Slot(1), PieceOf(Slot(2)));
      }
    } else if (i == 1) {
      swapObject(Slot(1), PieceOf(Slot(2)));
    } else {
      SlideIn(NewPiece(kRefillTemplate, 2), 0);
    }
  }
  // OnRowComplete may come before or after this refill. If it comes after, it locks the slots
  // itself; if before, the flag keeps this line from unlocking them.
  if (!betweenPhases_)
    for (int i = 0; i < 3; ++i) SetSlotSelectable(i, true);
}

void ClassicHelp_Gameplay::swapObject(Engine::Object* parentBlock, Engine::Object* blockToTansit) {
  if (!parentBlock || !blockToTansit) return;
  blockToTansit->SetParent(parentBlock, true);
  Engine::Tween::MoveLocalX(blockToTansit, 0, blockTransitionTime).SetEase(Engine::Ease::OutExpo);
}

// While litLine_ is -1 no cell matches, so LitCells is empty until the first lighting.
bool ClassicHelp_Gameplay::OnLitLine(int row, int column) const {
  return litLine_ == 0 ? row == kLitIndex : litLine_ == 1 && column == kLitIndex;
}

void ClassicHelp_Gameplay::ChangeBlockColor() {
  BlockManager* board = BlockManager::instance.Get();
  if (board && !board->BlockList.empty()) {
    litLine_ = helpMode == kRowPhase ? 0 : 1;
    for (BlockData& cell : board->BlockList) {
      // In the row phase the filled cell (5, 2) drops to the dimmed alpha of 0.3 and its collider
      // goes off; in the column phase it returns to full alpha and the collider comes back on.
      const bool lit = OnLitLine(cell.rowId, cell.columnId);
      if (Engine::Image* image = cell.block.Get()) {
        // A placed cell keeps its piece's look, dimmed like the empty cells around it.
        if (cell.isFilled)
          image->SetAlpha(lit ? 1.0f : dimmedColor.a);
        else
          image->SetColor(lit ? litColor : dimmedColor);
        if (auto* collider = image->GetObject()->GetComponent<Engine::BoxCollider2D>()) collider->SetEnabled(lit);
      }
    }
  }
  if (helpMode != kRowPhase)
    if (Engine::Object* frame = GetObject()->Find("GamePlay-Content/img-rect")) frame->SetWorldRotation(90);
}

// Gives the same colours ChangeBlockColor gives to empty cells; the two must stay in step.
Engine::Color ClassicHelp_Gameplay::RestingColor(int row, int column, const Engine::Color& fallback) const {
  if (litLine_ < 0) return fallback;
  return OnLitLine(row, column) ? litColor : dimmedColor;
}

void ClassicHelp_Gameplay::MoveHandToTarget(double delay) {
  Engine::Object* hand = handImage.Get();
  if (!hand) return;
  Engine::Tween::Move(hand, targetPosition, 2.5, Engine::AxesXY).SetDelay(delay).SetEase(Engine::Ease::Linear);
}

void ClassicHelp_Gameplay::HandAnimation() {
  Engine::Object* hand = handImage.Get();
  BlockManager* board = BlockManager::instance.Get();
  if (!hand || !board) return;
  // The phase is told by the step text on show.
  const Engine::Object* first = HelpText(1);
  const bool rowPhase = first && first->ActiveSelf();
  // The target is the middle of the three-cell gap: (2, 1) in the row, (1, 2) in the column.
  const BlockData* target = rowPhase ? board->FindBlock(2, 1) : board->FindBlock(1, 2);
  const Engine::Object* piece = PieceOf(Slot(rowPhase ? 0 : 2));
  const Engine::Image* targetImage = target ? target->block.Get() : nullptr;
  if (!targetImage || !piece) return;
  targetPosition = Flat(targetImage->GetObject()->WorldPosition());
  blockPosition = Flat(piece->WorldPosition());

  // One cycle at a time: a new run takes over the hand and the pending repeat.
  Engine::Tween::Stop(hand);
  CancelInvoke("RepeatHandAnimation");
  hand->SetWorldPosition(blockPosition);
  hand->SetActive(true);
  // The hand waits 1 s, travels for 2.5 s and arrives at 3.5 s; the repeat at 4.5 s leaves it
  // resting on the target for a second. Later rounds take 0.5 + 2.5 s out of 4 s and rest equally
  // long.
  MoveHandToTarget(1.0);
  Invoke("RepeatHandAnimation", 4.5, [this] { RepeatHandAnimation(); });
}

// Reuses the two positions HandAnimation stored and never activates the hand, so a hand hidden by
// StophandAnimation stays hidden until HandAnimation runs again.
void ClassicHelp_Gameplay::RepeatHandAnimation() {
  if (Engine::Object* hand = handImage.Get()) {
    Engine::Tween::Stop(hand);
    hand->SetWorldPosition(blockPosition);
    MoveHandToTarget(0.5);
  }
  Invoke("RepeatHandAnimation", 4.0, [this] { RepeatHandAnimation(); });
}

void ClassicHelp_Gameplay::StophandAnimation() {
  Engine::Object* hand = handImage.Get();
  if (!hand || !hand->ActiveSelf()) return;
  Engine::Tween::Stop(hand);
  hand->SetActive(false);
}

// Timed from here, the old pieces go at 1.0 s, the column pieces are dealt at 1.2 s and the hand
// appears at 2.0 s, after the tray's default slide of 0.5 s has ended. HandAnimation reads the
// piece's position once, so it must run after the slide.
void ClassicHelp_Gameplay::OnRowComplete() {
  ShowHelpText(1, false);
  ShowHelpText(3, true);
  ShowHelpText(2, true);
  helpMode = kColumnPhase;
  betweenPhases_ = true;
  for (int i = 0; i < 3; ++i) SetSlotSelectable(i, false);
  Invoke("ResetBlockContainer", 1.0, [this] { ResetBlockContainer(); });
}

void ClassicHelp_Gameplay::ResetBlockContainer() {
  ChangeBlockColor();
  for (int i = 0; i < 3; ++i)
    if (Engine::Object* piece = PieceOf(Slot(i))) {
      Engine::Object::Destroy(piece);
      piece->SetParent(nullptr, true);  // out of the slot at once, freed at the frame's end
    }
  // The slots are empty by now, which makes PlaceObject take its dealing branch and clear
  // betweenPhases_.
  Invoke("PlaceObject", 0.2, [this] { PlaceObject(); });
  ShowHelpText(3, false);
  ShowHelpText(2, false);
  ShowHelpText(4, true);
  Invoke("HandAnimation", 1.0, [this] { HandAnimation(); });
}

void ClassicHelp_Gameplay::OnColumnComplete() {
  ShowHelpText(4, false);
  ShowHelpText(5, true);
  if (Engine::Object* frame = GetObject()->Find("GamePlay-Content/img-rect")) frame->SetActive(false);
  Invoke("helpComplete", 1.0, [this] { helpComplete(); });
}

void ClassicHelp_Gameplay::helpComplete() {
  GameController* root = GameController::instance.Get();
  if (!root) return;
  Engine::Object* screen = GetObject();
  const bool onStack = std::any_of(root->WindowStack.begin(), root->WindowStack.end(),
                                   [screen](const Engine::Handle<Engine::Object>& h) { return h.Get() == screen; });
  if (onStack) {
    // The tutorial's own screen goes, whatever lies over it: a dialog or a menu closes first.
    if (const GamePlay* play = screen->GetComponent<GamePlay>()) play->CloseScreensAbove();
    // This screen is destroyed here; nothing of it is touched afterwards. The main screen does not
    // come back under it: "Classic_HelpIntro_3" takes its place.
    if (const Engine::Object* top = root->PeekWindow(); top == screen) root->OnBackButtonPressedBeforeOpening();
  } else {
    Engine::Object::Destroy(screen);
  }
  // Cleared before the next screen is spawned, so that it does not open in tutorial mode. The flag
  // is static and can be written after this screen is gone.
  GameDataManager::isHelpRunning = 0;
  root->SpawnUIScreen("Classic_HelpIntro_3", true);
}

// --- state ---

ClassicHelp_Gameplay::Phase ClassicHelp_Gameplay::CurrentPhase() const {
  if (const Engine::Object* last = HelpText(5); last && last->ActiveSelf()) return Phase::Done;
  return helpMode == kRowPhase ? Phase::FirstMove : Phase::SecondMove;
}

std::vector<int> ClassicHelp_Gameplay::SelectableSlots() const {
  std::vector<int> slots;
  for (int i = 0; i < 3; ++i) {
    const Engine::Object* slot = Slot(i);
    const Engine::Image* image = slot ? slot->GetComponent<Engine::Image>() : nullptr;
    // Counted from 1, and empty slots are left out: the row deal gives {1}, the column deal {3}.
    if (image && image->raycastTarget && PieceOf(slot)) slots.push_back(i + 1);
  }
  return slots;
}

std::vector<std::pair<int, int>> ClassicHelp_Gameplay::LitCells() const {
  std::vector<std::pair<int, int>> cells;
  if (const BlockManager* board = BlockManager::instance.Get())
    for (const BlockData& cell : board->BlockList)
      if (OnLitLine(cell.rowId, cell.columnId)) cells.emplace_back(cell.rowId, cell.columnId);
  return cells;
}

// Keys come in the order of the step numbers, so after the row they are those of texts 2 and 3. A
// text without a LocalizedText gives its object name.
std::vector<std::string> ClassicHelp_Gameplay::ShownTextKeys() const {
  std::vector<std::string> keys;
  for (int i = 1; i <= 5; ++i) {
    const Engine::Object* text = HelpText(i);
    if (!text || !text->ActiveSelf()) continue;
    const auto* localized = text->GetComponent<Engine::LocalizedText>();
    keys.push_back(localized ? localized->key : text->Name());
  }
  return keys;
}

bool ClassicHelp_Gameplay::HandShown() const {
  const Engine::Object* hand = handImage.Get();
  return hand && hand->ActiveSelf();
}

}  // namespace Zorvik::Plenthor

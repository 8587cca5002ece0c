#include "game/templates/TutorialScreen.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/Palette.h"
#include "game/templates/ScreenParts.h"
#include "game/templates/UiBuild.h"
#include "game/gameplay/GamePlay.h"
#include "game/tutorial/ClassicHelp_Gameplay.h"

namespace Zorvik::Plenthor::Templates {

using namespace Content;

namespace {

using Engine::Object;
using Engine::Vec2;

constexpr int kTextFontSize = 50;
// The texts fill the band between the score and the board: its bottom stays just clear of the
// board's panel, its top just under the score's digits.
constexpr float kTextHeight = 184;
constexpr float kTextGapAboveBoard = 97;  // from the board panel's top edge to the texts' middle
// On the row step the short news takes the band's top, a little smaller so that it stays clear of
// the score, and the rule under it the rest: room for the two lines the rule needs in most
// languages.
constexpr float kNewsShare = 0.37f;
constexpr int kNewsFontSize = 44;
constexpr float kFrameMargin = 14;        // the frame stands this far outside the lit cells
constexpr float kFrameThickness = 9;
constexpr float kHandSide = 190;
// The hand sprite's fingertip, as a fraction of its picture: the hand's position is where it points.
constexpr Vec2 kFingertip{0.44f, 0.93f};
constexpr int kLitLine = 2;

// Row 2 is filled but for columns 0 to 2, column 2 but for rows 0 to 2: the first piece completes
// the row on (2, 1), and once the row has cleared, the second completes the column on (1, 2).
std::vector<ClassicHelp_Gameplay::StartingCell> StartingBoard() {
  const BlockColorName colours[] = {BlockColorName::BLUE,   BlockColorName::ORANGE, BlockColorName::GREEN,
                                    BlockColorName::PURPLE, BlockColorName::YELLOW, BlockColorName::RED,
                                    BlockColorName::BROWN};
  std::vector<ClassicHelp_Gameplay::StartingCell> cells;
  for (int i = 3; i < 10; ++i) cells.push_back({kLitLine, i, colours[(i - 3) % 7]});
  for (int i = 3; i < 10; ++i) cells.push_back({i, kLitLine, colours[(i + 1) % 7]});
  return cells;
}

// One bar of the frame: a plain rectangle in the frame's colour.
void AddBar(Object* frame, const std::string& name, Vec2 position, Vec2 size, const ThemeColorsPair& colors) {
  Object* bar = Rect(name, frame, kAnchorCentre, position, size);
  FollowTheme(AddImage(bar, "", colors.dark, false), colors);
}

// The frame over the lit line, built around row 2. It turns about the board's middle, which takes
// row 2 onto column 2 on a square board.
void BuildFrame(Object* content, const PlayScreenLayout& layout) {
  using L = PlayScreenLayout;
  const ThemeColorsPair colors{Engine::Color::FromHex("#F4D35E"), Engine::Color::FromHex("#C84B00")};
  Object* pivot = Rect("img-rect", content, kAnchorCentre, {0, L::kBoardY}, {0, 0});
  const Vec2 size{layout.BoardSize().x + 2 * kFrameMargin, layout.CellSize().y + 2 * kFrameMargin};
  Object* frame = Rect("Frame", pivot, kAnchorCentre, {0, layout.CellCentre(kLitLine, 0).y}, size);
  const float halfW = size.x / 2 - kFrameThickness / 2, halfH = size.y / 2 - kFrameThickness / 2;
  AddBar(frame, "Top", {0, halfH}, {size.x, kFrameThickness}, colors);
  AddBar(frame, "Bottom", {0, -halfH}, {size.x, kFrameThickness}, colors);
  AddBar(frame, "Left", {-halfW, 0}, {kFrameThickness, size.y}, colors);
  AddBar(frame, "Right", {halfW, 0}, {kFrameThickness, size.y}, colors);
}

void BuildStepTexts(Object* content, const Palette& palette) {
  using L = PlayScreenLayout;
  const float y = L::kBoardY + L::kPanelSide / 2 + kTextGapAboveBoard;
  Object* texts = Rect("Content", content, kAnchorCentre, {0, y}, {L::kPanelSide, kTextHeight});
  for (int i = 1; i <= 5; ++i) {
    Object* o = Object::Create("txt-help" + std::to_string(i), texts);
    o->StretchToParent();
    // The row step shows two texts at once: its news above, the rule under it.
    if (i == 3 || i == 2) {
      const float split = 1 - kNewsShare;
      o->SetAnchors({0, i == 3 ? split : 0.0f}, {1, i == 3 ? 1.0f : split});
      o->SetSizeDelta({0, 0});
    }
    FollowTheme(AddCaption(o, "TxtHelp0" + std::to_string(i), i == 3 ? kNewsFontSize : kTextFontSize, palette.text.dark),
                palette.text);
    o->SetActive(false);
  }
}

void BuildHand(Object* content) {
  Object* hand = Rect("img-hand", content, kAnchorCentre, {0, 0}, {kHandSide, kHandSide});
  hand->SetPivot(kFingertip);
  AddImage(hand, "hand", {1, 1, 1, 1}, false);
  hand->SetActive(false);
}

}  // namespace

void AddTutorial(Object& root, const PlayScreenLayout& layout) {
  const Palette& palette = GamePalette();
  auto* play = root.GetComponent<GamePlay>();
  auto* tutorial = root.AddComponent<ClassicHelp_Gameplay>();
  tutorial->startingCells = StartingBoard();

  // The tutorial's parts are drawn over the board and the tray: the board's panel gives its name
  // to a layer on top, which also keeps the bomb counter template where the board looks for it.
  Object* panel = root.FindChild("GamePlay-Content");
  Object* bomb = panel ? panel->FindChild("txt-Bomb") : nullptr;
  if (panel) panel->SetName("BoardPanel");
  Object* content = Stretched("GamePlay-Content", &root);
  if (bomb) bomb->SetParent(content, true);

  BuildStepTexts(content, palette);
  BuildFrame(content, layout);
  BuildHand(content);

  // A scripted game: nothing to take back and nothing to throw away, and its points are no score
  // to beat.
  for (const char* name : {"btnUndo", "TrashBtn"})
    if (Object* o = root.FindChild(name)) Object::DestroyImmediate(o);
  if (play) {
    play->btnUndo.Reset();
    if (Engine::Text* best = play->txtBestScore.Get()) best->GetObject()->SetActive(false);
  }
}

}  // namespace Zorvik::Plenthor::Templates

#include "game/templates/IntroScreens.h"

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetPath.h"
#include "game/content/Palette.h"
#include "game/content/PieceSet.h"
#include "game/templates/ScreenParts.h"
#include "game/templates/UiBuild.h"
#include "game/presentation/ThemeManager.h"
#include "game/services/HouseAds.h"
#include "game/tutorial/IntroAndHelpScreen.h"

namespace Zorvik::Plenthor::Templates {

using namespace Content;

namespace {

using Engine::Object;
using Engine::Vec2;

// Canvas units of the 1080 × 1920 portrait reference, from the centre, y up.
constexpr float kTitleY = 660;
constexpr Vec2 kPictureSize{760, 600};
constexpr float kPictureY = 250;
constexpr float kBodyWidth = 940;
constexpr int kTitleFontSize = 92;
constexpr int kBodyFontSize = 54;
constexpr float kLeadOnY = -560;
constexpr Vec2 kLeadOnSize{640, 160};
constexpr Vec2 kQuietSize{440, 120};
// Above the house banner along the bottom (its full height on the shortest canvas), with a gap.
constexpr float kBannerGap = 20;
constexpr float kQuietY = -1920.0f / 2 + Zorvik::Plus::HouseBanner::kHeight + kBannerGap + kQuietSize.y / 2;
static_assert(kQuietY + kQuietSize.y / 2 + kBannerGap <= kLeadOnY - kLeadOnSize.y / 2, "Skip clear of the lead-on button");

constexpr float kPitch = 74;  // the pictures' cells, centre to centre
// Taken off the pitch to get a cell's side: 74 - 6 = 68 units.
constexpr float kGap = 6;
// The tutorial's frame colours, so that a framed line reads the same here as on its board.
const ThemeColorsPair kFrameColors{Engine::Color::FromHex("#F4D35E"), Engine::Color::FromHex("#C84B00")};

// Without a ThemeManager the answer is dark, which agrees with the dark colours the builders pass
// as starting values.
bool DarkTheme() {
  const ThemeManager* theme = ThemeManager::instance();
  return theme ? theme->isDarkTheme : true;
}

// A small board of empty cells whose cells the picture then fills, frames or lights.
class MiniBoard {
public:
  // Cells are created row by row, the order At() relies on for its index. The board object belongs
  // to the card's tree and outlives this helper, which is a local of the picture functions.
  MiniBoard(Object* card, int rows, int columns, Vec2 centre, const Palette& palette)
      : rows_(rows), columns_(columns), palette_(palette), dark_(DarkTheme()) {
    board_ = Rect("Board", card, kAnchorCentre, centre, {static_cast<float>(columns) * kPitch, static_cast<float>(rows) * kPitch});
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        Object* cell = Rect("Cell_" + std::to_string(r) + "_" + std::to_string(c), board_, kAnchorCentre, Centre(r, c),
                            {kPitch - kGap, kPitch - kGap});
        Engine::Image* image = AddImage(cell, "cell_empty", palette.emptyCell.dark, false);
        FollowTheme(image, palette.emptyCell);
        cells_.push_back(image);
      }
  }

  Vec2 Centre(int r, int c) const {
    // Row 0 is at the top and column 0 at the left, with the whole grid centred on the board. On a
    // 6 × 6 board, column 0 is at (0 - 2.5) * 74 = -185 and row 2 at (2.5 - 2) * 74 = 37.
    const auto lastColumn = static_cast<float>(columns_ - 1), lastRow = static_cast<float>(rows_ - 1);
    return {(static_cast<float>(c) - lastColumn * 0.5f) * kPitch, (lastRow * 0.5f - static_cast<float>(r)) * kPitch};
  }

  // A placed cell in one of the piece colours (cycling through them).
  void Fill(int r, int c, int colour) {
    Engine::Image* image = At(r, c);
    const std::vector<colorData>& entries = palette_.Entries(dark_, false);
    if (!image || entries.empty()) return;
    const colorData& look = entries[static_cast<std::size_t>(colour) % entries.size()];
    image->SetSprite(look.Sprite);
    image->SetColor(look.SpriteColor);
    Drop(image);
  }

  // An empty cell under a piece's hint: the piece colour at half strength, as the game shows it.
  void Hint(int r, int c, int colour) {
    Engine::Image* image = At(r, c);
    const std::vector<colorData>& entries = palette_.Entries(dark_, false);
    if (!image || entries.empty()) return;
    Engine::Color tint = entries[static_cast<std::size_t>(colour) % entries.size()].color;
    tint.a = 0.5f;
    image->SetColor(tint);
    Drop(image);
  }

  // Only the row's y is taken from the cell; the frame itself is centred across the board. The row
  // is not checked against the board's size.
  void FrameRow(int r) const { Frame(Centre(r, 0).y, true); }
  void FrameColumn(int c) const { Frame(Centre(0, c).x, false); }

  Object* Root() const { return board_; }

private:
  Engine::Image* At(int r, int c) const {
    if (r < 0 || r >= rows_ || c < 0 || c >= columns_) return nullptr;
    // Row-major index: row 2, column 3 on six columns is 2 * 6 + 3 = 15.
    return cells_[static_cast<std::size_t>(r * columns_ + c)];
  }

  // The cell no longer follows the theme's empty colour.
  static void Drop(Engine::Image* image) {
    // The handler would otherwise paint the empty colour over the one just set. A cell that was
    // already filled or hinted has none left, which the test allows for.
    if (auto* handler = image->GetObject()->GetComponent<ThemeSpriteHandler>()) Object::DestroyImmediate(handler);
  }

  void Frame(float at, bool row) const {
    constexpr float margin = 8, thickness = 6;
    // For a row of six cells the frame is 6 * 74 + 16 = 460 long and 74 + 16 = 90 across. Its bars
    // then lie 39 to 45 units from the row's centre, clear of the row's own cells, which end at
    // 34.
    const float length = static_cast<float>(row ? columns_ : rows_) * kPitch + 2 * margin;
    const float across = kPitch + 2 * margin;
    const Vec2 size = row ? Vec2{length, across} : Vec2{across, length};
    Object* frame = Rect(row ? "RowFrame" : "ColumnFrame", board_, kAnchorCentre, row ? Vec2{0, at} : Vec2{at, 0}, size);
    // Bars are placed by their centres, so half a thickness is taken off to keep their outer edges
    // on the frame's edge: 460 / 2 - 3 = 227 and 90 / 2 - 3 = 42.
    const float hx = size.x / 2 - thickness / 2, hy = size.y / 2 - thickness / 2;
    const std::pair<Vec2, Vec2> bars[] = {{{0, hy}, {size.x, thickness}},
                                          {{0, -hy}, {size.x, thickness}},
                                          {{-hx, 0}, {thickness, size.y}},
                                          {{hx, 0}, {thickness, size.y}}};
    for (const auto& [position, barSize] : bars)
      FollowTheme(AddImage(Rect("Bar", frame, kAnchorCentre, position, barSize), "", kFrameColors.dark, false), kFrameColors);
  }

  int rows_, columns_;
  // Held by reference, so the palette must outlive the board helper.
  const Palette& palette_;
  // Read once at construction, so that all cells of one picture take their colours from the same
  // theme.
  bool dark_;
  Object* board_ = nullptr;
  // Row by row, rows_ * columns_ entries; the images belong to their cell objects.
  std::vector<Engine::Image*> cells_;
};

// A piece drawn from its cell offsets, centred on `centre`.
void DrawShape(Object* parent, const std::string& name, const std::vector<BlockShapeDetails>& cells, Vec2 centre,
               float pitch, int colour, const Palette& palette) {
  const std::vector<colorData>& entries = palette.Entries(DarkTheme(), false);
  if (cells.empty() || entries.empty()) return;
  // The bounding box of the offsets, started from the first cell; this is why an empty piece has
  // to return before this point.
  float minR = static_cast<float>(cells[0].rowID), maxR = minR, minC = static_cast<float>(cells[0].columnId), maxC = minC;
  for (const auto& cell : cells) {
    minR = std::min(minR, static_cast<float>(cell.rowID)), maxR = std::max(maxR, static_cast<float>(cell.rowID));
    minC = std::min(minC, static_cast<float>(cell.columnId)), maxC = std::max(maxC, static_cast<float>(cell.columnId));
  }
  const colorData& look = entries[static_cast<std::size_t>(colour) % entries.size()];
  // A zero-sized parent is enough, because the cells are placed from its centre.
  Object* piece = Rect(name, parent, kAnchorCentre, centre, {0, 0});
  for (const auto& cell : cells) {
    // Offsets are measured from the middle of the bounding box, so a piece need not start at row
    // or column 0. Columns 0 to 2 at a pitch of 59.2 land at -59.2, 0 and 59.2; rows are
    // subtracted the other way round because y points up.
    const Vec2 at{(static_cast<float>(cell.columnId) - (minC + maxC) / 2) * pitch,
                  ((minR + maxR) / 2 - static_cast<float>(cell.rowID)) * pitch};
    AddImage(Rect("Cell", piece, kAnchorCentre, at, {pitch - kGap, pitch - kGap}), look.Sprite, look.SpriteColor, false);
  }
}

Object* AddHand(Object* parent, Vec2 fingertip) {
  Object* hand = Rect("Hand", parent, kAnchorCentre, fingertip, {130, 130});
  // With the pivot on the fingertip, the given position is where the finger points, not the middle
  // of the sprite: about 57 units from the left edge and 121 from the bottom of the 130-unit
  // square.
  hand->SetPivot({0.44f, 0.93f});  // the sprite's fingertip
  AddImage(hand, "hand", {1, 1, 1, 1}, false);
  return hand;
}

// --- the pictures ---

// Classic: a full row framed as it clears, with its first bursts.
void WelcomePicture(Object* card, const Palette& palette) {
  MiniBoard board(card, 6, 6, {0, 0}, palette);
  for (int c = 0; c < 6; ++c) board.Fill(2, c, c);
  // None of these cells is in row 2, so the framed row keeps its run of colours.
  const int scattered[][2] = {{0, 4}, {1, 1}, {3, 0}, {3, 3}, {4, 3}, {4, 4}, {5, 1}, {5, 4}};
  for (const auto& rc : scattered) board.Fill(rc[0], rc[1], rc[0] + rc[1]);
  board.FrameRow(2);
  const std::vector<colorData>& entries = palette.Entries(DarkTheme(), false);
  // Bursts fly off the clearing row, fading as they go.
  const float rowY = board.Centre(2, 0).y;
  // Offsets from the centre of row 2. Each is at least 60 units above or below it, so the squares
  // begin outside the frame, whose edge is at 45.
  const Vec2 sparks[] = {{-190, 62}, {-95, 78}, {20, 66}, {130, 84}, {200, 60}, {-150, -60}, {-30, -74}, {80, -64}, {175, -80}};
  for (std::size_t i = 0; i < std::size(sparks) && !entries.empty(); ++i) {
    Engine::Color c = entries[i % entries.size()].color;
    // Odd sparks are fainter and smaller than even ones, which gives the spray some depth without
    // random numbers; the picture is the same on each build.
    c.a = i % 2 ? 0.55f : 0.9f;
    const float side = i % 2 ? 12.0f : 17.0f;
    AddImage(Rect("Spark", board.Root(), kAnchorCentre, {sparks[i].x, rowY + sparks[i].y}, {side, side}), "", c, false);
  }
}

// The tutorial: the hand brings a piece to the gap its hint shows.
void TutorialPicture(Object* card, const Palette& palette) {
  MiniBoard board(card, 5, 6, {0, 70}, palette);
  // The right half of row 2 is filled and the left half hinted, so the three-cell piece would
  // complete the row.
  for (int c = 3; c < 6; ++c) board.Fill(2, c, c + 1);
  board.Fill(0, 5, 3);
  board.Fill(4, 1, 6);
  board.Fill(4, 2, 6);
  for (int c = 0; c < 3; ++c) board.Hint(2, c, 2);
  const std::vector<BlockShapeDetails> line{{0, 0}, {0, 1}, {0, 2}};
  // Colour 2 is also the hint's colour, which ties the piece to its gap. At y -190 its cells stay
  // below the board, whose lower edge is at 70 - 185 = -115.
  DrawShape(card, "Piece", line, {0, -190}, kPitch * 0.8f, 2, palette);
  AddHand(card, {10, -195});
}

// After the tutorial: the row and the column it cleared, framed, on a board ready for a game.
void ReadyPicture(Object* card, const Palette& palette) {
  MiniBoard board(card, 6, 6, {0, 0}, palette);
  // Row 2 and column 2 are left free of these cells, since the frames show them as just cleared.
  const int scattered[][2] = {{0, 0}, {0, 4}, {1, 5}, {3, 0}, {4, 4}, {4, 5}, {5, 0}, {5, 1}, {5, 4}};
  for (const auto& rc : scattered) board.Fill(rc[0], rc[1], rc[0] * 2 + rc[1]);
  board.FrameRow(2);
  board.FrameColumn(2);
}

// Timer: the bar that drains, the seconds a cleared line adds, and that line.
void TimerPicture(Object* card, const Palette& palette) {
  constexpr float barWidth = 600, barHeight = 44, barY = 150, filled = 0.62f;
  Object* track = Rect("TimeBar", card, kAnchorCentre, {0, barY}, {barWidth, barHeight});
  FollowTheme(AddImage(track, "panel", palette.emptyCell.dark, false), palette.emptyCell);
  // Anchored to the middle of the track's left edge. The filled part is 600 * 0.62 = 372; the
  // image is 364 wide with its centre at 190, so it runs from 8 to 372, and it is 6 units short of
  // the track above and below.
  Object* fill = Rect("Time", track, {0, 0.5f}, {barWidth * filled / 2 + 4, 0}, {barWidth * filled - 8, barHeight - 12});
  AddImage(fill, "panel", Engine::Color::FromHex("#17B890"), false);
  Object* bonus = Rect("Bonus", card, kAnchorCentre, {0, barY + 80}, {300, 70});
  FollowTheme(AddCaption(bonus, "", 56, palette.text.dark, "+5"), palette.text);

  // Eight columns make the board 592 wide, nearly the width of the 600-unit bar above it.
  MiniBoard board(card, 3, 8, {0, -110}, palette);
  for (int c = 0; c < 8; ++c) board.Fill(1, c, c);
  board.Fill(0, 2, 4);
  board.Fill(2, 6, 1);
  board.FrameRow(1);
}

// Plus: some of the shapes the plus mode adds to the classic ones.
void PlusPicture(Object* card, const Palette& palette) {
  const char* wanted[] = {"Plus", "T_Up", "U_Up", "Diag3_Down"};
  const Vec2 places[] = {{-170, 130}, {170, 130}, {-170, -150}, {170, -150}};
  const std::vector<PieceDef> set = LoadPieceSet(AssetPath("pieces_square.tsv"));
  // Counts the shapes found, and so picks the next place and colour. A name the set lacks leaves
  // no hole in the middle, as the next shape takes its place; the limit of 4 keeps a repeated name
  // from running past the places.
  int drawn = 0;
  for (const char* name : wanted)
    for (const PieceDef& def : set)
      if (def.name == name && drawn < 4) {
        DrawShape(card, def.name, def.cells, places[drawn], kPitch, drawn * 2 + 1, palette);
        ++drawn;
      }
}

// Bomb: a bomb on the board with the moves it has left.
void BombPicture(Object* card, const Palette& palette) {
  MiniBoard board(card, 6, 6, {0, 0}, palette);
  const int scattered[][2] = {{0, 1}, {1, 1}, {1, 2}, {2, 4}, {3, 0}, {3, 1}, {4, 3}, {4, 4}, {5, 4}};
  for (const auto& rc : scattered) board.Fill(rc[0], rc[1], rc[0] + 2 * rc[1]);
  // A dark bomb on a white tile, the moves it has left on it.
  Object* tile = Rect("BombTile", board.Root(), kAnchorCentre, board.Centre(2, 2), {kPitch - kGap, kPitch - kGap});
  AddImage(tile, "cell_empty", {1, 1, 1, 1}, false);
  AddImage(Stretched("Bomb", tile), "bomb", {1, 1, 1, 1}, false);
  AddCaption(Stretched("Counter", tile), "", 36, {1, 1, 1, 1}, "3")->SetBold(true);
}

// --- the screens ---

using Picture = void (*)(Object*, const Palette&);
using Operation = void (IntroAndHelpScreen::*)();

struct ButtonRecipe {
  const char* captionKey;
  // The handler name and the method are passed to the button together and must stand for the same
  // operation.
  const char* handler;
  Operation method;
};

struct IntroRecipe {
  // Completes the template path after "UIScreens/".
  const char* name;
  const char* titleKey;
  std::vector<const char*> textKeys;  // one idea, in one or a few short lines
  Picture picture;
  ButtonRecipe leadOn;
  ButtonRecipe skip;  // none when its handler is null
};

const std::vector<IntroRecipe>& Intros() {
  using S = IntroAndHelpScreen;
  // Built on the first call and kept from then on. The registered builders hold references to its
  // elements, so the table must stay const and in place.
  static const std::vector<IntroRecipe> recipes = {
      {"Classic_HelpIntro", "AppName", {"TxtWelcome"}, WelcomePicture, {"BtnOk", "OnOkClick", &S::OnOkClick},
       {"BtnSkip", "OnClickSkip", &S::OnClickSkip}},
      {"Classic_HelpIntro_2", "Mode01", {"TxtIntro02"}, TutorialPicture,
       {"BtnStartTutorials", "OnTutorialClick", &S::OnTutorialClick}, {"BtnSkip", "OnClickSkip", &S::OnClickSkip}},
      {"Classic_HelpIntro_3", "Mode01", {"TxtIntro03"}, ReadyPicture, {"BtnPlay", "OnhelpComplete", &S::OnhelpComplete},
       {nullptr, nullptr, nullptr}},
      {"timerModeIntroScreen", "TxtTimeMode", {"TxtTimeModeIntro1", "TxtTimeModeIntro2", "TxtTimeModeIntro3"},
       TimerPicture, {"BtnPlay", "OnTimerModeIntroScreen", &S::OnTimerModeIntroScreen}, {nullptr, nullptr, nullptr}},
      {"PlusModeIntroScreen", "TxtPlusModeTitle", {"TxtPlusModeIntro"}, PlusPicture,
       {"BtnPlay", "OnPlusModeIntroScreen", &S::OnPlusModeIntroScreen}, {nullptr, nullptr, nullptr}},
      {"BombModeIntroScreen", "TxtBomb", {"TxtBombIntro"}, BombPicture,
       {"BtnPlay", "OnBombModeIntroScreen", &S::OnBombModeIntroScreen}, {nullptr, nullptr, nullptr}},
  };
  return recipes;
}

void BuildIntroScreen(Object& root, const IntroRecipe& recipe) {
  const Palette& palette = GamePalette();
  root.StretchToParent();
  auto* screen = root.AddComponent<IntroAndHelpScreen>();
  AddScreenBackground(root, palette);

  Engine::Text* title =
      AddCaption(Rect("txtTitle", &root, kAnchorCentre, {0, kTitleY}, {960, 160}), recipe.titleKey, kTitleFontSize,
                 palette.text.dark);
  title->SetBold(true);
  FollowTheme(title, palette.text);

  Object* card = Rect("Picture", &root, kAnchorCentre, {0, kPictureY}, kPictureSize);
  FollowTheme(AddImage(card, "panel", palette.board.dark, false), palette.board);
  recipe.picture(card, palette);

  // One text fills the body; several share it line by line. The body is the room between the
  // picture and the lead-on button, so that each text of several has room for two lines.
  constexpr float kBodyGap = 20;
  constexpr float kBodyTop = kPictureY - kPictureSize.y / 2 - kBodyGap;
  constexpr float kBodyBottom = kLeadOnY + kLeadOnSize.y / 2 + kBodyGap;
  const float bodyHeight = kBodyTop - kBodyBottom;
  const auto lines = static_cast<float>(recipe.textKeys.size());
  const float lineHeight = bodyHeight / lines;
  for (std::size_t i = 0; i < recipe.textKeys.size(); ++i) {
    const float y = kBodyTop - lineHeight * (static_cast<float>(i) + 0.5f);
    Object* o = Rect("txtIntro" + std::to_string(i + 1), &root, kAnchorCentre, {0, y}, {kBodyWidth, lineHeight});
    FollowTheme(AddCaption(o, recipe.textKeys[i], lines > 1 ? kBodyFontSize - 6 : kBodyFontSize, palette.text.dark),
                palette.text);
  }

  AddLeadOnButton(&root, "btnLeadOn", {0, kLeadOnY}, kLeadOnSize, recipe.leadOn.captionKey, 66, screen,
                  recipe.leadOn.handler, recipe.leadOn.method);
  if (recipe.skip.handler)
    AddQuietButton(&root, "btnSkip", {0, kQuietY}, kQuietSize, recipe.skip.captionKey, 54, screen, recipe.skip.handler,
                   recipe.skip.method, palette);
}

}  // namespace

void RegisterIntroTemplates() {
  // The lambda's reference is to the table's element, not to the loop variable, so it remains
  // valid after the loop ends.
  for (const IntroRecipe& recipe : Intros())
    Engine::Resources::Register(std::string("UIScreens/") + recipe.name,
                                [&recipe](Object& root) { BuildIntroScreen(root, recipe); });
}

}  // namespace Zorvik::Plenthor::Templates

#include "game/board/BlockManager.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/board/CellName.h"
#include "engine/core/Object.h"
#include "engine/data/NumberText.h"
#include "engine/data/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/BlockTrayManager.h"
#include "game/board/BombModedetails.h"
#include "game/gameplay/GamePlay.h"
#include "game/presentation/ColorEquality.h"
#include "game/presentation/GameBlockColors.h"
#include "game/presentation/ThemeManager.h"
#include "game/savegame/GameDataManager.h"

namespace Zorvik::Plenthor {

namespace {

// The first child of the root named `name` at (row, col), comparing the decimal texts as stored.
Engine::XmlElement FindAt(const Engine::XmlDocument& doc, const char* name, int row, int col) {
  const Engine::XmlElement root = doc.Root();
  if (!root) return {};
  const std::string r = std::to_string(row), c = std::to_string(col);
  for (const auto& e : root.Children(name))
    if (e.Attribute("row") == r && e.Attribute("col") == c) return e;
  return {};
}

void RestoreError(int r, int c, const std::string& why) {
  Engine::Log::Error("BlockManager: saved cell " + CellName(r, c) + " " + why + "; restored as empty");
}

// Every element named `name` anywhere below `parent`, removed.
void RemoveAllNamed(Engine::XmlElement parent, const std::string& name) {
  for (Engine::XmlElement child : parent.Children()) {
    if (child.Name() == name)
      parent.RemoveChild(child);
    else
      RemoveAllNamed(child, name);
  }
}

// The resumed game's seconds left go to the controller, whose time bar counts down from there.
void RestoreSavedTimer(const GameDataManager& data, GamePlay* play) {
  if (!data.GameDoc.Root().Child("timerValue")) return;
  const std::string timeText = data.GetFixed("timerValue", "time");
  int seconds = 0;
  if (!Engine::NumberText::ParseInt(timeText, seconds)) {
    Engine::Log::Error("BlockManager: the saved timer value \"" + timeText + "\" is not a number; the timer keeps its value");
    return;
  }
  if (play) play->RestartTimer(seconds);
}

bool CurrentThemeIsDark() {
  const ThemeManager* theme = ThemeManager::instance();
  return theme ? theme->isDarkTheme : true;
}

// A placed cell takes the theme's look of its colour, as the tray's pieces do, so the board never
// mixes both palettes and its bursts (found by sprite in the theme's palette) always play.
void ShowInTheme(Engine::Image& image, bool dark) {
  const GameBlockColors* colors = GameBlockColors::instance.Get();
  if (const colorData* look = colors ? colors->InTheme(dark, image.GetSprite()) : nullptr) {
    image.SetSprite(look->Sprite);
    image.SetColor(look->SpriteColor);
  }
}

// The document's current score; text that is no number counts as 0, with a log line.
int StoredScore(const GameDataManager& data, const std::string& what) {
  const std::string scoreText = data.GetFixed("currentScore", "score");
  int score = 0;
  if (!Engine::NumberText::ParseInt(scoreText, score)) {
    Engine::Log::Error("BlockManager: " + what + " \"" + scoreText + "\" is not a number; it counts as 0");
    score = 0;
  }
  return score;
}

void ShowScore(GamePlay* play, int score) {
  if (!play) return;
  play->Score = score;
  if (Engine::Text* t = play->txtScore.Get()) t->SetText(std::to_string(score));
}
// Every position of the grid that has a cell object, in row-major order, with the running
// position counter (positions without a cell count too): visit(counter, row, column, cell, image),
// the image null when the cell has none.
template <class Visit>
void ForEachCell(const Engine::Object& board, int rows, int columns, Visit&& visit) {
  int counter = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c, ++counter)
      if (Engine::Object* cell = board.FindChild(CellName(r, c)))
        visit(counter, r, c, *cell, cell->GetComponent<Engine::Image>());
}

// A stored cell's colour and sprite number, or nothing (with an error line) when they are missing,
// are no numbers, or name a sprite outside the table.
struct StoredCell {
  Engine::Color color{0, 0, 0, 1};
  int spriteNumber = 0;
};

std::optional<StoredCell> ReadStoredCell(const Engine::XmlElement& block, int r, int c, std::size_t tableSize) {
  const Engine::XmlElement colorElement = block.Child("color");
  const Engine::XmlElement spriteElement = block.Child("sprite");
  if (!colorElement) {
    RestoreError(r, c, "has no color");
    return std::nullopt;
  }
  if (!spriteElement) {
    RestoreError(r, c, "has no sprite");
    return std::nullopt;
  }
  StoredCell cell;
  const char* channels[] = {"r", "g", "b"};
  float* targets[] = {&cell.color.r, &cell.color.g, &cell.color.b};
  for (int i = 0; i < 3; ++i) {
    const std::string text = colorElement.Attribute(channels[i]);
    if (!Engine::NumberText::ParseFloat(text, *targets[i])) {
      RestoreError(r, c, std::string("has colour channel ") + channels[i] + " \"" + text + "\" that is not a number");
      return std::nullopt;
    }
  }
  const std::string snText = spriteElement.Attribute("sn");
  if (!Engine::NumberText::ParseInt(snText, cell.spriteNumber)) {
    RestoreError(r, c, "has sprite number \"" + snText + "\" that is not a number");
    return std::nullopt;
  }
  const int sn = cell.spriteNumber;
  if (sn != GameDataManager::kNoSpriteNumber && (sn < 0 || static_cast<std::size_t>(sn) >= tableSize)) {
    RestoreError(r, c, "has sprite number " + snText + " outside the sprite table");
    return std::nullopt;
  }
  return cell;
}

// The saved bomb on a restored cell: the dynamite look, a copy of the screen's counter label with
// the stored count, and its record in the controller's bomb list.
void RestoreBomb(const Engine::XmlElement& bomb, const BlockData& cell, Engine::Image& image, GamePlay* play) {
  const int r = cell.rowId, c = cell.columnId;
  const std::string numberText = bomb.Attribute("number");
  int number = 0;
  if (!Engine::NumberText::ParseInt(numberText, number)) {
    Engine::Log::Error("BlockManager: saved bomb at " + CellName(r, c) + " has counter \"" + numberText +
                       "\" that is not a number; no bomb restored");
    return;
  }
  if (!play) {
    Engine::Log::Error("BlockManager: no play controller to hold the saved bomb at " + CellName(r, c));
    return;
  }
  play->ShowBomb(image, number);
  play->bombPlacingDetails.push_back(BombModedetails{BlockData{cell.blockId, r, c, true, cell.block}, number});
}
}  // namespace

void BlockManager::Awake() {
  // A board on its way out (destroyed or marked for it) no longer holds the place.
  if (BlockManager* live = instance.Get(); live && live != this && !live->IsDestroying()) return;
  instance = this;
}

void BlockManager::OnEnable() {
  subscription_ = Engine::SubscribeMember(ThemeManager::OnThemeChangedEvent, this, &BlockManager::OnThemeChangedEvent);
}

void BlockManager::OnDisable() { ThemeManager::OnThemeChangedEvent.Unsubscribe(subscription_); }

void BlockManager::Start() {
  const int size = GamePlay::GamePlayMode == GameMode::hexa ? 9 : 10;
  TotalRows = size;
  TotalColumns = size;
  const bool dark = CurrentThemeIsDark();
  if (ThemeColors.size() >= 2)
    blockColor = ThemeColors[dark ? 0 : 1];
  else
    Engine::Log::Error("BlockManager on " + GetObject()->Path() + ": ThemeColors needs the dark and the light empty colour");
  InitializeBlocks();
}

bool BlockManager::IsEmptyColor(const Engine::Color& c) const {
  for (std::size_t i = 0; i < ThemeColors.size() && i < 2; ++i)
    if (ColorsEqual(c, ThemeColors[i])) return true;
  return false;
}

BlockData* BlockManager::FindBlock(int rowId, int columnId) {
  for (auto& b : BlockList)
    if (b.rowId == rowId && b.columnId == columnId) return &b;
  return nullptr;
}

const BoardRules& BlockManager::Rules() {
  const GamePlay* play = GamePlay::instance.Get();
  const bool hexagonal = GamePlay::GamePlayMode == GameMode::hexa;
  static const std::vector<RowColumnData> kNone;
  const std::vector<RowColumnData>& family1 = hexagonal && play ? play->column1List : kNone;
  const std::vector<RowColumnData>& family2 = hexagonal && play ? play->column2List : kNone;
  bool same = rules_ && rules_->Rows() == TotalRows && rules_->Columns() == TotalColumns &&
              rules_->IsHexagonal() == hexagonal && rules_->Cells().size() == BlockList.size();
  for (std::size_t i = 0; same && i < BlockList.size(); ++i)
    same = rules_->Cells()[i] == BoardRules::Cell{BlockList[i].rowId, BlockList[i].columnId};
  if (same && hexagonal) {
    const auto& families = rules_->SlantedFamilies();
    same = families.size() == 2 && families[0] == family1 && families[1] == family2;
  }
  if (same) return *rules_;
  std::vector<BoardRules::Cell> cells;
  cells.reserve(BlockList.size());
  for (const BlockData& d : BlockList) cells.push_back({d.rowId, d.columnId});
  rules_.emplace(TotalRows, TotalColumns, hexagonal, std::move(cells),
                 hexagonal ? std::vector<std::vector<RowColumnData>>{family1, family2} : std::vector<std::vector<RowColumnData>>{});
  return *rules_;
}

void BlockManager::InitializeBlocks() {
  GameDataManager* data = GameDataManager::instance.Get();
  GamePlay* play = GamePlay::instance.Get();
  const bool resuming = GameDataManager::PlayFromLastStatus && data && data->GameDoc.Root();
  const Engine::Color newCellColor = play ? play->blockColor : blockColor;
  const std::string newCellSprite = play ? play->blockImage : std::string();

  BlockList.clear();
  ForEachCell(*GetObject(), TotalRows, TotalColumns, [&](int counter, int r, int c, const Engine::Object& cell, Engine::Image* image) {
    if (!image) {
      Engine::Log::Error("BlockManager: " + cell.Path() + " has no image; the position is left out");
      return;
    }
    image->SetColor(blockColor);
    if (resuming) {
      BlockList.push_back(RestoreCell(counter, r, c, image, data->GameDoc));
    } else {
      BlockList.push_back(BlockData{counter, r, c, false, image});
      if (data) data->createBlockElement(r, c, newCellColor, newCellSprite);
    }
  });

  if (resuming) {
    ShowScore(play, StoredScore(*data, "the saved score"));
    // The stored copy stays as it is: it is this very game, and a kill before the next move
    // must bring it back again, not lose it.
    if (GamePlay::GamePlayMode == GameMode::timer) RestoreSavedTimer(*data, play);
  } else if (data) {
    data->GameDoc.SerializeInto(data->currentMoveData);
  }
  GameDataManager::PlayFromLastStatus = false;
}

BlockData BlockManager::RestoreCell(int counter, int r, int c, Engine::Image* image, const Engine::XmlDocument& doc) {
  BlockData record{counter, r, c, false, image};
  if (!image) return record;
  const Engine::XmlElement block = FindAt(doc, "block", r, c);
  if (!block) return record;  // a bomb without its cell is ignored

  GamePlay* play = GamePlay::instance.Get();
  const std::optional<StoredCell> stored = ReadStoredCell(block, r, c, play ? play->blockSprite.size() : 0);
  if (!stored) return record;
  if (!IsEmptyColor(stored->color)) {
    if (stored->spriteNumber != GameDataManager::kNoSpriteNumber)
      image->SetSprite(play->blockSprite[static_cast<std::size_t>(stored->spriteNumber)]);
    image->SetColor(stored->color);
    ShowInTheme(*image, CurrentThemeIsDark());  // stored in either theme, shown in this one
    record.isFilled = true;
  }
  if (const Engine::XmlElement bomb = FindAt(doc, "bomb", r, c)) RestoreBomb(bomb, record, *image, play);
  return record;
}

void BlockManager::ReInitializeBlocks() {
  GameDataManager* data = GameDataManager::instance.Get();
  const GamePlay* play = GamePlay::instance.Get();
  const std::string emptySprite = play ? play->blockImage : std::string();
  BlockList.clear();
  ForEachCell(*GetObject(), TotalRows, TotalColumns, [&](int counter, int r, int c, const Engine::Object&, Engine::Image* image) {
    if (!image) return;
    BlockList.push_back(BlockData{counter, r, c, false, image});
    image->SetSprite(emptySprite);
    image->SetColor(blockColor);
    if (data) data->createBlockElement(r, c, blockColor, emptySprite);
  });
  if (data)
    if (Engine::XmlElement root = data->GameDoc.Root()) RemoveAllNamed(root, "bomb");
}

void BlockManager::ProcessUndo() {
  GameDataManager* data = GameDataManager::instance.Get();
  GamePlay* play = GamePlay::instance.Get();
  if (!data) return;
  auto hideUndo = [play] {
    if (play)
      if (Engine::Button* undo = play->btnUndo.Get()) undo->GetObject()->SetActive(false);
  };

  std::optional<Engine::XmlDocument> snapshot;
  if (!data->lastMoveData.empty()) {
    std::string why;
    snapshot = GameDataManager::ReadSnapshot(data->lastMoveData, why);
    if (!snapshot) {
      // A snapshot that fails the stored game's checks is no step back: the board stays as it is.
      Engine::Log::Error("BlockManager: the undo snapshot " + why + "; dropped");
      data->lastMoveData.clear();
      hideUndo();
      return;
    }
  }

  const std::string emptySprite = play ? play->blockImage : std::string();
  const Engine::Color emptyColor = play ? play->blockColor : blockColor;
  BlockList = std::vector<BlockData>();
  if (snapshot) {
    data->currentMoveData = data->lastMoveData;
    data->GameDoc = std::move(*snapshot);
  }
  ForEachCell(*GetObject(), TotalRows, TotalColumns, [&](int counter, int r, int c, const Engine::Object&, Engine::Image* image) {
    if (!image) return;
    image->SetSprite(emptySprite);
    image->SetColor(blockColor);
    if (snapshot) {
      BlockList.push_back(RestoreCell(counter, r, c, image, data->GameDoc));
    } else {
      BlockList.push_back(BlockData{counter, r, c, false, image});
      data->createBlockElement(r, c, emptyColor, emptySprite);
    }
  });

  if (snapshot) {
    ShowScore(play, StoredScore(*data, "the snapshot's score"));
    if (BlockTrayManager* tray = BlockTrayManager::instance.Get()) tray->SpawnSuggetedBlocks();
  } else {
    ShowScore(play, 0);
    data->SetFixed("currentScore", "score", "0");
    // The board the undo left is the current one from now on: the next move's undo comes back
    // here, never to a board the player has already taken back.
    data->GameDoc.SerializeInto(data->currentMoveData);
  }
  hideUndo();
  data->lastMoveData.clear();
  data->StoreGame();
}

void BlockManager::OnThemeChangedEvent(bool isDarkTheme) {
  if (ThemeColors.size() < 2) return;
  blockColor = ThemeColors[isDarkTheme ? 0 : 1];
  Engine::Object* board = GetObject();
  for (std::size_t i = 0; i < board->ChildCount(); ++i) {
    Engine::Image* image = board->Child(i)->GetComponent<Engine::Image>();
    if (!image) continue;
    if (IsEmptyColor(image->GetColor()))
      image->SetColor(blockColor);
    else
      ShowInTheme(*image, isDarkTheme);
  }
}

}  // namespace Zorvik::Plenthor

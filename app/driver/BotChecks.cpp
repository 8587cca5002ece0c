/*
 * Compares what the running game shows with what it has written down. One run looks up the play
 * screen, its board, its tray and the save data, then holds board, tray and bombs against the game
 * document, the score against the caller's sum, and last looks at the log. Each check gives an
 * empty text when it holds or a sentence saying what differs, and the first such sentence is the
 * result.
 */
#include "app/driver/BotChecks.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/NumberText.h"
#include "engine/data/XmlElement.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"

using namespace Zorvik::Plenthor;

namespace Tessera {

namespace {

using Position = std::pair<std::string, std::string>;

std::string At(const Position& p) { return p.first + "," + p.second; }

// Indexes the document's blocks by row and column as text, then looks up each board cell. Both
// sides must be spelled alike: row 3 becomes "3", so a stored "03" would not be found.
std::string CheckBoard(const BlockManager& board, const Engine::XmlElement& root) {
  std::map<Position, Engine::XmlElement> cells;
  for (const Engine::XmlElement& e : root.Children("block")) cells.emplace(Position{e.Attribute("row"), e.Attribute("col")}, e);
  for (const BlockData& cell : board.BlockList) {
    const Position p{std::to_string(cell.rowId), std::to_string(cell.columnId)};
    const auto it = cells.find(p);
    if (it == cells.end()) return "the document has no block for cell " + At(p);
    const Engine::XmlElement color = it->second.Child("color");
    Engine::Color stored{0, 0, 0, 1};
    if (!Engine::NumberText::ParseFloat(color.Attribute("r"), stored.r) || !Engine::NumberText::ParseFloat(color.Attribute("g"), stored.g) ||
        !Engine::NumberText::ParseFloat(color.Attribute("b"), stored.b))
      return "the document's colour of cell " + At(p) + " does not read";
    // The document stores a colour, not a filled flag. Equal bools are the contradiction: the
    // empty colour on a filled cell (true, true) or another colour on an empty one (false, false).
    if (board.IsEmptyColor(stored) == cell.isFilled)
      return std::string("the document has cell ") + At(p) + (cell.isFilled ? " empty, the board filled" : " filled, the board empty");
  }
  return {};
}

// An empty slot counts as the empty name, and both names are stripped of the clone suffix before
// they are compared.
std::string CheckTray(const BlockTrayManager& tray, const GameDataManager& data) {
  for (int s = 1; s <= 3; ++s) {
    const std::string stored = BlockTrayManager::StripClone(data.GetFixed("suggestedObject" + std::to_string(s), "objectName"));
    const Engine::Object* piece = tray.PieceIn(s);
    const std::string held = piece ? BlockTrayManager::StripClone(piece->Name()) : std::string();
    if (stored != held)
      return "the document names \"" + stored + "\" in slot " + std::to_string(s) + ", the tray holds \"" + held + "\"";
  }
  return {};
}

std::string CheckBombs(const GamePlay& play, const Engine::XmlElement& root) {
  std::set<Position> stored, live;
  for (const Engine::XmlElement& e : root.Children("bomb")) stored.emplace(e.Attribute("row"), e.Attribute("col"));
  for (const BombModedetails& b : play.bombPlacingDetails)
    live.emplace(std::to_string(b.block.rowId), std::to_string(b.block.columnId));
  // The set folds equal positions into one: three bombs on two cells give 2 against 3.
  if (live.size() != play.bombPlacingDetails.size()) return "two live bombs share a cell";
  if (play.bombPlacingDetails.size() > static_cast<std::size_t>(MoveChecks::kMaxBombs))
    return std::to_string(play.bombPlacingDetails.size()) + " bombs on the board, more than " + std::to_string(MoveChecks::kMaxBombs);
  // A bomb that went off ends the game at once; the document goes with the game, so its bombs
  // are no longer kept in step.
  if (stored != live && !play.IsGameEnding()) {
    const auto list = [](const std::set<Position>& bombs) {
      std::string out;
      for (const Position& p : bombs) out += (out.empty() ? "" : " ") + At(p);
      return out.empty() ? std::string("none") : out;
    };
    return "the document's bombs (" + list(stored) + ") are not the board's (" + list(live) + ")";
  }
  return {};
}

}  // namespace

std::string MoveChecks::TakeErrors() {
  // Take hands over the whole batch, so lines after the first error are gone for the next call
  // too.
  for (const Engine::LogLine& line : Engine::Log::Take())
    if (line.level == Engine::LogLevel::Error) return "an error was logged: " + line.text;
  return {};
}

std::string MoveChecks::Run(int points) {
  const GamePlay* play = GamePlay::instance.Get();
  const BlockManager* board = BlockManager::instance.Get();
  const BlockTrayManager* tray = BlockTrayManager::instance.Get();
  const GameDataManager* data = GameDataManager::instance.Get();
  if (!play || !board || !tray || !data) return "the play screen is gone";
  const Engine::XmlElement root = data->GameDoc.Root();
  if (!root) return "the game document has no root";
  // The braces run all three checks before the loop starts; their order decides which failure is
  // reported when several fail.
  for (std::string why : {CheckBoard(*board, root), CheckTray(*tray, *data), CheckBombs(*play, root)})
    if (!why.empty()) return why;
  if (play->Score != points)
    return "the score is " + std::to_string(play->Score) + ", the moves earned " + std::to_string(points);
  // Last, because it empties the log: a failure above returns with the log lines still there.
  return TakeErrors();
}

}  // namespace Tessera

#pragma once
// The classic tutorial: a scripted game of two moves on the tutorial's play screen, beside the play
// controller on the same object. It deals fixed pieces, lights one line of the board and dims the
// rest (dimmed cells take no piece), points a hand from the piece to play to its target cell and
// shows the step texts. The player completes row 2, then column 2; then the tutorial closes its
// screen and opens "Classic_HelpIntro_3".
//
// While GameDataManager::isHelpRunning is 1 the controller hands it the tray refill after each
// placement (PlaceObject), every completed line (OnRowComplete / OnColumnComplete) and every drag
// move (StophandAnimation).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/presentation/BlockColorName.h"

namespace Zorvik::Plenthor {

class ClassicHelp_Gameplay : public Engine::Component {
public:
  // A board cell filled before the first move: the screen data lays out a row and a column that
  // one piece each completes.
  struct StartingCell {
    int row = 0;
    int column = 0;
    BlockColorName color = BlockColorName::RED;
  };

  // "Horizontal" in the row phase; anything else (the script writes "Verticle") is the column phase.
  std::string helpMode;
  float blockTransitionTime = 0.5f;
  Engine::Handle<Engine::Object> blockContainer;
  Engine::Handle<Engine::Object> HelpContent;
  Engine::Handle<Engine::Object> handImage;
  Engine::Vec3 targetPosition;
  Engine::Vec3 blockPosition;

  // Screen data.
  Engine::Color litColor{0.77f, 0.82f, 0.87f, 1.0f};
  Engine::Color dimmedColor{0.77f, 0.82f, 0.87f, 0.3f};
  std::vector<StartingCell> startingCells;

  void Start() override;
  void Update() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  void PlaceObject();
  void ChangeBlockColor();
  void HandAnimation();
  void RepeatHandAnimation();
  void StophandAnimation();
  void OnRowComplete();
  void OnColumnComplete();
  void ResetBlockContainer();
  void helpComplete();
  void swapObject(Engine::Object* parentBlock, Engine::Object* blockToTansit);

  // The colour an empty cell rests in while the tutorial shows its board: lit on the lit line,
  // dimmed elsewhere; `fallback` before the first line is lit.
  Engine::Color RestingColor(int row, int column, const Engine::Color& fallback) const;

  // --- state, for the driver's dump and the tests ---
  enum class Phase { FirstMove, SecondMove, Done };
  Phase CurrentPhase() const;
  // Tray slots (1..3) whose piece can be picked up.
  std::vector<int> SelectableSlots() const;
  // Board cells that take a piece, as (row, column).
  std::vector<std::pair<int, int>> LitCells() const;
  // The localization keys of the step texts on show.
  std::vector<std::string> ShownTextKeys() const;
  bool HandShown() const;

private:
  Engine::Object* HelpText(int number) const;  // "txt-help<number>"
  void ShowHelpText(int number, bool shown) const;
  Engine::Object* Slot(int index) const;       // 0..2
  void SetSlotSelectable(int index, bool selectable) const;
  Engine::Object* NewPiece(int templateIndex, int slot) const;
  void SlideIn(Engine::Object* o, float restX) const;
  void LayOutStartingBoard();
  bool OnLitLine(int row, int column) const;
  void MoveHandToTarget(double delay);

  bool boardLaidOut_ = false;
  bool trayRestKnown_ = false;
  float trayRestX_ = 0;
  // The line of the last lighting: -1 before the first, else 0 for row 2, 1 for column 2.
  int litLine_ = -1;
  // From a completed row until the column phase's deal, no slot can be picked up: a piece put
  // down then could fill a cell of column 2 and leave the second step without a move.
  bool betweenPhases_ = false;
};

}  // namespace Zorvik::Plenthor

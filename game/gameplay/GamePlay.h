#pragma once
// The play screen's controller: the current mode for the whole process, the running game's score,
// the screen's resources (sprites, sounds, colours, hexagonal lines, time bar), the clear of the
// full lines, the score's count-up and the end of a game. Everything else reaches the play screen
// through GamePlay::instance.
//
// It hears the pointer on the play screen's root and hands it to its move (BlockMove), which picks
// a tray piece up, shows where it would land, and places, discards or returns it.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/flow/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BombModedetails.h"
#include "game/board/RowColumnData.h"
#include "game/gameplay/BlockMove.h"
#include "game/gameplay/GameMode.h"

namespace Zorvik::Plenthor {

class Block;

class GamePlay : public Engine::Component,
                 public Engine::IPointerDownHandler,
                 public Engine::IBeginDragHandler,
                 public Engine::IDragHandler,
                 public Engine::IPointerUpHandler {
public:
  static inline Engine::Handle<GamePlay> instance;
  static inline GameMode GamePlayMode = GameMode::classic;

  Engine::Handle<Engine::Text> txtScore, txtBestScore, txtGameOverReason;
  Engine::Handle<Engine::Object> sampleBlock;
  Engine::Color blockColor{0.77f, 0.82f, 0.87f, 1};
  int Score = 0;
  int BestScore = 0;
  std::string SFX_BlockPlace, SFX_GameOver;
  std::vector<std::string> SFX_blast, SFX_SingleLine, SFX_DoubleLine, SFX_MultiLine;
  std::vector<BombModedetails> bombPlacingDetails;
  int TotalMoves = 0;
  std::string dynamiteImage;
  std::string blockImage;
  std::vector<std::string> blockSprite;
  std::vector<RowColumnData> column1List, column2List;
  Engine::Handle<Engine::Object> Timer;
  int TimerValue = 120;
  int TotalTimerValue = 120;
  std::vector<Engine::Color> ThemeColors;  // [0] dark, [1] light empty-cell colour
  Engine::Handle<Engine::Button> btnUndo;
  UpcomingBlockFillMode upcomingBlockFillMode = UpcomingBlockFillMode::AddNewOnAnyUse;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  void OnThemeChangedEvent(bool isDarkTheme);
  void EnableSettingsMenu();
  void DisableSettingsMenu();

  // The mode's best score through the localized "TxtBestNum".
  void ShowBestScore();

  Engine::Image* BarImage() const { return barImage_.Get(); }

  // --- the move (see BlockMove) ---
  void OnPointerDown(Engine::PointerEventData& eventData) override { move_.OnPointerDown(*this, eventData); }
  void OnBeginDrag(Engine::PointerEventData& eventData) override { move_.OnDrag(*this, eventData); }
  void OnDrag(Engine::PointerEventData& eventData) override { move_.OnDrag(*this, eventData); }
  void OnPointerUp(Engine::PointerEventData& eventData) override { move_.OnPointerUp(*this, eventData); }

  void CheckForHintBlocks(Engine::Object* cell) { move_.CheckForHintBlocks(*this, cell); }
  void ResetBlockColor() { move_.ResetBlockColor(*this); }
  // Whether the selected piece fits with its anchor on `cell`.
  bool CheckForEmptyBlocks(Engine::Object* cell) const { return move_.CheckForEmptyBlocks(cell); }
  // The same for any piece, so that a test of the tray's pieces leaves the dragged one alone.
  bool CheckForEmptyBlocks(Engine::Object* cell, const Block& piece) const {
    return BlockMove::CheckForEmptyBlocks(cell, piece);
  }
  Engine::Routine PlaceObject(Engine::Handle<Engine::Object> cell) { return move_.PlaceObject(this, cell); }
  // The undo snapshot of a settled board, taken at the end of each placement.
  void SaveBoardData();
  void OnUndoButtonPressed();

  // --- lines and score ---
  Engine::Routine CheckForRowColumn();
  Engine::Routine UpdateScore(int ScoreToUpdate);
  void CompletedOnhelp(const std::string& Completed);

  // --- the end of a game ---
  // The no-fit test after a placement: when no tray piece fits anywhere, the game ends. It tests
  // each piece on its own, so a piece the player is dragging stays selected.
  void CheckForRestObjectPlacing();
  // The ending shared by every cause: the reason announced, then the game-over screen. Only the
  // first ending of a game counts; later ones (a second cause after the same placement) are ignored.
  void EndGame(const std::string& reason);
  Engine::Routine LoadGameOver(std::string reason);
  // From the ending's start until a new game begins on this screen.
  bool IsGameEnding() const { return gameEnding_; }
  // A new game on this screen (retry, or a game given up): a later ending counts again.
  void OnNewGame() { gameEnding_ = false; }

  static void PlayClip(const std::string& clip);
  static void PlayRandomClip(const std::vector<std::string>& clips);

  static constexpr const char* kClearRoutine = "CheckForRowColumn";
  // The time bar's width at full time, in canvas units.
  static constexpr float kTimerBarWidth = 555;

  // --- state, for the driver's dump and the tests ---
  bool BlockSelected() const { return move_.BlockSelected(); }
  Engine::Object* SelectedObject() const { return move_.SelectedObject(); }
  Engine::Object* LastCheckedBlock() const { return move_.LastCheckedBlock(); }
  const std::vector<Engine::Handle<Engine::Image>>& HintColorBlocks() const { return move_.HintColorBlocks(); }
  // The cells tinted as the hint, as (row, column).
  std::vector<std::pair<int, int>> HintCells() const { return move_.HintCells(); }
  // From the drop that starts a placement to the end of its sequence (clear, refill, move count).
  bool IsPlacementRunning() const;
  bool IsClearRunning() const;

private:
  void ClearCell(int row, int column);
  void SpawnClearingBlock(const Engine::Image& cellImage);
  void RemoveBombAt(int row, int column);
  void ShowScore(int value) const;

  // Closes whatever lies over this screen (a dialog, a settings menu) so that the game-over
  // screen lies directly over the game it ends.
  void CloseScreensAbove() const;

  Engine::Handle<Engine::Image> barImage_;
  bool gameEnding_ = false;
  Engine::SubscriptionId subscription_ = 0;
  BlockMove move_;
};

}  // namespace Zorvik::Plenthor

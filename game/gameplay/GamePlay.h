#pragma once
// The play screen's controller: the current mode for the whole process, the running game's score,
// the screen's resources (sprites, sounds, colours, hexagonal lines, time bar) and the drag state.
// Everything else reaches the play screen through GamePlay::instance.
//
// It also runs the move: it hears the pointer on the play screen's root (press, drag, release),
// picks a tray piece up, shows where it would land, and places, discards or returns it; a
// placement fills the cells, clears the full lines cell by cell and counts the score up.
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

  // --- the move ---
  void OnPointerDown(Engine::PointerEventData& eventData) override;
  void OnBeginDrag(Engine::PointerEventData& eventData) override;
  void OnDrag(Engine::PointerEventData& eventData) override;
  void OnPointerUp(Engine::PointerEventData& eventData) override;

  void CheckForHintBlocks(Engine::Object* cell);
  void ResetBlockColor();
  // Whether the selected piece fits with its anchor on `cell`.
  bool CheckForEmptyBlocks(Engine::Object* cell);
  // The same for any piece, so that a test of the tray's pieces leaves the dragged one alone.
  bool CheckForEmptyBlocks(Engine::Object* cell, const Block& piece);
  Engine::Routine PlaceObject(Engine::Handle<Engine::Object> cell);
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

  // "Block_<row>_<column>": the row and the column; false when the name does not read so.
  static bool ParseCellName(const std::string& name, int& row, int& column);

  // --- state, for the driver's dump and the tests ---
  bool BlockSelected() const { return blockSelected_; }
  Engine::Object* SelectedObject() const { return SelectedObject_.Get(); }
  Engine::Object* LastCheckedBlock() const { return LastCheckedBlock_.Get(); }
  const std::vector<Engine::Handle<Engine::Image>>& HintColorBlocks() const { return hintColorBlocks_; }
  // The cells tinted as the hint, as (row, column).
  std::vector<std::pair<int, int>> HintCells() const;
  // From the drop that starts a placement to the end of its sequence (clear, refill, move count).
  bool IsPlacementRunning() const;
  bool IsClearRunning() const;

private:
  void MoveToPointer(Engine::Object* piece, Engine::Vec2 screen) const;
  void FollowPointer(const Engine::PointerEventData& eventData);
  void ReturnToTray(Engine::Object* piece) const;
  void Discard(Engine::Object* piece);
  void ClearCell(int row, int column);
  void SpawnClearingBlock(const Engine::Image& cellImage);
  void RemoveBombAt(int row, int column);
  static void PlayClip(const std::string& clip);
  static void PlayRandomClip(const std::vector<std::string>& clips);
  void ShowScore(int value) const;

  // Closes whatever lies over this screen (a dialog, a settings menu) so that the game-over
  // screen lies directly over the game it ends.
  void CloseScreensAbove() const;

  Engine::Handle<Engine::Image> barImage_;
  bool gameEnding_ = false;
  Engine::SubscriptionId subscription_ = 0;

  bool blockSelected_ = false;
  Engine::Handle<Engine::Object> SelectedObject_;
  Engine::Handle<Engine::Object> LastCheckedBlock_;
  std::vector<Engine::Handle<Engine::Image>> hintColorBlocks_;
};

}  // namespace Zorvik::Plenthor

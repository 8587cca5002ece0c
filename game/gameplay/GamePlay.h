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
#include "engine/flow/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerCancelHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BombModedetails.h"
#include "game/board/RowColumnData.h"
#include "game/gameplay/BlockMove.h"
#include "game/gameplay/GameMode.h"
#include "game/gameplay/PauseReasons.h"

namespace Zorvik::Plenthor {

class Block;
class ClassicHelp_Gameplay;

class GamePlay : public Engine::Component,
                 public Engine::IPointerDownHandler,
                 public Engine::IBeginDragHandler,
                 public Engine::IDragHandler,
                 public Engine::IPointerUpHandler,
                 public Engine::IPointerCancelHandler {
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
  Engine::Color bombDangerColor{1.0f, 0.09f, 0.27f, 1};  // the tile of a bomb with one move left
  std::string blockImage;
  std::vector<std::string> blockSprite;
  std::vector<RowColumnData> column1List, column2List;
  Engine::Handle<Engine::Object> Timer;      // the time bar: 555 units wide when the time is full
  Engine::Handle<Engine::Text> txtTimer;     // the time left, beside the bar
  int TimerValue = 120;                      // whole seconds left, rounded up: 0 only when the time is out
  int TotalTimerValue = 120;
  // The bar's colours: green while it is wider than 150 units, red from there on.
  static constexpr Engine::Color TimerGreen{60 / 255.0f, 156 / 255.0f, 15 / 255.0f, 1};
  static constexpr Engine::Color TimerRed{218 / 255.0f, 46 / 255.0f, 46 / 255.0f, 1};
  std::vector<Engine::Color> ThemeColors;  // [0] dark, [1] light empty-cell colour
  Engine::Handle<Engine::Button> btnUndo;
  UpcomingBlockFillMode upcomingBlockFillMode = UpcomingBlockFillMode::AddNewOnAnyUse;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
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
  void OnDrag(Engine::PointerEventData& eventData) override;
  void OnPointerUp(Engine::PointerEventData& eventData) override { move_.OnPointerUp(*this, eventData); }
  // A dialog, a menu, focus loss or the gate closing took the pointer: the piece goes home.
  void OnPointerCancel(Engine::PointerEventData& /*eventData*/) override { move_.EndDrag(*this); }

  void CheckForHintBlocks(Engine::Object* cell) { move_.CheckForHintBlocks(*this, cell); }
  void ResetBlockColor() { move_.ResetBlockColor(*this); }
  // Whether the selected piece fits with its anchor on `cell`.
  bool CheckForEmptyBlocks(Engine::Object* cell) const { return move_.CheckForEmptyBlocks(cell); }
  // The same for any piece, so that a test of the tray's pieces leaves the dragged one alone.
  bool CheckForEmptyBlocks(Engine::Object* cell, const Block& piece) const {
    return BlockMove::CheckForEmptyBlocks(cell, piece);
  }
  Engine::Routine PlaceObject(Engine::Handle<Engine::Object> cell) { return move_.PlaceObject(this, cell); }
  // The undo snapshot of a settled board, taken at the end of each placement; undo is available
  // from here on.
  void SaveBoardData();
  // Refused while a placement runs: undo only ever restores a settled board.
  void OnUndoButtonPressed();
  // The undo button takes presses (and looks it) or shows as unavailable.
  void SetUndoAvailable(bool available);
  bool UndoAvailable() const;
  // Runs a placement still under way and the score count-ups to their end at once (every clear
  // applied, its points added, the tray refilled, the board saved): the app is being sent away.
  void FinishMove();

  // --- lines and score ---
  Engine::Routine CheckForRowColumn();
  Engine::Routine UpdateScore(int ScoreToUpdate);
  void CompletedOnhelp(const std::string& Completed);

  // --- the classic tutorial ---
  // The tutorial on this screen while it runs (GameDataManager::isHelpRunning is 1); null on
  // every screen without one, whatever the flag says.
  ClassicHelp_Gameplay* RunningTutorial() const;
  // Whether the tutorial runs on the open play screen.
  static bool TutorialRuns();
  // The colour a board cell rests in when it is empty: the theme's, or the tutorial's lit or
  // dimmed colour while the tutorial shows its board.
  Engine::Color RestingCellColor(const Engine::Image& cell) const;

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
  // A new game on this screen (retry, restart, or a game given up): a later ending counts again,
  // and an announcement still under way stops, its card hidden, so no game-over screen follows.
  // The undo button goes too: a new game has nothing to take back until its first board save.
  void OnNewGame();

  // --- bombs (bomb mode) ---
  // The last step of a placement: every bomb counts down by one; a bomb at 0 ends the game,
  // otherwise new bombs may appear. A game that is ending counts and places nothing.
  void BombCounter();
  // On every fifth placement: one new bomb, two from the 55th, three from the 105th, never more
  // than ten live.
  void PlaceBomb();
  // A bomb's look on a cell: the bomb image, tinted white (the danger colour at one move left), and
  // a copy of the counter label showing `counter`. Used for new bombs and for bombs restored from
  // a saved game.
  void ShowBomb(Engine::Image& cell, int counter);
  // The cell at (row, column) back in the empty look, its counter label gone (it stays as filled
  // as it was).
  void ClearBombLook(int row, int column) const;

  // --- the time bar (timer mode; elsewhere these act on nothing) ---
  // Adds seconds to the time left (clamped to the full time) and counts down from there. A game
  // that is ending gets its bar redrawn but no countdown.
  void SetTimer(int timerToIncrease);
  // The countdown from a stored time (a resumed game).
  void RestartTimer(int _timerValue);
  // A full bar; its countdown starts unless the game is ending (a retry or a restart starts it).
  void resettime();
  // The bar drawn at `progress` units wide, green above 150 and red at or below.
  void BarProgress(float progress);
  void OnBarCompelete();
  // The exact time left in seconds, and whether the countdown is under way (it may be paused).
  double TimeLeft() const { return timeLeft_; }
  bool HasCountdown() const { return countdown_.IsRunning(); }
  // Counting down at this moment: under way and no pause reason holds.
  bool IsCountdownRunning() const { return countdown_.IsRunning() && !countdown_.IsPaused(); }

  // --- pausing the play ---
  // A reason begins (paused) or ends; the countdown stands still while any reason holds.
  void TogglePauseGame(PauseReason reason, bool paused);
  const PauseReasons& Pauses() const { return pauses_; }

  static void PlayClip(const std::string& clip);
  static void PlayRandomClip(const std::vector<std::string>& clips);

  // Held as a string: the name is longer than a short string, and a clear checks it every move.
  static inline const std::string kClearRoutine{"CheckForRowColumn"};
  static constexpr const char* kScoreRoutine = "UpdateScore";
  // The time bar's width at full time, in canvas units.
  static constexpr float kTimerBarWidth = 555;

  // Closes whatever lies over this screen (a dialog, a settings menu) so that the game-over
  // screen lies directly over the game it ends, and the tutorial's end leaves from its own screen.
  void CloseScreensAbove() const;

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


  void StartCountdown();
  void StopCountdown();
  void ShowTime(double secondsLeft);
  void ApplyPause();
  // The counter label of the bomb's cell shows its counter; its tile takes the danger colour at one
  // move left.
  void ShowBombCounter(const BombModedetails& bomb);
  // The counters of the bombs at their last move beat, for as long as there are such bombs.
  void PulseDangerBombs();
  Engine::Routine BeatDangerBombs();

  Engine::Handle<Engine::Image> barImage_;
  bool gameEnding_ = false;
  PauseReasons pauses_;
  Engine::TweenRef countdown_;
  double timeLeft_ = 120;
  Engine::SubscriptionId subscription_ = 0;
  BlockMove move_;
  // Kept between clears (see CheckForRowColumn).
  std::vector<std::pair<int, int>> clearCells_;
  std::vector<int> fullLines_;
};

}  // namespace Zorvik::Plenthor

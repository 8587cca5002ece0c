#include "app/driver/Bot.h"

#include <algorithm>
#include <cmath>

#include "app/driver/BotChecks.h"
#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/NumberText.h"
#include "engine/flow/Tween.h"
#include "engine/ui/Text.h"
#include "game/board/Block.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/screens/GameController.h"
#include "game/screens/GameOver.h"
#include "game/screens/InputManager.h"
#include "game/services/HouseAds.h"
#include "game/tutorial/IntroAndHelpScreen.h"

using nlohmann::json;
using namespace Zorvik::Plenthor;

namespace Tessera {

namespace {

constexpr int kMaxDropTries = 3;          // candidates tried for one move before the bot gives up
constexpr int kMaxPresses = 5;            // presses of one button before the bot gives up
constexpr int kGateFrames = 120;          // the gate closes for 0.5 s at most; twice that and more
constexpr int kReactionFrames = 30;       // for a pressed button's screen to change
constexpr int kSettleFrames = 600;        // for a screen, a tray or a game-over screen to be ready
constexpr int kPlacementFrames = 60 * 60; // a placement sequence clears 20 lines in well under this
constexpr int kNoFitFrames = 120;         // the game's own no-fit test runs at the end of a placement

const char* ModeHandler(GameMode mode) {
  switch (mode) {
    case GameMode::classic: return "OnPlayClassicButtonPressed";
    case GameMode::plus: return "OnPlayPlusButtonPressed";
    case GameMode::bomb: return "OnPlayBombPressed";
    case GameMode::hexa: return "OnPlayHexaButtonPressed";
    case GameMode::timer: return "OnPlayTimerButtonPressed";
  }
  return "OnPlayClassicButtonPressed";
}

// The button that leads from an introduction straight into its mode's game: the bot plays, it
// does not take the tutorial.
const char* IntroWayIn(const std::string& screen) {
  if (screen == "timerModeIntroScreen") return "OnTimerModeIntroScreen";
  if (screen == "PlusModeIntroScreen") return "OnPlusModeIntroScreen";
  if (screen == "BombModeIntroScreen") return "OnBombModeIntroScreen";
  if (screen == "Classic_HelpIntro_3") return "OnhelpComplete";
  return "OnClickSkip";
}

// What the game pays for the lines of one placement.
int LinePoints(int lines) { return (50 * lines + 50) * lines; }

Engine::Object* TopScreen() {
  const GameController* root = GameController::instance.Get();
  return root ? root->PeekWindow() : nullptr;
}

double Rounded(double seconds) { return std::round(seconds * 1000) / 1000; }

}  // namespace

json Bot::GameResult::ToJson() const {
  return {{"game", game},       {"mode", mode},      {"score", score},
          {"moves", moves},     {"lines", lines},    {"reason", reason},
          {"seconds", Rounded(seconds)}, {"failedDrops", failedDrops}, {"misplaced", misplaced}};
}

json Bot::Summary::ToJson() const {
  return {{"summary", true},         {"mode", mode},           {"games", games},
          {"meanScore", meanScore},  {"bestScore", bestScore}, {"totalMoves", totalMoves},
          {"seconds", Rounded(seconds)}, {"checked", checked}};
}

Bot::Bot(Driver& driver, Options options) : driver_(driver), options_(options) {}

bool Bot::Fail(const std::string& why) {
  problem_ = why;
  return false;
}

bool Bot::StepFrames(int frames) {
  if (!driver_.GetApp()) return false;
  const json answer = driver_.Run("frames " + std::to_string(frames));
  return answer.value("ok", false) && driver_.GetApp();
}

bool Bot::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    if (!StepFrames(1)) return false;
  }
  return done();
}

std::string Bot::Top() const {
  const Engine::Object* top = driver_.GetApp() ? TopScreen() : nullptr;
  return top ? top->Name() : std::string();
}

bool Bot::GateOpen() const { return !InputManager::instance || InputManager::isTouchAvailable; }

bool Bot::CloseAdCard() {
  using Zorvik::Plus::HouseAdCard;
  if (!HouseAdCard::showing.Get()) return true;
  if (!StepUntil([] { const HouseAdCard* card = HouseAdCard::showing.Get(); return !card || card->Closable(); }, kSettleFrames))
    return Fail("an ad card never let itself be closed");
  if (HouseAdCard::showing.Get()) driver_.Run("click OnCloseAdPressed");
  return StepUntil([] { return !HouseAdCard::showing.Get(); }, kReactionFrames) || Fail("the ad card did not close");
}

bool Bot::Press(const std::string& handler, const std::function<bool()>& done) {
  std::string last;
  for (int attempt = 0; attempt < kMaxPresses; ++attempt) {
    // A screen sliding out still lies over what is below it and takes the press.
    if (!StepUntil([&] { return GateOpen() && !leavingGameOver_; }, kSettleFrames))
      return Fail("the input gate stayed shut before " + handler);
    if (!CloseAdCard()) return false;  // one may have come up meanwhile
    const json answer = driver_.Run("click " + handler);
    if (answer.value("ok", false)) {
      if (StepUntil(done, kReactionFrames)) return true;
      last = "the press on " + answer.value("button", std::string()) + " hit " + answer.value("hit", std::string());
    } else {
      last = answer.value("error", std::string());
      StepFrames(6);
    }
  }
  return Fail("pressing " + handler + " did not work (" + last + ")");
}

bool Bot::Ending() const {
  const GamePlay* play = GamePlay::instance.Get();
  return (play && play->IsGameEnding()) || Top() == "GameOver";
}

bool Bot::ReadyToMove() const {
  if (Top() != "GamePlay" || !GateOpen() || leavingGameOver_ || Zorvik::Plus::HouseAdCard::showing.Get()) return false;
  const GamePlay* play = GamePlay::instance.Get();
  const BlockTrayManager* tray = BlockTrayManager::instance.Get();
  if (!play || !tray || play->IsPlacementRunning() || play->IsGameEnding()) return false;
  // A piece still sliding into its slot is moved by its slide, not by the finger.
  if (Engine::Object* container = tray->blockContainer.Get(); container && Engine::Tween::IsTweening(container)) return false;
  bool any = false;
  for (int s = 1; s <= 3; ++s)
    if (Engine::Object* piece = tray->PieceIn(s)) {
      if (Engine::Tween::IsTweening(piece)) return false;
      any = true;
    }
  return any;
}

bool Bot::EnterGame() {
  if (!driver_.GetApp()) {
    const json seeded = driver_.Run("seed " + std::to_string(options_.seed));
    const json started = driver_.Run("start");
    if (!seeded.value("ok", false) || !started.value("ok", false) || !StepFrames(1))
      return Fail("the app did not start: " + Driver::ToLine(started));
  }
  // Bounded: each pass moves one screen further in.
  for (int hop = 0; hop < 8; ++hop) {
    const std::string top = Top();
    if (top == "GamePlay") {
      if (GamePlay::GamePlayMode != options_.mode) {
        if (!GiveUp()) return false;  // another mode's game is open
        continue;
      }
      if (!StepUntil([&] { return ReadyToMove() || Ending(); }, kSettleFrames)) return Fail("the play screen never became ready");
      if (!Ending()) return true;
      // A game already ending: its game-over screen comes, and the retry follows.
      if (!StepUntil([&] { return Top() == "GameOver"; }, kSettleFrames)) return Fail("an ending game never showed its result");
      continue;
    }
    if (top == "GameOver") {
      if (!Retry()) return false;
      continue;
    }
    if (top == "MainScreen") {
      if (!Press(ModeHandler(options_.mode), [&] { return Top() != "MainScreen"; })) return false;
      continue;
    }
    const Engine::Object* screen = TopScreen();
    if (screen && screen->GetComponent<IntroAndHelpScreen>()) {
      if (!Press(IntroWayIn(top), [&] { return Top() == "GamePlay"; })) return false;
      continue;
    }
    if (top.empty()) return Fail("no screen is open");
    // A dialog over the way in: backed out of, as a player would.
    StepUntil([&] { return GateOpen(); }, kGateFrames);
    driver_.Run("key back");
  }
  return Fail("no way into a " + std::string(ModeName(options_.mode)) + " game from " + Top());
}

bool Bot::GiveUp() {
  // Back, then OK on the quit dialog: the game is over and the main screen comes back.
  for (int attempt = 0; attempt < kMaxPresses && Top() == "GamePlay"; ++attempt) {
    StepUntil([&] { return GateOpen(); }, kGateFrames);
    driver_.Run("key back");
  }
  if (Top() == "Quit-Confirm-Play") Press("OnOkButtonPressed", [&] { return Top() != "Quit-Confirm-Play"; });
  // The game may have ended on its own meanwhile.
  if (Top() == "GameOver") Home();
  return Top() == "MainScreen" || Fail("the game could not be left (" + Top() + " is open)");
}

bool Bot::Retry() {
  if (Top() != "GameOver") return Fail("there is no game-over screen to retry from");
  Engine::Handle<Engine::Object> over = TopScreen();
  if (!Press("OnRetryButtonPressed", [&] { return Top() == "GamePlay"; })) return false;
  leavingGameOver_ = over;
  if (!StepUntil([&] { return ReadyToMove(); }, kSettleFrames)) return Fail("the new game never became ready after retry");
  return true;
}

bool Bot::Home() {
  if (Top() != "GameOver") return Fail("there is no game-over screen to go home from");
  Engine::Handle<Engine::Object> over = TopScreen();
  if (!Press("OnHomeButtonPressed", [&] { return Top() == "MainScreen"; })) return false;
  leavingGameOver_ = over;
  if (!StepUntil([&] { return !leavingGameOver_; }, kSettleFrames)) return Fail("the game-over screen never went");
  return true;
}

void Bot::ReadLargestPieces() {
  // The largest shapes the tray can deal: the board's room for them is what a game lives on.
  largest_.clear();
  const BlockTrayManager* tray = BlockTrayManager::instance.Get();
  if (!tray) return;
  std::vector<int> taking(tray->ProbabilityPool);
  std::sort(taking.begin(), taking.end());
  taking.erase(std::unique(taking.begin(), taking.end()), taking.end());
  std::vector<BotBoard::Offsets> shapes;
  for (const int i : taking) {
    if (i < 0 || static_cast<std::size_t>(i) >= tray->blockList.size()) continue;
    const Engine::Object* templ = tray->blockList[static_cast<std::size_t>(i)].Get();
    const Block* block = templ ? templ->GetComponent<Block>() : nullptr;
    if (block && std::find(shapes.begin(), shapes.end(), block->ObjectDetails.objectBlocksids) == shapes.end())
      shapes.push_back(block->ObjectDetails.objectBlocksids);
  }
  std::stable_sort(shapes.begin(), shapes.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  constexpr std::size_t kLargest = 3;
  shapes.resize(std::min(shapes.size(), kLargest));
  largest_ = shapes;
}

std::vector<Bot::Candidate> Bot::Candidates() {
  std::vector<Candidate> out;
  if (!board_.Sync() && !board_.Read()) return out;
  const BlockTrayManager* tray = BlockTrayManager::instance.Get();
  if (!tray) return out;
  std::vector<BotBoard::Bomb> bombs;
  if (const GamePlay* play = GamePlay::instance.Get())
    for (const BombModedetails& bomb : play->bombPlacingDetails)
      if (const int i = board_.IndexOf(bomb.block.rowId, bomb.block.columnId); i >= 0)
        bombs.push_back({static_cast<std::size_t>(i), bomb.counter});
  std::vector<BotBoard::Offsets> tried;
  std::vector<int> cells;
  BotBoard::Cells after;
  for (int s = 1; s <= 3; ++s) {
    const Engine::Object* piece = tray->PieceIn(s);
    const Block* block = piece ? piece->GetComponent<Block>() : nullptr;
    if (!block) continue;
    const BotBoard::Offsets& offsets = block->ObjectDetails.objectBlocksids;
    // Two slots with the same shape give the same boards.
    if (std::find(tried.begin(), tried.end(), offsets) != tried.end()) continue;
    tried.push_back(offsets);
    for (std::size_t i = 0; i < board_.Size(); ++i) {
      if (!board_.Fits(board_.Filled(), i, offsets, &cells)) continue;
      after = board_.Filled();
      const int lines = board_.Place(after, cells);
      out.push_back({s, i, board_.Rate(after, lines, largest_) + board_.RateBombs(after, bombs)});
    }
  }
  // Ties keep the tray's and the board's order, so a game repeats.
  std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.value > b.value; });
  return out;
}

std::optional<Bot::Choice> Bot::NextMove() {
  const std::vector<Candidate> candidates = Candidates();
  if (candidates.empty()) return std::nullopt;
  const Candidate& best = candidates.front();
  return Choice{best.slot, board_.Row(best.anchor), board_.Column(best.anchor)};
}

bool Bot::Move(GameResult& result) {
  const std::vector<Candidate> candidates = Candidates();
  if (candidates.empty()) {
    // Nothing fits: the game's own test has found that too and ends the game.
    if (StepUntil([&] { return Ending(); }, kNoFitFrames)) return true;
    return Fail("no piece fits anywhere, but the game did not end");
  }
  int tries = 0;
  for (const Candidate& c : candidates) {
    if (tries == kMaxDropTries) break;
    if (tries > 0 && (!StepUntil([&] { return ReadyToMove(); }, kSettleFrames) || (!board_.Sync() && !board_.Read())))
      break;
    // Read again at each try: a drop that went wrong may have changed the tray or the board.
    const BlockTrayManager* tray = BlockTrayManager::instance.Get();
    const Engine::Object* piece = tray ? tray->PieceIn(c.slot) : nullptr;
    const Block* block = piece ? piece->GetComponent<Block>() : nullptr;
    if (!block) continue;
    const BotBoard::Offsets offsets = block->ObjectDetails.objectBlocksids;
    const BotBoard::Cells before = board_.Filled();
    std::vector<int> cells;
    if (!board_.Fits(before, c.anchor, offsets, &cells)) continue;
    ++tries;
    BotBoard::Cells expected = before;
    int lines = board_.Place(expected, cells);

    const json answer = driver_.Run("place " + std::to_string(c.slot) + " " + std::to_string(board_.Row(c.anchor)) + " " +
                                    std::to_string(board_.Column(c.anchor)));
    if (!answer.value("ok", false) || !answer.value("accepted", false)) {
      ++result.failedDrops;
      Engine::Log::Info("bot: a drop was not accepted: " + Driver::ToLine(answer));
      continue;
    }
    if (!StepUntil([] { const GamePlay* play = GamePlay::instance.Get(); return !play || !play->IsPlacementRunning(); },
                   kPlacementFrames))
      return Fail("a placement sequence never ended");
    if (!board_.Sync() && !board_.Read()) return Fail("the board is gone");

    if (board_.Filled() != expected) {
      // The piece landed elsewhere: find where, so that the lines are still counted right.
      ++result.misplaced;
      lines = -1;
      for (std::size_t i = 0; i < board_.Size() && lines < 0; ++i) {
        if (!board_.Fits(before, i, offsets, &cells)) continue;
        BotBoard::Cells landed = before;
        const int l = board_.Place(landed, cells);
        if (landed == board_.Filled()) lines = l;
      }
      Engine::Log::Error("bot: the board after a drop is not the one expected");
      if (lines < 0) {
        if (board_.Filled() == before) continue;  // nothing was placed after all (the trash took it)
        lines = 0;
      }
    }
    ++result.moves;
    result.cells += static_cast<int>(offsets.size());
    result.lines += lines;
    result.linePoints += LinePoints(lines);
    return true;
  }
  return Fail("no drop was accepted in " + std::to_string(tries) + " tries");
}

void Bot::ReadGameOver(GameResult& result) const {
  const Engine::Object* screen = TopScreen();
  const GameOver* over = screen ? screen->GetComponent<GameOver>() : nullptr;
  const GamePlay* play = GamePlay::instance.Get();
  result.score = play ? play->Score : 0;
  if (!over) return;
  result.ended = true;
  if (const Engine::Text* reason = over->txtGameOverReason.Get()) result.reason = reason->GetText();
  // The score as the screen shows it.
  int shown = 0;
  if (const Engine::Text* score = over->txtScore.Get(); score && Engine::NumberText::ParseInt(score->GetText(), shown)) result.score = shown;
}

Bot::GameResult Bot::PlayGame() {
  GameResult result;
  result.game = ++gamesPlayed_;
  result.mode = ModeName(options_.mode);
  problem_.clear();
  if (!EnterGame()) {
    result.reason = problem_;
    return result;
  }
  board_.Read();
  ReadLargestPieces();
  const double start = Engine::Time::time();
  auto giveUp = [&](const std::string& reason) {
    const GamePlay* play = GamePlay::instance.Get();
    result.score = play ? play->Score : 0;
    result.reason = reason;
    result.seconds = Engine::Time::time() - start;
    if (!GiveUp()) result.reason += "; then " + problem_;
    return result;
  };
  while (!Ending()) {
    if (result.moves >= options_.maxMoves || Engine::Time::time() - start >= options_.maxSeconds) return giveUp("cap");
    if (!CloseAdCard()) return giveUp(problem_);
    if (!StepUntil([&] { return ReadyToMove() || Ending(); }, kSettleFrames)) return giveUp("the play screen stopped taking moves");
    if (Ending()) break;
    if (!Move(result)) return giveUp(problem_);
    if (options_.check)
      if (const std::string why = MoveChecks::Run(10 * result.cells + result.linePoints); !why.empty())
        return giveUp("check failed after move " + std::to_string(result.moves) + ": " + why);
  }
  if (!StepUntil([&] { return Top() == "GameOver"; }, kSettleFrames)) return giveUp("the game ended but its result never showed");
  result.seconds = Engine::Time::time() - start;
  ReadGameOver(result);
  if (options_.check)
    if (const std::string why = MoveChecks::TakeErrors(); !why.empty()) {
      result.ended = false;  // a game whose end logged an error does not count as ended well
      result.reason = "check failed at the game's end: " + why;
    }
  return result;
}

Bot::Summary Bot::Run(const std::function<void(const GameResult&)>& onGame) {
  Summary summary;
  summary.mode = ModeName(options_.mode);
  long long total = 0;
  for (int i = 1; i <= options_.games; ++i) {
    const GameResult result = PlayGame();
    // A long run would otherwise keep every log line and sound of every game.
    Engine::Log::Clear();
    driver_.Device().TakeSounds();
    if (onGame) onGame(result);
    ++summary.games;
    total += result.score;
    summary.bestScore = std::max(summary.bestScore, result.score);
    summary.totalMoves += result.moves;
    summary.seconds += result.seconds;
    if (!result.ended && result.reason != "cap") {
      summary.ok = false;
      break;
    }
    if (result.ended) {
      const bool retry = i < options_.games && i % 2 == 1;
      if (!(retry ? Retry() : Home())) {
        summary.ok = false;
        break;
      }
    }
  }
  summary.meanScore = summary.games > 0 ? static_cast<double>(total) / summary.games : 0;
  summary.checked = options_.check && summary.ok;
  return summary;
}

}  // namespace Tessera

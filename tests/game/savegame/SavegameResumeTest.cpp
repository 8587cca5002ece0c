// Resume, autosave and undo in the app's main scene: a game is stored when focus is lost over it,
// flushed at once, and rebuilt at the next start; a broken stored game is discarded.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Prefs.h"
#include "engine/data/XmlDocument.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/board/ExtraManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Points.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/GameController.h"
#include "game/screens/ScreenLoader.h"
#include "tests/support/TestWorld.h"

using namespace Zorvik::Plenthor;

namespace {

const Engine::Color kPieceColor{0.9f, 0.3f, 0.1f, 1};

// Plays the part of the device across several runs of the app: `disk` keeps the stored keys while
// the app is started, killed and started again. Tests either play with OpenGame and MakeMove and
// let a loss of focus store the result, or write the two keys by hand with Store, and then look at
// what the next launch makes of them.
class SavegameResume : public Tessera::Testing::TestWorld {
protected:
  // As a new process has them (a restart within one test).
  static void ResetStatics() {
    // These are static, so destroying the app leaves them as they were. ActivingLastSession left
    // true by one resume would otherwise satisfy a later check even if nothing had been resumed.
    GamePlay::GamePlayMode = GameMode::classic;
    GameDataManager::PlayFromLastStatus = false;
    GameDataManager::ActivingLastSession = false;
    GameDataManager::isHelpRunning = 0;
  }

  // Starts the app and lets the resume check (0.2 s after start) pass.
  void Launch() {
    StartApp();
    Seconds(0.5);
  }

  static GameController& Root() {
    GameController* root = GameController::instance.Get();
    EXPECT_NE(root, nullptr);
    return *root;
  }

  // Opens the mode's play screen over the stack, as the main screen's buttons do, and runs its first frames.
  void OpenGame(GameMode mode) {
    GamePlay::GamePlayMode = mode;
    Engine::Object* screen = Root().SpawnUIScreen(mode == GameMode::hexa ? "GamePlay_hex" : "GamePlay", true);
    ASSERT_NE(screen, nullptr);
    // The hexa screen takes the classic screen's name, so that code which recognises the play
    // screen by its window name treats both alike.
    if (mode == GameMode::hexa) screen->SetName("GamePlay");
    Seconds(1.5);  // past the tray's 1 s snapshot task
  }

  // One move as a placement leaves it: a filled cell recorded in the document, the score, the board save.
  static void MakeMove(int row, int column, int score) {
    GamePlay* play = GamePlay::instance.Get();
    BlockManager* board = BlockManager::instance.Get();
    GameDataManager* data = GameDataManager::instance.Get();
    ASSERT_TRUE(play && board && data);
    ASSERT_FALSE(play->blockSprite.empty());
    BlockData* cell = board->FindBlock(row, column);
    ASSERT_NE(cell, nullptr);
    cell->block->SetColor(kPieceColor);
    cell->block->SetSprite(play->blockSprite[0]);
    cell->isFilled = true;
    // The cell is entered twice, on the board above and in the document here. A running game looks
    // at the board, while resume and undo rebuild from the document, so both must agree on
    // position, colour and sprite.
    data->createBlockElement(row, column, kPieceColor, play->blockSprite[0]);
    // The score has to be set before the save, because the saved board carries it: after moves
    // scored 60 and 130, undo brings back 60.
    play->Score = score;
    play->SaveBoardData();
  }

  // Gives three entries in slot order, with "" for an empty slot or when there is no tray, so
  // results can be compared whole, positions included.
  static std::vector<std::string> TrayNames() {
    std::vector<std::string> out;
    const BlockTrayManager* tray = BlockTrayManager::instance.Get();
    for (int s = 1; s <= 3; ++s) out.push_back(tray && tray->PieceIn(s) ? tray->PieceIn(s)->Name() : "");
    return out;
  }

  // Reads the map behind the backend instead of asking Prefs, so it shows what has reached the
  // disk, not what is merely set in memory. The two marker texts keep an absent key apart from one
  // that holds an empty string; the tests rely on that difference.
  std::string OnDisk(const std::string& key) const {
    const auto it = disk->find(key);
    if (it == disk->end()) return "<absent>";
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? *text : "<not a string>";
  }

  // A stored game that passes every check: scored, with one filled cell, naming real templates.
  static std::string StoredGame(const std::vector<std::string>& pieces, const std::string& score = "340",
                                const std::string& mode = "0") {
    // Starting from the fresh document supplies the fixed elements, so the lines below only fill
    // in attributes and append one cell at row 2, column 3. Score and mode are passed as text so
    // that callers can store values that are not numbers, such as "12x" or "classic".
    Engine::XmlDocument doc = GameDataManager::FreshDocument();
    Engine::XmlElement root = doc.Root();
    root.Child("trashNum").SetAttribute("trashNum", "5");
    root.Child("totalScore").SetAttribute("score", "1520");
    root.Child("currentScore").SetAttribute("score", score);
    root.Child("timerValue").SetAttribute("time", "120");
    root.Child("currentMode").SetAttribute("modeId", mode);
    // Slots beyond the end of `pieces` are written with an empty name: two pieces give slots 1 and
    // 2 their names and slot 3 "".
    for (int s = 1; s <= 3; ++s)
      root.Child("suggestedObject" + std::to_string(s))
          .SetAttribute("objectName", s <= static_cast<int>(pieces.size()) ? pieces[static_cast<std::size_t>(s - 1)] : "");
    Engine::XmlElement block = root.AppendChild("block");
    block.SetAttribute("row", "2");
    block.SetAttribute("col", "3");
    Engine::XmlElement color = block.AppendChild("color");
    color.SetAttribute("r", "0.9");
    color.SetAttribute("g", "0.3");
    color.SetAttribute("b", "0.1");
    block.AppendChild("sprite").SetAttribute("sn", "0");
    return doc.Serialize();
  }

  // The names of the classic screen's first templates, read from a game opened for the purpose.
  std::vector<std::string> TemplateNames() {
    Launch();
    OpenGame(GameMode::classic);
    std::vector<std::string> names;
    const BlockTrayManager* tray = BlockTrayManager::instance.Get();
    for (std::size_t i = 0; tray && i < 3 && i < tray->blockList.size(); ++i)
      names.push_back(BlockTrayManager::StripClone(tray->blockList[i].Get()->Name()));
    // Callers go on to write the disk and launch again, so this app is taken down first; only the
    // copied names outlive it.
    app->Kill();
    app.reset();
    return names;
  }

  // `doc` with `depth` nested elements opened right after `at` (an element's opening tag up to
  // its attributes' end) and closed before that element goes on.
  static std::string Nested(const std::string& doc, const std::string& at, int depth) {
    // The nested elements are balanced, so the text stays well-formed XML and only its depth or
    // size can be refused. Each level adds 7 characters, 3 to open and 4 to close: a depth of 8000
    // adds 56,000 and a depth of 20000 adds 140,000.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
      open += "<n>";
      close += "</n>";
    }
    std::string text = doc;
    const std::size_t where = text.find(at);
    EXPECT_NE(where, std::string::npos) << at;
    const std::size_t end = text.find("/>", where);
    // Turns a self-closing element into one with content. For `<trashNum trashNum="5"` the first
    // space is at index 9, so substr(1, 8) yields "trashNum" for the closing tag. `at` must
    // therefore begin with "<", have a space after the name, and belong to an element that ends in
    // "/>".
    text.replace(end, 2, ">" + open + close + "</" + at.substr(1, at.find(' ') - 1) + ">");
    return text;
  }

  // The disk as a previous run left it; the next start reads it.
  void Store(const std::string& gameData, const std::string& lastMove = "") {
    // The old backend is closed before the map is changed, so nothing it still holds can land on
    // top of the new values. A new backend is then opened on the same map. Without a second
    // argument, lastMoveData is present but empty.
    Engine::Prefs::Close();
    (*disk)["GameData"] = gameData;
    (*disk)["lastMoveData"] = lastMove;
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>(disk));
  }
};

TEST_F(SavegameResume, AStoredGameOfEachModeComesBackWithBoardScoreAndTray) {
  for (GameMode mode : {GameMode::classic, GameMode::plus, GameMode::bomb, GameMode::hexa, GameMode::timer}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Launch();
    OpenGame(mode);
    MakeMove(4, 4, 120);
    // The second save turns the first move's board into the undo snapshot, which is what the
    // lastMoveData check after the restart depends on.
    MakeMove(4, 5, 250);
    const std::vector<std::string> tray = TrayNames();
    ASSERT_EQ(tray.size(), 3u);
    // A count other than zero, so that finding 5 again after the restart shows it came from the
    // stored game.
    ExtraManager::instance.Get()->trashNum = 5;
    const int best = GamePlay::instance.Get()->BestScore;
    app->Focus(false);
    ASSERT_NE(OnDisk("GameData"), "<absent>");

    // A new process starts on some other mode.
    GamePlay::GamePlayMode = mode == GameMode::plus ? GameMode::classic : GameMode::plus;
    // The statics now name a different mode from the one played: plus for a classic game, classic
    // for a plus game. The mode found after the resume can then only come from the stored
    // document.
    Restart();
    Frames(1);
    EXPECT_EQ(GamePlay::instance.Get(), nullptr) << "resumed before the 0.2 s check";
    Seconds(0.5);
    ASSERT_NE(GamePlay::instance.Get(), nullptr);
    EXPECT_EQ(GamePlay::GamePlayMode, mode);
    EXPECT_EQ(Root().WindowNames(), std::vector<std::string>{"GamePlay"});  // it replaced the main screen
    EXPECT_TRUE(GameDataManager::ActivingLastSession);
    // The two flags part ways after a finished resume: this one is down again while
    // ActivingLastSession stays up. After a discarded game both are down.
    EXPECT_FALSE(GameDataManager::PlayFromLastStatus);

    const GamePlay* play = GamePlay::instance.Get();
    EXPECT_EQ(play->Score, 250);
    EXPECT_EQ(play->txtScore.Get()->GetText(), "250");
    EXPECT_EQ(play->BestScore, best);
    BlockManager* board = BlockManager::instance.Get();
    for (auto [r, c] : {std::pair{4, 4}, std::pair{4, 5}}) {
      const BlockData* cell = board->FindBlock(r, c);
      ASSERT_NE(cell, nullptr);
      EXPECT_TRUE(cell->isFilled);
      EXPECT_EQ(cell->block->GetSprite(), play->blockSprite[0]);
    }
    // No move touched this position. The lookup is tested first, so a board that has no such cell
    // passes as well.
    EXPECT_FALSE(board->FindBlock(0, 4) && board->FindBlock(0, 4)->isFilled);
    EXPECT_EQ(TrayNames(), tray);
    EXPECT_EQ(ExtraManager::instance.Get()->trashNum, 5);
    // Rebuilt, the stored copy stays: a kill now brings the same game back again.
    EXPECT_NE(Engine::Prefs::GetString("GameData", ""), "");
    // The move before the close can still be undone (bomb mode never offers undo).
    EXPECT_FALSE(GameDataManager::instance.Get()->lastMoveData.empty());
    EXPECT_EQ(play->btnUndo.Get()->GetObject()->ActiveSelf(), mode != GameMode::bomb);

    app->Kill();
    app.reset();
    ResetStatics();
    // Cleared once the app is gone, so that the next mode starts without a game to resume and
    // opens its own screen.
    disk->clear();
  }
}

TEST_F(SavegameResume, AModeOtherThanTheFourNamedResumesATimerGame) {
  const std::vector<std::string> names = TemplateNames();
  ASSERT_EQ(names.size(), 3u);
  // 7 is a readable number, so the document passes the checks, unlike the modes "classic" and ""
  // among the malformed cases. It then falls through to the timer mode.
  Store(StoredGame(names, "340", "7"));
  Launch();
  ASSERT_NE(GamePlay::instance.Get(), nullptr);
  EXPECT_EQ(GamePlay::GamePlayMode, GameMode::timer);
  EXPECT_EQ(GamePlay::instance.Get()->Score, 340);
  EXPECT_EQ(TrayNames(), names);
  EXPECT_TRUE(BlockManager::instance.Get()->FindBlock(2, 3)->isFilled);
}

TEST_F(SavegameResume, AFailedResumeTestDiscardsTheStoredGame) {
  const std::vector<std::string> names = TemplateNames();
  struct Case {
    const char* what;
    std::string text;
  };
  std::string noCells = StoredGame(names);
  {
    // Removes the one cell StoredGame writes. The score stays at 340, so the lack of filled cells
    // is the only ground for discarding this game.
    auto doc = Engine::XmlDocument::Parse(noCells);
    ASSERT_TRUE(doc);
    doc->Root().RemoveChild(doc->Root().Child("block"));
    noCells = doc->Serialize();
  }
  const Case cases[] = {{"score 0", StoredGame(names, "0")}, {"negative score", StoredGame(names, "-5")}, {"no cells", noCells}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The snapshot is there to show that it goes too: afterwards both keys must be gone from the
    // preferences, not just emptied.
    Store(c.text, "<resources />");
    Launch();
    EXPECT_EQ(GamePlay::instance.Get(), nullptr);
    EXPECT_FALSE(GameDataManager::ActivingLastSession);
    EXPECT_FALSE(Engine::Prefs::HasKey("GameData"));
    EXPECT_FALSE(Engine::Prefs::HasKey("lastMoveData"));
    EXPECT_TRUE(GameDataManager::instance.Get()->lastMoveData.empty());
    app->Kill();
    app.reset();
  }
}

TEST_F(SavegameResume, MalformedStoredGamesAreDiscardedWithALogLine) {
  const std::vector<std::string> names = TemplateNames();
  const std::string good = StoredGame(names);
  // Parses the good document anew for each case, so edits do not add up and each text differs from
  // a resumable game by its own edit alone. The root is passed by value but refers to the same
  // document, so what `edit` changes appears in the serialized text.
  auto edited = [&](auto edit) {
    auto doc = Engine::XmlDocument::Parse(good);
    EXPECT_TRUE(doc);
    Engine::XmlElement root = doc->Root();
    edit(root);
    return doc->Serialize();
  };
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"not xml", "GameData"},
      {"no currentMode", edited([](Engine::XmlElement r) { r.RemoveChild(r.Child("currentMode")); })},
      {"no trashNum attribute", edited([](Engine::XmlElement r) { r.Child("trashNum").RemoveAttribute("trashNum"); })},
      {"no suggestedObject2", edited([](Engine::XmlElement r) { r.RemoveChild(r.Child("suggestedObject2")); })},
      {"score not a number", StoredGame(names, "12x")},
      {"mode not a number", StoredGame(names, "340", "classic")},
      {"mode empty", StoredGame(names, "340", "")},
      {"trash not a number", edited([](Engine::XmlElement r) { r.Child("trashNum").SetAttribute("trashNum", "five"); })},
      {"cell colour not a number", edited([](Engine::XmlElement r) { r.Child("block").Child("color").SetAttribute("g", "green"); })},
      {"cell without sprite", edited([](Engine::XmlElement r) {
         Engine::XmlElement b = r.Child("block");
         b.RemoveChild(b.Child("sprite"));
       })},
      {"bomb counter not a number", edited([](Engine::XmlElement r) {
         // The bomb stands at the stored cell's own position, which is on the board, so the empty
         // counter is what makes this text unreadable.
         Engine::XmlElement bomb = r.AppendChild("bomb");
         bomb.SetAttribute("row", "2");
         bomb.SetAttribute("col", "3");
         bomb.SetAttribute("number", "");
       })},
      // Nothing but the document's own shape is read.
      {"nested deep inside a fixed element", Nested(good, "<trashNum trashNum=\"5\"", 8000)},
      {"nested deep inside a cell", Nested(good, "<sprite sn=\"0\"", 8000)},
      {"larger than a game can be", Nested(good, "<trashNum trashNum=\"5\"", 20000)},
      {"an unknown element", edited([](Engine::XmlElement r) { r.AppendChild("extra"); })},
      {"a third child in a cell", edited([](Engine::XmlElement r) { r.Child("block").AppendChild("color"); })},
      {"an element inside a bomb", edited([](Engine::XmlElement r) {
         Engine::XmlElement bomb = r.AppendChild("bomb");
         bomb.SetAttribute("row", "2");
         bomb.SetAttribute("col", "3");
         // The counter is a proper number here, unlike in the earlier bomb case, which leaves the
         // nested element as the reason for refusal.
         bomb.SetAttribute("number", "4");
         bomb.AppendChild("bomb");
       })},
      {"text between the elements", edited([](Engine::XmlElement r) { r.Child("currentMode").SetText("hello"); })},
      {"a second currentScore", edited([](Engine::XmlElement r) { r.AppendChild("currentScore").SetAttribute("score", "1"); })},
      {"a cell off the board", edited([](Engine::XmlElement r) { r.Child("block").SetAttribute("row", "10"); })},
      {"two cells at one position", edited([](Engine::XmlElement r) {
         // Repeats row 2, column 3, the position StoredGame has already given to its cell.
         Engine::XmlElement b = r.AppendChild("block");
         b.SetAttribute("row", "2");
         b.SetAttribute("col", "3");
         b.AppendChild("color");
         b.AppendChild("sprite");
       })},
      {"score beyond the range", StoredGame(names, "2147483000")},
      {"best score negative", edited([](Engine::XmlElement r) { r.Child("totalScore").SetAttribute("score", "-5"); })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The snapshot is good in every case, so its key disappearing below shows that a refused game
    // takes even a readable snapshot with it.
    Store(c.text, good);
    // Emptied before the launch, so the error found below can only come from this case and not
    // from one before it.
    Engine::Log::Clear();
    Launch();
    EXPECT_EQ(GamePlay::instance.Get(), nullptr);
    EXPECT_EQ(FindPlayScreen(), nullptr);
    // An ASSERT, because the next line dereferences the window.
    ASSERT_NE(Root().PeekWindow(), nullptr);
    EXPECT_EQ(Root().PeekWindow()->Name(), "MainScreen");
    EXPECT_FALSE(GameDataManager::ActivingLastSession);
    EXPECT_FALSE(GameDataManager::PlayFromLastStatus);
    EXPECT_FALSE(Engine::Prefs::HasKey("GameData"));
    EXPECT_FALSE(Engine::Prefs::HasKey("lastMoveData"));
    EXPECT_TRUE(Engine::Log::Contains("GameDataManager: the stored", Engine::LogLevel::Error));
    // The owner holds a fresh document again.
    EXPECT_EQ(GameDataManager::instance.Get()->GameDoc.Serialize(), GameDataManager::FreshDocument().Serialize());
    app->Kill();
    app.reset();
  }
}

TEST_F(SavegameResume, NamesNoTemplateHasLeaveSlotsEmptyAndAnEmptyTrayGetsANewHand) {
  const std::vector<std::string> names = TemplateNames();
  // One real name is enough to keep the tray as stored: slots 2 and 3 stay empty instead of being
  // dealt new pieces.
  Store(StoredGame({names[0], "NoSuchPiece", ""}));
  Launch();
  EXPECT_EQ(TrayNames(), (std::vector<std::string>{names[0], "", ""}));
  app->Kill();
  app.reset();
  ResetStatics();

  // None of the three names leads to a piece, not even the one with a clone suffix, so the tray
  // would start with nothing to play. In that case a whole new hand is dealt, and all three slots
  // must be occupied.
  Store(StoredGame({"NoSuchPiece", "", "Gone(Clone)"}));
  Launch();
  ASSERT_NE(GamePlay::instance.Get(), nullptr);
  for (const std::string& name : TrayNames()) EXPECT_NE(name, "");
}

TEST_F(SavegameResume, LosingFocusStoresOnlyOverAGameItsSettingsOrItsQuitDialog) {
  struct Case {
    const char* top;  // pushed by hand over the play screen; empty: the play screen itself
    bool stores;
  };
  // The windows pushed for these cases are bare objects with nothing but a name, so the name of
  // the top window is what decides whether the game is stored.
  const Case cases[] = {{"", true},
                        {"Settings-Screen-GamePlay", true},
                        {"Quit-Confirm-Play", true},
                        {"GameOver", false},
                        {"MainScreen", false},
                        {"Settings-Screen-Main", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    disk->clear();
    // Prefs takes ownership through the unique_ptr below; the raw pointer is kept only to read the
    // flush count and the last changes. It is valid as long as this backend is the one in use, so
    // each round makes its own.
    auto* backend = new Engine::MemoryPrefsBackend(disk);
    Engine::Prefs::Close();
    Engine::Prefs::Use(std::unique_ptr<Engine::MemoryPrefsBackend>(backend));
    Launch();
    OpenGame(GameMode::classic);
    MakeMove(4, 4, 120);
    ExtraManager::instance.Get()->trashNum = 10;
    if (*c.top) Root().PushWindow(Engine::Object::Create(c.top, Root().UICanvas.Get()));
    // Counted right before focus is lost, so writes made while launching, opening the screen or
    // moving do not enter the comparison.
    const int flushes = backend->FlushCount();
    app->Focus(false);
    if (!c.stores) {
      // MakeMove has already saved the board at this point, yet the key is absent from the disk:
      // that save alone does not write it there.
      EXPECT_EQ(OnDisk("GameData"), "<absent>");
      EXPECT_EQ(backend->FlushCount(), flushes);
    } else {
      // On the disk at once, both keys in the same write.
      EXPECT_EQ(backend->FlushCount(), flushes + 1);
      EXPECT_EQ(backend->LastChanges().upserts.count("GameData"), 1u);
      EXPECT_EQ(backend->LastChanges().upserts.count("lastMoveData"), 1u);
      auto doc = Engine::XmlDocument::Parse(OnDisk("GameData"));
      ASSERT_TRUE(doc);
      // The 10 was set on the manager directly and never entered in the document by the test, so
      // the autosave must collect the live value as it stores.
      EXPECT_EQ(doc->Root().Child("trashNum").Attribute("trashNum"), "10");
      EXPECT_EQ(doc->Root().Child("currentScore").Attribute("score"), "120");
      EXPECT_EQ(doc->Root().Child("currentMode").Attribute("modeId"), "0");
      EXPECT_EQ(doc->Root().Child("totalScore").Attribute("score"), std::to_string(GamePlay::instance.Get()->BestScore));
      EXPECT_EQ(doc->Root().Child("timerValue").Attribute("time"), std::to_string(GamePlay::instance.Get()->TimerValue));
      EXPECT_EQ(OnDisk("lastMoveData"), GameDataManager::instance.Get()->lastMoveData);
    }
    // Gaining focus stores nothing more.
    const std::string before = OnDisk("GameData");
    app->Focus(true);
    EXPECT_EQ(OnDisk("GameData"), before);
    app->Kill();
    app.reset();
    ResetStatics();
  }
}

TEST_F(SavegameResume, LosingFocusOnTheStartScreenStoresNothing) {
  Launch();
  app->Focus(false);
  EXPECT_EQ(OnDisk("GameData"), "<absent>");
  EXPECT_EQ(OnDisk("lastMoveData"), "<absent>");
}

TEST_F(SavegameResume, AKillAfterTheAutosaveResumesAndSoDoesASecondKillRightAfterTheResume) {
  Launch();
  OpenGame(GameMode::classic);
  MakeMove(0, 0, 80);
  app->Focus(false);
  MakeMove(0, 1, 160);  // after the flush: lost with the process

  Restart();
  Seconds(0.5);
  ASSERT_NE(GamePlay::instance.Get(), nullptr);
  EXPECT_EQ(GamePlay::instance.Get()->Score, 80);
  EXPECT_TRUE(BlockManager::instance.Get()->FindBlock(0, 0)->isFilled);
  EXPECT_FALSE(BlockManager::instance.Get()->FindBlock(0, 1)->isFilled);

  // Killed again before anything is played, the same game comes back, not a fresh start.
  ResetStatics();
  // Focus is not lost between the two restarts, so this start can only read what the first resume
  // left behind. Were the stored game removed on being resumed, a second kill would lose it.
  Restart();
  Seconds(0.5);
  ASSERT_NE(GamePlay::instance.Get(), nullptr);
  EXPECT_EQ(GamePlay::instance.Get()->Score, 80);
  EXPECT_TRUE(BlockManager::instance.Get()->FindBlock(0, 0)->isFilled);
  EXPECT_TRUE(GameDataManager::ActivingLastSession);
}

TEST_F(SavegameResume, UndoRestoresThePreviousBoardAndTrayAndHidesTheButton) {
  Launch();
  OpenGame(GameMode::classic);
  MakeMove(1, 1, 60);
  const std::vector<std::string> trayBefore = TrayNames();
  // The document as it stood after the first move, at score 60. The second move's save makes this
  // the undo snapshot, and after the undo it must be the current one again.
  const std::string snapshot = GameDataManager::instance.Get()->currentMoveData;
  // The second move changes the tray too.
  BlockTrayManager* tray = BlockTrayManager::instance.Get();
  // Destroyed at once, because the tray is told of the placement on the next line and should find
  // slot 1 empty by then. The second that follows gives the tray time to change, so the later
  // comparison with trayBefore has something to detect.
  Engine::Object::DestroyImmediate(tray->PieceIn(1));
  tray->OnPlacingBlock();
  Seconds(1);
  MakeMove(1, 2, 130);
  // Set after both saves, so the snapshot does not contain this count; it must survive the undo
  // and still end up in the stored document.
  ExtraManager::instance.Get()->trashNum = 5;
  GamePlay* play = GamePlay::instance.Get();
  ASSERT_TRUE(play->btnUndo.Get()->GetObject()->ActiveSelf());

  play->OnUndoButtonPressed();
  Frames(1);
  const BlockManager* board = BlockManager::instance.Get();
  EXPECT_TRUE(const_cast<BlockManager*>(board)->FindBlock(1, 1)->isFilled);
  EXPECT_FALSE(const_cast<BlockManager*>(board)->FindBlock(1, 2)->isFilled);
  EXPECT_EQ(play->Score, 60);
  EXPECT_EQ(play->txtScore.Get()->GetText(), "60");
  EXPECT_EQ(TrayNames(), trayBefore);
  EXPECT_FALSE(play->btnUndo.Get()->GetObject()->ActiveSelf());
  const GameDataManager* data = GameDataManager::instance.Get();
  EXPECT_TRUE(data->lastMoveData.empty());
  EXPECT_EQ(data->currentMoveData, snapshot);
  // The snapshot's document, stored as the autosave stores it: the live trash count, best score,
  // mode and timer written in.
  Engine::XmlDocument expected = *Engine::XmlDocument::Parse(snapshot);
  expected.Root().Child("trashNum").SetAttribute("trashNum", "5");
  expected.Root().Child("totalScore").SetAttribute("score", std::to_string(play->BestScore));
  expected.Root().Child("currentMode").SetAttribute("modeId", "0");
  expected.Root().Child("timerValue").SetAttribute("time", std::to_string(play->TimerValue));
  EXPECT_EQ(data->GameDoc.Serialize(), expected.Serialize());
  EXPECT_EQ(Engine::Prefs::GetString("GameData"), expected.Serialize());
  EXPECT_EQ(ExtraManager::instance.Get()->trashNum, 5);  // the trash is not taken back

  // Without a snapshot: an empty board, score 0, the tray as it is.
  const std::vector<std::string> trayNow = TrayNames();
  play->OnUndoButtonPressed();
  for (const BlockData& cell : BlockManager::instance.Get()->BlockList) EXPECT_FALSE(cell.isFilled);
  EXPECT_EQ(play->Score, 0);
  EXPECT_EQ(play->txtScore.Get()->GetText(), "0");
  // The score is reset in the document as well as on screen, so a later autosave cannot bring back
  // the old one.
  EXPECT_EQ(data->GetFixed("currentScore", "score"), "0");
  EXPECT_EQ(TrayNames(), trayNow);
}

TEST_F(SavegameResume, AnUnreadableSnapshotIsDroppedAndTheBoardStays) {
  Launch();
  OpenGame(GameMode::classic);
  MakeMove(3, 3, 90);
  const std::vector<std::string> tray = TrayNames();
  GameDataManager* data = GameDataManager::instance.Get();
  // Taken before the undo as the yardstick: an undo that fails may clear the snapshot and hide the
  // button, but must leave document, board, score and tray alone.
  const std::string doc = data->GameDoc.Serialize();
  // The text breaks off inside the trashNum tag, so it cannot be parsed at all.
  data->lastMoveData = "<resources><trashNum trashNum=\"0\"";
  Engine::Log::Clear();
  GamePlay::instance.Get()->OnUndoButtonPressed();
  EXPECT_TRUE(Engine::Log::Contains("undo snapshot cannot be read", Engine::LogLevel::Error));
  EXPECT_TRUE(data->lastMoveData.empty());
  EXPECT_FALSE(GamePlay::instance.Get()->btnUndo.Get()->GetObject()->ActiveSelf());
  EXPECT_TRUE(BlockManager::instance.Get()->FindBlock(3, 3)->isFilled);
  EXPECT_EQ(GamePlay::instance.Get()->Score, 90);
  EXPECT_EQ(data->GameDoc.Serialize(), doc);
  EXPECT_EQ(TrayNames(), tray);
}

TEST_F(SavegameResume, WhatTheDocumentsShapeDoesNotHoldIsNeverWrittenBack) {
  const std::vector<std::string> names = TemplateNames();
  std::string text = StoredGame(names);
  text.insert(text.find("<trashNum"), "<!-- a note -->\n");
  // `<block ` is 7 characters long, so the insertion lands just before `row` and gives `<block
  // extra="1" row="2"`. The text is still valid XML, with one attribute the game does not know.
  text.insert(text.find("<block row=\"2\"") + 7, "extra=\"1\" ");
  // The same text serves as game and as snapshot, so both ways of reading it are covered.
  Store(text, text);
  Launch();
  ASSERT_NE(GamePlay::instance.Get(), nullptr);
  EXPECT_TRUE(BlockManager::instance.Get()->FindBlock(2, 3)->isFilled);
  const GameDataManager* data = GameDataManager::instance.Get();
  // A note or unknown attribute is tolerated on reading but must not survive in any of these three
  // copies, since the autosave writes from what is held here.
  for (const std::string& held : {data->GameDoc.Serialize(), data->currentMoveData, data->lastMoveData}) {
    EXPECT_EQ(held.find("a note"), std::string::npos);
    EXPECT_EQ(held.find("extra"), std::string::npos);
  }
  app->Focus(false);
  EXPECT_EQ(OnDisk("GameData").find("a note"), std::string::npos);
  EXPECT_EQ(OnDisk("lastMoveData").find("extra"), std::string::npos);
  // Guards against passing by losing the cell: the block must still be written, with row and col
  // as its only attributes.
  EXPECT_NE(OnDisk("GameData").find("<block row=\"2\" col=\"3\">"), std::string::npos);
}

TEST_F(SavegameResume, AStoredSnapshotThatFailsTheChecksIsDroppedAndTheUndoHidden) {
  const std::vector<std::string> names = TemplateNames();
  const std::string good = StoredGame(names);
  struct Case {
    const char* what;
    std::string snapshot;
  };
  // The texts fail at different stages: some cannot be parsed, others parse but have the wrong
  // root, no elements or a bad value. One billion would fit a 32-bit int and is still refused, so
  // the score's range is narrower than its type.
  const Case cases[] = {
      {"wrong root", "<game><trashNum trashNum=\"0\" /></game>"},
      {"no elements", "<resources />"},
      {"score not a number", StoredGame(names, "lots")},
      {"score beyond the range", StoredGame(names, "1000000000")},
      {"nested deep", Nested(good, "<sprite sn=\"0\"", 8000)},
      {"not xml", "<resources"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case ended in a successful resume, which leaves ActivingLastSession true;
    // without the reset, the check below could pass on that leftover.
    ResetStatics();
    Store(good, c.snapshot);
    Engine::Log::Clear();
    Launch();
    // The game itself comes back; only the snapshot is gone.
    ASSERT_NE(GamePlay::instance.Get(), nullptr);
    EXPECT_TRUE(GameDataManager::ActivingLastSession);
    EXPECT_TRUE(GameDataManager::instance.Get()->lastMoveData.empty());
    EXPECT_FALSE(GamePlay::instance.Get()->btnUndo.Get()->GetObject()->ActiveSelf());
    EXPECT_TRUE(Engine::Log::Contains("GameDataManager: the stored undo snapshot", Engine::LogLevel::Error));
    app->Focus(false);
    // The key remains, holding an empty string. A dropped snapshot differs in this from a
    // discarded game, where both keys are deleted.
    EXPECT_EQ(OnDisk("lastMoveData"), "");
    app->Kill();
    app.reset();
  }

  // A good snapshot (a fresh board leaves the autosave's values empty) is kept and undone to.
  ResetStatics();
  std::string fresh = GameDataManager::FreshDocument().Serialize();
  // Undoing to this document gives score 0, with which a stored game would not be resumed. A
  // snapshot is held to a looser rule, because undoing the first move has to lead back to an empty
  // board.
  Store(good, fresh);
  Launch();
  GamePlay* play = GamePlay::instance.Get();
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(play->btnUndo.Get()->GetObject()->ActiveSelf());
  play->OnUndoButtonPressed();
  Frames(1);
  EXPECT_EQ(play->Score, 0);
  // The fresh snapshot names no piece: the tray gets a new hand rather than none.
  for (const std::string& name : TrayNames()) EXPECT_NE(name, "");
}

TEST_F(SavegameResume, AScoreAtTheTopOfTheRangeStopsThereAndStillResumes) {
  // The plain sum would be 110 above the limit and is cut back to it. In the next line the points
  // are the largest 32-bit int, so the limit has to hold even where adding in that type would
  // overflow.
  EXPECT_EQ(AddPoints(kMaxScore - 10, 120), kMaxScore);
  EXPECT_EQ(AddPoints(kMaxScore, 2147483647), kMaxScore);
  EXPECT_EQ(AddPoints(40, 60), 100);

  const std::vector<std::string> names = TemplateNames();
  Store(StoredGame(names, std::to_string(kMaxScore - 30)));
  Launch();
  GamePlay* play = GamePlay::instance.Get();
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->Score, kMaxScore - 30);
  // Starting 30 below the limit, 300 points would overshoot by 270. The score is raised by a
  // routine, so time must pass before the result is read.
  play->StartRoutine(play->UpdateScore(300));  // a two-line clear
  Seconds(1);
  EXPECT_EQ(play->Score, kMaxScore);
  EXPECT_EQ(play->txtScore.Get()->GetText(), std::to_string(kMaxScore));
  // Saves a move with the capped score, so the autosave that follows has the limit itself to
  // store.
  MakeMove(4, 4, play->Score);
  app->Focus(false);
  app->Kill();
  app.reset();

  // What was stored at the top of the range reads back.
  ResetStatics();
  // The limit itself belongs to the valid range: a game stored at exactly kMaxScore resumes, while
  // the malformed cases show larger scores being refused.
  Launch();
  ASSERT_NE(GamePlay::instance.Get(), nullptr);
  EXPECT_EQ(GamePlay::instance.Get()->Score, kMaxScore);
}

}  // namespace

#include "game/savegame/GameDataManager.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <set>
#include <utility>

#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/NumberText.h"
#include "engine/data/Prefs.h"
#include "game/board/ExtraManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Points.h"
#include "game/screens/DateTimeManager.h"
#include "game/screens/GameController.h"
#include "game/screens/SettingsContent.h"

namespace Zorvik::Plenthor {

namespace {
struct Fixed {
  const char* element;
  const char* attribute;
  const char* fresh;
};
constexpr Fixed kFixed[] = {
    {"trashNum", "trashNum", "0"},         {"totalScore", "score", ""},
    {"currentScore", "score", "0"},        {"timerValue", "time", ""},
    {"currentMode", "modeId", ""},         {"suggestedObject1", "objectName", ""},
    {"suggestedObject2", "objectName", ""}, {"suggestedObject3", "objectName", ""},
};

// The first child of the root named `name` whose row and col read exactly as given. Walks the
// nodes in place: this runs for every cell a placement or a clear writes.
Engine::XmlElement FindAt(const Engine::XmlDocument& doc, const char* name, int row, int col) {
  char r[16], c[16];
  std::snprintf(r, sizeof r, "%d", row);
  std::snprintf(c, sizeof c, "%d", col);
  for (pugi::xml_node n = doc.Root().Node().child(name); n; n = n.next_sibling(name))
    if (std::strcmp(n.attribute("row").value(), r) == 0 && std::strcmp(n.attribute("col").value(), c) == 0)
      return Engine::XmlElement(n);
  return {};
}

constexpr const char* kGameDataKey = "GameData";
constexpr const char* kLastMoveKey = "lastMoveData";
constexpr double kResumeCheckDelay = 0.2;
constexpr const char* kReviewedKey = "HasReviewedApp";

// The screens over which losing focus stores the game: the game, its settings menu, its quit dialog.
bool IsGameScreen(const std::string& name) {
  return name == "GamePlay" || name == "GamePlay_hex" || name == "Settings-Screen-GamePlay" || name == "Quit-Confirm-Play";
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Empty when `e` has attribute `a` holding an integer; else why not.
std::string NeedInt(const Engine::XmlElement& e, const char* a, const std::string& what) {
  if (!e.HasAttribute(a)) return what + " has no " + a;
  int v = 0;
  if (!Engine::NumberText::ParseInt(e.Attribute(a), v)) return what + " " + a + " " + Quoted(e.Attribute(a)) + " is not a number";
  return {};
}

// An integer attribute within [lo, hi]; empty when it is, else why not.
std::string NeedIntIn(const Engine::XmlElement& e, const char* a, const std::string& what, long long lo, long long hi) {
  if (std::string why = NeedInt(e, a, what); !why.empty()) return why;
  int v = 0;
  Engine::NumberText::ParseInt(e.Attribute(a), v);
  if (v < lo || v > hi)
    return what + " " + a + " " + std::to_string(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi);
  return {};
}

constexpr int kBoardSide = 10;                        // the largest board; the hexagonal one fits in it
constexpr int kMaxCells = kBoardSide * kBoardSide;    // one block and at most one bomb per position

bool IsFixed(const char* name) {
  for (const auto& f : kFixed)
    if (std::strcmp(f.element, name) == 0) return true;
  return false;
}

bool IsBlankText(const char* s) {
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
  return true;
}

// Why `node` (an element of the document's shape) may not hold what it holds: element children
// other than those `allowed` (each at most once), or text. Comments and instructions are passed over.
std::string CheckChildren(pugi::xml_node node, std::initializer_list<const char*> allowed) {
  std::vector<const char*> seen;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    switch (c.type()) {
      case pugi::node_element: {
        bool ok = false;
        for (const char* a : allowed) ok = ok || std::strcmp(a, c.name()) == 0;
        if (!ok) return std::string("has <") + c.name() + "> inside <" + node.name() + ">";
        for (const char* s : seen)
          if (std::strcmp(s, c.name()) == 0) return std::string("has two <") + c.name() + "> in one <" + node.name() + ">";
        seen.push_back(c.name());
        break;
      }
      case pugi::node_pcdata:
      case pugi::node_cdata:
        if (!IsBlankText(c.value())) return std::string("has text inside <") + node.name() + ">";
        break;
      default:
        break;
    }
  }
  return {};
}

// Copies the attributes named from one element to another, in that order, if present.
void CopyAttributes(const Engine::XmlElement& from, Engine::XmlElement to, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (from.HasAttribute(n)) to.SetAttribute(n, from.Attribute(n));
}

std::string NeedFloat(const Engine::XmlElement& e, const char* a, const std::string& what) {
  if (!e.HasAttribute(a)) return what + " has no " + a;
  float v = 0;
  if (!Engine::NumberText::ParseFloat(e.Attribute(a), v)) return what + " " + a + " " + Quoted(e.Attribute(a)) + " is not a number";
  return {};
}
}  // namespace

void GameDataManager::Awake() {
  if (GameDataManager* live = instance.Get(); live && live != this) {
    Engine::Object::Destroy(GetObject());
    return;
  }
  instance = this;
  isHelpRunning = 0;  // no tutorial runs when the app starts
}

void GameDataManager::OnEnable() { GameDoc = FreshDocument(); }

void GameDataManager::Start() {
  if (instance.Get() != this) return;  // a second owner on its way out resumes nothing
  Invoke("CheckForLastStatus", kResumeCheckDelay, [this] {
    CheckForLastStatus();
    ShowInitialContent();
  });
}

std::optional<Engine::XmlDocument> GameDataManager::ReadDocument(const std::string& text, std::string& why) {
  why.clear();
  // Refused before parsing: the indented text of a deeply nested document grows with the square
  // of its depth, and the autosave would write it back.
  if (text.size() > kMaxDocumentBytes) {
    why = "is " + std::to_string(text.size()) + " bytes, more than a game can be";
    return std::nullopt;
  }
  std::string error;
  std::optional<Engine::XmlDocument> parsed = Engine::XmlDocument::Parse(text, &error);
  if (!parsed) {
    why = "cannot be read (" + error + ")";
    return std::nullopt;
  }
  const pugi::xml_node in = parsed->Root().Node();
  if (std::strcmp(in.name(), "resources") != 0) {
    why = "has no resources root";
    return std::nullopt;
  }
  // The shape, walked level by level (never deeper than a game document goes).
  std::vector<const char*> allowed;
  for (const auto& f : kFixed) allowed.push_back(f.element);
  int blocks = 0, bombs = 0;
  std::vector<const char*> fixedSeen;
  for (pugi::xml_node c = in.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
      if (!IsBlankText(c.value())) why = "has text inside <resources>";
    } else if (c.type() != pugi::node_element) {
      continue;
    } else if (std::strcmp(c.name(), "block") == 0) {
      if (++blocks > kMaxCells) why = "has more than " + std::to_string(kMaxCells) + " cells";
      if (why.empty()) why = CheckChildren(c, {"color", "sprite"});
      for (pugi::xml_node g = c.first_child(); why.empty() && g; g = g.next_sibling())
        if (g.type() == pugi::node_element) why = CheckChildren(g, {});
    } else if (std::strcmp(c.name(), "bomb") == 0) {
      if (++bombs > kMaxCells) why = "has more than " + std::to_string(kMaxCells) + " bombs";
      if (why.empty()) why = CheckChildren(c, {});
    } else if (IsFixed(c.name())) {
      for (const char* s : fixedSeen)
        if (std::strcmp(s, c.name()) == 0) why = std::string("has two <") + c.name() + ">";
      fixedSeen.push_back(c.name());
      if (why.empty()) why = CheckChildren(c, {});
    } else {
      why = std::string("has an unknown element <") + c.name() + ">";
    }
    if (!why.empty()) return std::nullopt;
  }

  // What was read, and nothing else: the fixed elements in their order, then the cells and bombs
  // in the order they stand.
  Engine::XmlDocument out = FreshDocument();
  Engine::XmlElement root = out.Root();
  const Engine::XmlElement source = parsed->Root();
  for (const auto& f : kFixed) {
    const Engine::XmlElement from = source.Child(f.element);
    Engine::XmlElement to = root.Child(f.element);
    if (!from) {
      root.RemoveChild(to);  // missing: the value checks refuse it
    } else if (from.HasAttribute(f.attribute)) {
      to.SetAttribute(f.attribute, from.Attribute(f.attribute));
    } else {
      to.RemoveAttribute(f.attribute);
    }
  }
  for (const Engine::XmlElement& e : source.Children()) {
    if (e.Name() == "block") {
      Engine::XmlElement block = root.AppendChild("block");
      CopyAttributes(e, block, {"row", "col"});
      if (const Engine::XmlElement color = e.Child("color")) CopyAttributes(color, block.AppendChild("color"), {"r", "g", "b"});
      if (const Engine::XmlElement sprite = e.Child("sprite")) CopyAttributes(sprite, block.AppendChild("sprite"), {"sn"});
    } else if (e.Name() == "bomb") {
      CopyAttributes(e, root.AppendChild("bomb"), {"row", "col", "number"});
    }
  }
  return out;
}

std::optional<Engine::XmlDocument> GameDataManager::ReadSnapshot(const std::string& text, std::string& why) {
  std::optional<Engine::XmlDocument> doc = ReadDocument(text, why);
  if (!doc) return std::nullopt;
  why = CheckStoredGame(*doc, true);
  if (!why.empty()) return std::nullopt;
  return doc;
}

std::string GameDataManager::CheckStoredGame(const Engine::XmlDocument& doc, bool snapshot) {
  const Engine::XmlElement root = doc.Root();
  if (!root || root.Name() != "resources") return "has no resources root";
  for (const auto& f : kFixed) {
    const Engine::XmlElement e = root.Child(f.element);
    if (!e) return std::string("has no ") + f.element;
    if (!e.HasAttribute(f.attribute)) return std::string(f.element) + " has no " + f.attribute;
  }
  // Every number an autosave writes must read back as one. A snapshot is taken between
  // autosaves: what only an autosave writes may still be empty there, as in a fresh document.
  for (const auto& f : kFixed) {
    if (std::strncmp(f.element, "suggestedObject", 15) == 0) continue;
    const Engine::XmlElement e = root.Child(f.element);
    const bool writtenByAutosave = std::strcmp(f.element, "totalScore") == 0 || std::strcmp(f.element, "timerValue") == 0 ||
                                   std::strcmp(f.element, "currentMode") == 0;
    if (snapshot && writtenByAutosave && e.Attribute(f.attribute).empty()) continue;
    if (std::string why = NeedInt(e, f.attribute, f.element); !why.empty()) return why;
  }
  for (const char* scored : {"totalScore", "currentScore"}) {
    const Engine::XmlElement e = root.Child(scored);
    if (snapshot && e.Attribute("score").empty()) continue;
    if (std::string why = NeedIntIn(e, "score", scored, 0, kMaxScore); !why.empty()) return why;
  }
  std::set<std::pair<std::string, std::string>> cells, bombs;
  for (const Engine::XmlElement& b : root.Children("block")) {
    for (const char* a : {"row", "col"})
      if (std::string why = NeedIntIn(b, a, "a block", 0, kBoardSide - 1); !why.empty()) return why;
    const std::string at = "the block at " + b.Attribute("row") + "," + b.Attribute("col");
    if (!cells.emplace(b.Attribute("row"), b.Attribute("col")).second) return "has a second block at " + b.Attribute("row") + "," + b.Attribute("col");
    const Engine::XmlElement color = b.Child("color"), sprite = b.Child("sprite");
    if (!color) return at + " has no color";
    if (!sprite) return at + " has no sprite";
    for (const char* a : {"r", "g", "b"})
      if (std::string why = NeedFloat(color, a, at + " color"); !why.empty()) return why;
    if (std::string why = NeedInt(sprite, "sn", at + " sprite"); !why.empty()) return why;
  }
  for (const Engine::XmlElement& b : root.Children("bomb")) {
    for (const char* a : {"row", "col"})
      if (std::string why = NeedIntIn(b, a, "a bomb", 0, kBoardSide - 1); !why.empty()) return why;
    if (std::string why = NeedInt(b, "number", "a bomb"); !why.empty()) return why;
    if (!bombs.emplace(b.Attribute("row"), b.Attribute("col")).second) return "has a second bomb at " + b.Attribute("row") + "," + b.Attribute("col");
  }
  return {};
}

void GameDataManager::CheckForLastStatus() {
  const std::string stored = Engine::Prefs::GetString(kGameDataKey, "");
  if (stored.empty()) return;
  if (!ReadStoredGame(stored)) return;  // discarded

  GameController* root = GameController::instance.Get();
  if (!root) {
    Engine::Log::Error("GameDataManager: no application root to open the resumed game on; the stored game stays");
    GameDoc = FreshDocument();
    return;
  }
  OpenResumedGame(*root);
}

bool GameDataManager::ReadStoredGame(const std::string& stored) {
  std::string why;
  std::optional<Engine::XmlDocument> read = ReadDocument(stored, why);
  if (!read) {
    DiscardStoredGame(why);
    return false;
  }
  GameDoc = std::move(*read);

  // The resume test: only a game that has scored and has cells comes back; the others go quietly.
  const std::string scoreText = GetFixed("currentScore", "score");
  int score = 0;
  if (!Engine::NumberText::ParseInt(scoreText, score)) {
    Engine::Log::Error("GameDataManager: the stored score " + Quoted(scoreText) + " is not a number; the game is discarded");
    score = 0;
  }
  const bool hasCells = GameDoc.Root() && GameDoc.Root().Child("block");
  if (score <= 0 || !hasCells) {
    DiscardStoredGame({});
    return false;
  }
  // Hand-edited or older text: a broken board is never resumed.
  if (why = CheckStoredGame(GameDoc); !why.empty()) {
    DiscardStoredGame(why);
    return false;
  }
  return true;
}

void GameDataManager::DiscardStoredGame(const std::string& why) {
  if (!why.empty()) Engine::Log::Error("GameDataManager: the stored game " + why + "; discarded");
  ResetGameData();
  ActivingLastSession = false;
}

void GameDataManager::OpenResumedGame(GameController& root) {
  PlayFromLastStatus = true;
  // The main menu goes before the play screen replaces the screen on top: were the menu open,
  // the replacement would take the menu for the main screen.
  SettingsContent::HideMenu(&SettingsContent::settings_main);
  int modeId = 0;
  Engine::NumberText::ParseInt(GetFixed("currentMode", "modeId"), modeId);
  GamePlay::GamePlayMode = modeId >= 0 && modeId <= 3 ? static_cast<GameMode>(modeId) : GameMode::timer;

  if (!root.SpawnPlayScreen()) {
    // Nothing to rebuild the game on: it stays stored for the next start.
    Engine::Log::Error("GameDataManager: the play screen could not be opened; nothing resumed");
    PlayFromLastStatus = false;
    GameDoc = FreshDocument();
    return;
  }

  // The tray restores the pieces the document names; a name no template has is logged and leaves
  // its slot empty, and a tray left with no piece at all deals a new hand so the game can go on.
  // The undo snapshot passes the same checks; one that fails is dropped, and with it the undo.
  lastMoveData.clear();
  if (const std::string snapshot = Engine::Prefs::GetString(kLastMoveKey, ""); !snapshot.empty()) {
    std::string why;
    if (const std::optional<Engine::XmlDocument> checked = ReadSnapshot(snapshot, why))
      lastMoveData = checked->Serialize();
    else
      Engine::Log::Error("GameDataManager: the stored undo snapshot " + why + "; dropped");
  }
  GameDoc.SerializeInto(currentMoveData);
  ActivingLastSession = true;
  int trash = 0;
  Engine::NumberText::ParseInt(GetFixed("trashNum", "trashNum"), trash);
  // A count written by something else than two discards is kept within the meter's range.
  const int clamped = ExtraManager::ClampCount(trash);
  if (clamped != trash) {
    Engine::Log::Info("GameDataManager: the stored trash count " + std::to_string(trash) + " is taken as " + std::to_string(clamped));
    SetFixed("trashNum", "trashNum", std::to_string(clamped));
  }
  if (ExtraManager* extra = ExtraManager::instance.Get()) extra->trashNum = clamped;
}

void GameDataManager::ShowInitialContent() {
  if (ActivingLastSession) return;
  if (Engine::Prefs::GetInt(kReviewedKey, 0) != 0) return;
  const DateTimeManager* dates = DateTimeManager::instance.Get();
  if (!dates || dates->lastOpenedDays <= 0) return;
  if (GameController* root = GameController::instance.Get()) root->SpawnUIScreen("ReviewScreen", true);
}

void GameDataManager::ResetGameData() {
  GameDoc = FreshDocument();
  Engine::Prefs::DeleteKey(kGameDataKey);
  Engine::Prefs::DeleteKey(kLastMoveKey);
  lastMoveData.clear();
  currentMoveData.clear();
}

void GameDataManager::OnApplicationFocus(bool Focus) {
  if (Focus || instance.Get() != this) return;
  // Sent away mid-move, the move is finished first: the stored game is never half a move.
  if (GamePlay* play = GamePlay::instance.Get()) play->FinishMove();
  StoreGame();
}

void GameDataManager::OnApplicationPause(bool paused) {
  if (paused) OnApplicationFocus(false);
}

void GameDataManager::StoreGame(const std::string* serialized) {
  if (instance.Get() != this) return;
  const GameController* root = GameController::instance.Get();
  if (!root || !GamePlay::instance.Get()) return;
  const Engine::Object* top = root->PeekWindow();
  if (!top || !IsGameScreen(top->Name())) return;
  if (!GameDoc.Root()) return;

  const GamePlay* play = GamePlay::instance.Get();
  if (play->IsGameEnding()) {
    // The game is over but its screen has not opened yet: a stored copy would resume a board on
    // which nothing fits, so an earlier copy is dropped instead.
    Engine::Prefs::DeleteKey(kGameDataKey);
    Engine::Prefs::DeleteKey(kLastMoveKey);
    return;
  }
  const ExtraManager* extra = ExtraManager::instance.Get();
  bool changed = SetFixed("trashNum", "trashNum", std::to_string(extra ? extra->trashNum : 0));
  changed = SetFixed("totalScore", "score", std::to_string(play->BestScore)) || changed;
  changed = SetFixed("currentMode", "modeId", std::to_string(static_cast<int>(GamePlay::GamePlayMode))) || changed;
  changed = SetFixed("timerValue", "time", std::to_string(play->TimerValue)) || changed;
  // The move's own text is the stored game unless the values above changed the document; else it
  // is written again, into storage kept from the last time.
  if (!serialized || changed) {
    GameDoc.SerializeInto(storedText_);
    serialized = &storedText_;
  }
  Engine::Prefs::SetString(kGameDataKey, *serialized);
  Engine::Prefs::SetString(kLastMoveKey, lastMoveData);
}

Engine::XmlDocument GameDataManager::FreshDocument() {
  auto doc = Engine::XmlDocument::CreateWithDeclaration("1.0", "UTF-16", "no");
  auto root = doc.AppendRoot("resources");
  for (const auto& f : kFixed) root.AppendChild(f.element).SetAttribute(f.attribute, f.fresh);
  return doc;
}

int GameDataManager::SpriteNumber(const std::vector<std::string>& table, const std::string& sprite) {
  int number = kNoSpriteNumber;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] == sprite) number = static_cast<int>(i);
  return number;
}

Engine::XmlElement GameDataManager::createBlockElement(int rowId, int columnId, const Engine::Color& blockColor,
                                                       const std::string& blockImage) {
  Engine::XmlElement root = GameDoc.Root();
  if (!root) return {};
  const GamePlay* play = GamePlay::instance.Get();
  static const std::vector<std::string> kNoTable;
  const std::string sn = std::to_string(SpriteNumber(play ? play->blockSprite : kNoTable, blockImage));
  Engine::XmlElement block = FindAt(GameDoc, "block", rowId, columnId);
  Engine::XmlElement color, sprite;
  if (block) {
    color = block.Child("color");
    sprite = block.Child("sprite");
  } else {
    block = root.AppendChild("block");
    block.SetAttribute("row", std::to_string(rowId));
    block.SetAttribute("col", std::to_string(columnId));
  }
  if (!color) color = block.AppendChild("color");
  if (!sprite) sprite = block.AppendChild("sprite");
  color.SetAttribute("r", Engine::NumberText::FormatGeneral(blockColor.r, 7));
  color.SetAttribute("g", Engine::NumberText::FormatGeneral(blockColor.g, 7));
  color.SetAttribute("b", Engine::NumberText::FormatGeneral(blockColor.b, 7));
  sprite.SetAttribute("sn", sn);
  return block;
}

Engine::XmlElement GameDataManager::createBombElement(int rowId, int columnId, int bomb) {
  Engine::XmlElement root = GameDoc.Root();
  if (!root) return {};
  Engine::XmlElement e = FindAt(GameDoc, "bomb", rowId, columnId);
  if (!e) {
    e = root.AppendChild("bomb");
    e.SetAttribute("row", std::to_string(rowId));
    e.SetAttribute("col", std::to_string(columnId));
  }
  e.SetAttribute("number", std::to_string(bomb));
  return e;
}

void GameDataManager::removeBombNode(int rowId, int columnId) {
  Engine::XmlElement root = GameDoc.Root();
  if (!root) return;
  while (Engine::XmlElement e = FindAt(GameDoc, "bomb", rowId, columnId)) root.RemoveChild(e);
}

bool GameDataManager::SetFixed(const std::string& element, const std::string& attribute, const std::string& value) {
  Engine::XmlElement root = GameDoc.Root();
  if (!root) return false;
  Engine::XmlElement e = root.Child(element);
  if (!e) e = root.AppendChild(element);
  else if (e.HasAttribute(attribute) && e.Attribute(attribute) == value) return false;
  e.SetAttribute(attribute, value);
  return true;
}

std::string GameDataManager::GetFixed(const std::string& element, const std::string& attribute) const {
  Engine::XmlElement root = GameDoc.Root();
  if (!root) return {};
  Engine::XmlElement e = root.Child(element);
  return e ? e.Attribute(attribute) : std::string();
}

}  // namespace Zorvik::Plenthor

#include "game/savegame/GameDataManager.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/NumberText.h"
#include "engine/data/Prefs.h"
#include "game/board/ExtraManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/screens/GameController.h"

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
}

void GameDataManager::OnEnable() { GameDoc = FreshDocument(); }

void GameDataManager::Start() {
  if (instance.Get() != this) return;  // a second owner on its way out resumes nothing
  Invoke("CheckForLastStatus", kResumeCheckDelay, [this] { CheckForLastStatus(); });
}

std::string GameDataManager::CheckStoredGame(const Engine::XmlDocument& doc) {
  const Engine::XmlElement root = doc.Root();
  if (!root || root.Name() != "resources") return "has no resources root";
  for (const auto& f : kFixed) {
    const Engine::XmlElement e = root.Child(f.element);
    if (!e) return std::string("has no ") + f.element;
    if (!e.HasAttribute(f.attribute)) return std::string(f.element) + " has no " + f.attribute;
  }
  // Every number an autosave writes must read back as one.
  for (const auto& f : kFixed) {
    if (std::strncmp(f.element, "suggestedObject", 15) == 0) continue;
    if (std::string why = NeedInt(root.Child(f.element), f.attribute, f.element); !why.empty()) return why;
  }
  int trash = 0;
  Engine::NumberText::ParseInt(root.Child("trashNum").Attribute("trashNum"), trash);
  if (trash != 0 && trash != 5 && trash != 10) return "trashNum " + std::to_string(trash) + " is not 0, 5 or 10";
  for (const Engine::XmlElement& b : root.Children("block")) {
    for (const char* a : {"row", "col"})
      if (std::string why = NeedInt(b, a, "a block"); !why.empty()) return why;
    const std::string at = "the block at " + b.Attribute("row") + "," + b.Attribute("col");
    const Engine::XmlElement color = b.Child("color"), sprite = b.Child("sprite");
    if (!color) return at + " has no color";
    if (!sprite) return at + " has no sprite";
    for (const char* a : {"r", "g", "b"})
      if (std::string why = NeedFloat(color, a, at + " color"); !why.empty()) return why;
    if (std::string why = NeedInt(sprite, "sn", at + " sprite"); !why.empty()) return why;
  }
  for (const Engine::XmlElement& b : root.Children("bomb"))
    for (const char* a : {"row", "col", "number"})
      if (std::string why = NeedInt(b, a, "a bomb"); !why.empty()) return why;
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
  std::string error;
  std::optional<Engine::XmlDocument> parsed = Engine::XmlDocument::Parse(stored, &error);
  if (!parsed) {
    DiscardStoredGame("cannot be read (" + error + ")");
    return false;
  }
  GameDoc = std::move(*parsed);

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
  if (const std::string why = CheckStoredGame(GameDoc); !why.empty()) {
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

  // The tray restores the pieces the document names; a name no template has leaves its slot
  // empty, and a tray left with no piece at all deals a new hand so the game can go on (the
  // stored hand alone would leave nothing to play).
  lastMoveData = Engine::Prefs::GetString(kLastMoveKey, "");
  currentMoveData = GameDoc.Serialize();
  ActivingLastSession = true;
  int trash = 0;
  Engine::NumberText::ParseInt(GetFixed("trashNum", "trashNum"), trash);
  if (ExtraManager* extra = ExtraManager::instance.Get()) extra->trashNum = trash;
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
    if (!Engine::Prefs::Flush()) Engine::Log::Error("GameDataManager: the store could not be written");
    return;
  }
  const ExtraManager* extra = ExtraManager::instance.Get();
  SetFixed("trashNum", "trashNum", std::to_string(extra ? extra->trashNum : 0));
  SetFixed("totalScore", "score", std::to_string(play->BestScore));
  SetFixed("currentMode", "modeId", std::to_string(static_cast<int>(GamePlay::GamePlayMode)));
  SetFixed("timerValue", "time", std::to_string(play->TimerValue));
  Engine::Prefs::SetString(kGameDataKey, GameDoc.Serialize());
  Engine::Prefs::SetString(kLastMoveKey, lastMoveData);
  // The process may be killed at any moment once it is in the background.
  if (!Engine::Prefs::Flush()) Engine::Log::Error("GameDataManager: the store could not be written; the game is not saved");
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

void GameDataManager::SetFixed(const std::string& element, const std::string& attribute, const std::string& value) {
  Engine::XmlElement root = GameDoc.Root();
  if (!root) return;
  Engine::XmlElement e = root.Child(element);
  if (!e) e = root.AppendChild(element);
  e.SetAttribute(attribute, value);
}

std::string GameDataManager::GetFixed(const std::string& element, const std::string& attribute) const {
  Engine::XmlElement root = GameDoc.Root();
  if (!root) return {};
  Engine::XmlElement e = root.Child(element);
  return e ? e.Attribute(attribute) : std::string();
}

}  // namespace Zorvik::Plenthor

#pragma once
// The saved-game owner: the one game document of the run, edited in place by the board, the tray
// and the placements, and the two undo snapshots (serialised documents).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/XmlDocument.h"
#include "engine/data/XmlElement.h"

namespace Zorvik::Plenthor {

class GameController;

class GameDataManager : public Engine::Component {
public:
  static inline Engine::Handle<GameDataManager> instance;
  static inline int isHelpRunning = 0;            // 1 while the classic tutorial runs
  static inline bool PlayFromLastStatus = false;  // a stored game is being resumed
  static inline bool ActivingLastSession = false; // this run resumed a stored game

  Engine::XmlDocument GameDoc;
  std::string currentMoveData;
  std::string lastMoveData;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  // Losing focus (or being paused) with a game, its settings menu or its quit dialog on top: a
  // placement under way is finished at once, then the game is stored (the app flushes the store).
  void OnApplicationFocus(bool Focus) override;
  void OnApplicationPause(bool paused) override;

  // The game as it stands into the store ("GameData" and "lastMoveData"), as the autosave writes
  // it; after every settled move too (a placement's end, a discard, an undo), so a kill at any
  // moment loses at most the move in progress. Only while a game (or its settings menu or quit
  // dialog) is on top; a game that has ended is dropped from the store instead.
  // `serialized`, when given, is the document's text as it stands (the move's undo snapshot, just
  // written): stored as it is unless the fixed values written here change the document.
  void StoreGame(const std::string* serialized = nullptr);

  // Resumes the stored game, or discards it when it has not scored, has no cells or is malformed.
  void CheckForLastStatus();
  // Right after the resume check: a run that resumed nothing asks for a rating, once a day has
  // passed since the previous start, until the player agreed to rate.
  void ShowInitialContent();
  // A fresh document; the stored game and both snapshots gone.
  void ResetGameData();

  // The largest serialised game: a full 10 x 10 board with a bomb on every cell fits many times.
  static constexpr std::size_t kMaxDocumentBytes = 64 * 1024;

  // Reads a stored game or a snapshot as far as the game document's shape goes: the root, its
  // fixed elements, `block` with `color` and `sprite`, `bomb`. Text larger than a game can be, any
  // other element, anything nested deeper, or text between the elements is refused (nullopt, with
  // `why`). The document returned is rebuilt from what was read, so whatever else the text
  // carried (comments, unknown attributes, whitespace) is never written back.
  static std::optional<Engine::XmlDocument> ReadDocument(const std::string& text, std::string& why);

  // Why a read document cannot be resumed, or empty when it can. Every number must read (a
  // snapshot may leave the values only an autosave writes empty, as a fresh document has them),
  // scores lie within 0 and kMaxScore, cells and bombs lie on a board, once per position.
  static std::string CheckStoredGame(const Engine::XmlDocument& doc, bool snapshot = false);

  // A snapshot as the undo adopts it: read, checked, rebuilt; nullopt with `why` otherwise.
  static std::optional<Engine::XmlDocument> ReadSnapshot(const std::string& text, std::string& why);

  // Declaration 1.0 / UTF-16 / standalone "no"; root `resources` with the eight fixed elements.
  static Engine::XmlDocument FreshDocument();

  // The `block` element of the cell, written with that colour and sprite (in place if it exists).
  Engine::XmlElement createBlockElement(int rowId, int columnId, const Engine::Color& blockColor,
                                        const std::string& blockImage);
  Engine::XmlElement createBombElement(int rowId, int columnId, int bomb);
  void removeBombNode(int rowId, int columnId);

  // Sets the attribute of a fixed element of the document (`score` of `currentScore`, ...); false
  // when it had that value already (the document is unchanged).
  bool SetFixed(const std::string& element, const std::string& attribute, const std::string& value);
  std::string GetFixed(const std::string& element, const std::string& attribute) const;

  // The sprite number stored for a sprite the table does not hold (an empty cell's); a restored
  // cell with it keeps the sprite it has.
  static constexpr int kNoSpriteNumber = 99;
  // The index of the last entry of `table` named `sprite`, or kNoSpriteNumber when there is none.
  static int SpriteNumber(const std::vector<std::string>& table, const std::string& sprite);

private:
  // Parses the stored text into GameDoc and applies the resume test and the checks; false when the
  // game was discarded.
  bool ReadStoredGame(const std::string& stored);
  // The one way a stored game goes: logged with `why` (none for a game that fails the resume
  // test), the document fresh, the store's copies gone.
  void DiscardStoredGame(const std::string& why);
  // Opens the stored mode's play screen over the document.
  void OpenResumedGame(GameController& root);

  std::string storedText_;  // the stored game's text, kept so that writing it again reuses the storage
};

}  // namespace Zorvik::Plenthor

// A stored game and its undo snapshot through the resume, as the next start finds them on disk:
// the input is the stored game, then (after the first NUL byte, if any) the snapshot. The app
// starts over them, plays on, undoes, autosaves and starts again over what it wrote.
//
// Promises: nothing crashes; what is written back is never larger than a game can be; a game
// the autosave stored is resumed by the next start, not discarded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/driver/Driver.h"
#include "engine/data/Prefs.h"
#include "fuzz/FuzzCheck.h"
#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"

using Zorvik::Plenthor::GameDataManager;
using Zorvik::Plenthor::GamePlay;

namespace {

void Run(Tessera::Driver& d, const std::string& cmd) { d.Run(cmd); }

bool StoredSizesHold() {
  return Engine::Prefs::GetString("GameData", "").size() <= GameDataManager::kMaxDocumentBytes &&
         Engine::Prefs::GetString("lastMoveData", "").size() <= GameDataManager::kMaxDocumentBytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Tessera::Fuzz::Quiet();
  const std::string input = Tessera::Fuzz::Text(data, size);
  const std::size_t split = input.find('\0');
  const std::string game = input.substr(0, split);
  const std::string snapshot = split == std::string::npos ? std::string() : input.substr(split + 1);

  Tessera::Driver d(Tessera::Driver::Options{});
  Run(d, "seed 1");
  Run(d, "pref-clear");  // opens the in-memory store
  Engine::Prefs::SetString("GameData", game);
  Engine::Prefs::SetString("lastMoveData", snapshot);
  Engine::Prefs::Flush();

  // The resume, a moment of play, the autosave.
  Run(d, "start");
  Run(d, "wait 0.5");
  Run(d, "focus 0");
  Tessera::Fuzz::Check(StoredSizesHold(), "the autosave writes back no more than a game can be");
  const bool stored = !Engine::Prefs::GetString("GameData", "").empty();
  Run(d, "kill");

  // The next start over what was written: a stored game comes back.
  Run(d, "start");
  Run(d, "wait 0.5");
  if (stored) Tessera::Fuzz::Check(GamePlay::instance.Get() != nullptr, "a game the autosave stored is resumed");
  if (GamePlay* play = GamePlay::instance.Get()) {
    play->OnUndoButtonPressed();
    Run(d, "wait 0.3");
    Run(d, "focus 0");
    Tessera::Fuzz::Check(StoredSizesHold(), "the autosave after an undo writes back no more than a game can be");
  }
  Run(d, "kill");
  return 0;
}

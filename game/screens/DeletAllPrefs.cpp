/*
 * Empties the store at Start and flushes at once, so the deletion does not wait for a later flush.
 */
#include "game/screens/DeletAllPrefs.h"

#ifndef NDEBUG
#include "engine/core/Log.h"
#include "engine/data/Prefs.h"

namespace Zorvik::Plenthor {

void DeletAllPrefs::Start() {
  Engine::Log::Info("DeletAllPrefs: every stored key deleted (a development build)");
  Engine::Prefs::DeleteAll();
  Engine::Prefs::Flush();
}

}  // namespace Zorvik::Plenthor
#endif

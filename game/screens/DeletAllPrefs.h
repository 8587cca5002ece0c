#pragma once
// A development aid: a scene that carries it starts from an empty store. It exists in development
// (debug) builds only, so that nothing a player runs can wipe the store.
#ifndef NDEBUG
#include "engine/core/Component.h"

namespace Zorvik::Plenthor {

class DeletAllPrefs : public Engine::Component {
public:
  void Start() override;
};

}  // namespace Zorvik::Plenthor
#endif

#pragma once
// The clearing block: each time it is shown it shrinks to nothing in half a second and goes back
// to its pool.
#include "engine/core/Component.h"

namespace Zorvik::Plenthor {

class DestroyBlock : public Engine::Component {
public:
  static constexpr double kShrinkSeconds = 0.5;

  void OnEnable() override;
  void DestroyObject();
};

}  // namespace Zorvik::Plenthor

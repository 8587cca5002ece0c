#pragma once
// On every burst: once all of its emitters have stopped, the burst goes back to its pool.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class ParticleSystem;
}

namespace Zorvik::Plenthor {

class ParticleAutoDestruction : public Engine::Component {
public:
  ParticleAutoDestruction() = default;
  // A copy collects its own emitters when it wakes; the original's are not its own.
  ParticleAutoDestruction(const ParticleAutoDestruction& other) : Engine::Component(other) {}

  void Awake() override;
  void Update() override;

private:
  std::vector<Engine::Handle<Engine::ParticleSystem>> particleSystems_;
};

}  // namespace Zorvik::Plenthor

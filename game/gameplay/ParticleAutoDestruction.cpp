/*
 * Awake gathers the burst's emitters, and each Update polls them until none is running, then hands
 * the whole object to the pool.
 */
#include "game/gameplay/ParticleAutoDestruction.h"

#include "engine/core/Object.h"
#include "engine/media/ParticleSystem.h"
#include "game/gameplay/Recover.h"

namespace Zorvik::Plenthor {

void ParticleAutoDestruction::Awake() {
  particleSystems_.clear();
  for (Engine::ParticleSystem* system : GetObject()->GetComponentsInChildren<Engine::ParticleSystem>(true))
    particleSystems_.emplace_back(system);
}

void ParticleAutoDestruction::Update() {
  // A null handle counts as stopped, so a burst without emitters is parked on its first Update.
  for (const auto& h : particleSystems_)
    if (const Engine::ParticleSystem* system = h.Get(); system && !system->IsStopped()) return;
  if (Recover* pools = Recover::Instance.Get())
    pools->SetParticleInPool(GetObject());
  else
    GetObject()->SetActive(false);
}

}  // namespace Zorvik::Plenthor

#pragma once
// The play screen's object pools: idle particle bursts, idle tray pieces and idle clearing blocks.
// Pooled objects are parked inactive under the pool's parent; nothing here is ever destroyed.
#include <string>

#include "engine/core/Component.h"

namespace Zorvik::Plenthor {

class Recover : public Engine::Component {
public:
  static inline Engine::Handle<Recover> Instance;

  Engine::Handle<Engine::Object> ParticlePool, BlocksPool, BlocksAnimePool;

  void Awake() override { Instance = this; }  // every new pool set takes over
  void RemapReferences(const Engine::CloneMap& map) override;

  void SetParticleInPool(Engine::Object* obj) { Park(obj, ParticlePool.Get()); }
  void SetPieceInPool(Engine::Object* obj) { Park(obj, BlocksPool.Get()); }
  void SetBlocksAnimePool(Engine::Object* obj) { Park(obj, BlocksAnimePool.Get()); }

  // Takes the first parked child with that name out of the pool (it stays where it is, inactive), or null.
  static Engine::Object* Take(Engine::Object* pool, const std::string& name);

  // Pooled objects by name, for the driver's dump.
  static std::size_t Count(Engine::Object* pool, const std::string& name);

private:
  static void Park(Engine::Object* obj, Engine::Object* pool);
};

}  // namespace Zorvik::Plenthor

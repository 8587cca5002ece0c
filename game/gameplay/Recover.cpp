/*
 * Parks idle objects under a pool's parent, reset and inactive, and finds them again by name among
 * its children.
 */
#include "game/gameplay/Recover.h"

#include "engine/core/Object.h"

namespace Zorvik::Plenthor {

void Recover::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(ParticlePool);
  map.Remap(BlocksPool);
  map.Remap(BlocksAnimePool);
}

void Recover::Park(Engine::Object* obj, Engine::Object* pool) {
  if (!obj) return;
  obj->SetActive(false);
  obj->SetWorldPosition({0, 0, 0});
  obj->SetLocalRotation(0);
  // Without a pool the object stays inactive under its present parent.
  if (pool) obj->SetParent(pool, true);
}

// Nothing marks the child as taken: until the caller moves it to another parent, a second call
// with the same name returns the same object.
Engine::Object* Recover::Take(Engine::Object* pool, const std::string& name) {
  if (!pool) return nullptr;
  for (std::size_t i = 0; i < pool->ChildCount(); ++i)
    if (Engine::Object* c = pool->Child(i); c->Name() == name && !c->IsDestroying()) return c;
  return nullptr;
}

std::size_t Recover::Count(Engine::Object* pool, const std::string& name) {
  std::size_t n = 0;
  if (pool)
    for (std::size_t i = 0; i < pool->ChildCount(); ++i) {
      const Engine::Object* c = pool->Child(i);
      n += c->Name() == name && !c->IsDestroying() ? 1 : 0;
    }
  return n;
}

}  // namespace Zorvik::Plenthor

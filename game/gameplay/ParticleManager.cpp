#include "game/gameplay/ParticleManager.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/data/Resources.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/board/ExtraManager.h"
#include "game/gameplay/Recover.h"
#include "game/presentation/GameBlockColors.h"
#include "game/presentation/ThemeManager.h"

namespace Zorvik::Plenthor {

namespace {

// A burst is known in its pool by its template's name: the last part of the resource path,
// written into `out`'s storage.
void TemplateName(const std::string& path, std::string& out) {
  const std::size_t slash = path.rfind('/');
  out.assign(path, slash == std::string::npos ? 0 : slash + 1);
}

}  // namespace

void ParticleManager::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(particlePlayZone);
  map.Remap(NewPS_);
}

void ParticleManager::NewAnime(Engine::Object* obj) {
  const Engine::Image* image = obj ? obj->GetComponent<Engine::Image>() : nullptr;
  const GameBlockColors* colors = GameBlockColors::instance.Get();
  const ThemeManager* theme = ThemeManager::instance();
  const bool dark = theme ? theme->isDarkTheme : true;

  const std::string* path = nullptr;
  if (image && colors)
    for (const colorData& entry : dark ? colors->DarkThemeBlockColorData : colors->LightThemeBlockColorData)
      if (entry.Sprite == image->GetSprite()) path = &entry.Particle;  // the last match wins
  if (!path || path->empty()) {
    isTrash = 0;
    return;
  }

  std::string& name = templateName_;
  TemplateName(*path, name);
  const Recover* pools = Recover::Instance.Get();
  Engine::Object* zone = particlePlayZone.Get();
  Engine::Object* burst = Recover::Take(pools ? pools->ParticlePool.Get() : nullptr, name);
  if (!burst) burst = Engine::Resources::Instantiate(*path, zone);  // logs a path it does not know
  if (!burst) {
    isTrash = 0;
    return;
  }
  // A new copy wakes at once and would spray where it was made: it waits, like a pooled one,
  // until it is in place.
  burst->SetActive(false);
  burst->SetName(name);
  if (zone) burst->SetParent(zone, true);

  const ExtraManager* trash = ExtraManager::instance.Get();
  const Engine::Slider* meter = trash ? trash->trash.Get() : nullptr;
  if (isTrash != 0 && meter)
    burst->SetWorldPosition(meter->GetObject()->WorldPosition());
  else
    burst->SetWorldPosition(obj->WorldPosition());

  burst->SetActive(true);
  // Waking plays a burst that plays on awake; playing it again would spray it twice.
  burst->ForEachComponentInChildren<Engine::ParticleSystem>([](Engine::ParticleSystem* system) {
    if (!system->IsEmitting()) system->Play();
  });
  NewPS_ = burst;
  isTrash = 0;
}

}  // namespace Zorvik::Plenthor

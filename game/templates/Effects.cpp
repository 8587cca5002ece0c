#include "game/templates/Effects.h"

#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/data/Resources.h"
#include "engine/media/ParticleSystem.h"
#include "game/gameplay/ParticleAutoDestruction.h"

namespace Zorvik::Plenthor::Templates {

using namespace Content;

void ConfigureBurst(Engine::ParticleSystem& system, Engine::Color color) {
  // One burst at once and nothing after it: the system stops by itself once the slowest
  // particle has faded, 0.6 s after it started, so its pool can take it back.
  system.looping = false;
  system.duration = 0.5f;
  system.startDelay = 0;
  system.burstCount = 16;
  system.rateOverTime = 0;
  system.maxParticles = 32;
  system.startLifetimeMin = 0.35f;
  system.startLifetimeMax = 0.6f;
  // Sizes and speeds are in the play layer's own units (reference pixels), so the burst is simulated
  // in its object's space: a cell is about 100 units and the squares fly one to two cells out.
  system.startSpeedMin = 180;
  system.startSpeedMax = 420;
  system.startSizeMin = 10;
  system.startSizeMax = 18;
  system.startColor = color;
  system.gravity = 400;  // a little fall, so the spray reads as debris
  system.shapeAngle = 360;
  system.fadeOut = true;
  system.shrink = true;
  system.playOnAwake = true;
  system.simulationSpace = Engine::ParticleSystem::SimulationSpace::Local;
}

void RegisterEffectTemplates(const Palette& palette) {
  std::map<std::string, Engine::Color> bursts;  // path -> colour of the first entry naming it
  for (const auto* list : {&palette.dark, &palette.light})
    for (const colorData& d : *list)
      if (!d.Particle.empty()) bursts.emplace(d.Particle, d.color);
  for (const auto& [path, color] : bursts) {
    const Engine::Color c = color;
    Engine::Resources::Register(path, [c](Engine::Object& root) {
      ConfigureBurst(*root.AddComponent<Engine::ParticleSystem>(), c);
      root.AddComponent<ParticleAutoDestruction>();  // back to the pool once it has played out
    });
  }
}

void RegisterEffectTemplates() { RegisterEffectTemplates(GamePalette()); }

}  // namespace Zorvik::Plenthor::Templates

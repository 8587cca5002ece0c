#pragma once
// The clearing bursts: one template per burst path of the palette ("Effects/Burst_RED_dark", ...),
// a short, non-looping spray of small squares in the cell's colour.
#include "engine/core/Math.h"
#include "game/content/Palette.h"

namespace Engine {
class ParticleSystem;
}

namespace Zorvik::Plenthor::Templates {

// Registers with Engine::Resources a burst template for every Particle path of the palette, in the
// colour of the entry that names it. Safe to call again.
void RegisterEffectTemplates(const Content::Palette& palette);
// The same for the game's palette.
void RegisterEffectTemplates();

// The settings of one burst in `color`.
void ConfigureBurst(Engine::ParticleSystem& system, Engine::Color color);

}  // namespace Zorvik::Plenthor::Templates

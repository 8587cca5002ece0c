#pragma once
// The language chooser under the canvas: a dimmed layer with a card listing every language the
// table offers, each entry written in its own language, and a close button.
#include "engine/core/Object.h"

namespace Zorvik::Plenthor::Templates {

void BuildLanguageChooser(Engine::Object* canvas);

}  // namespace Zorvik::Plenthor::Templates

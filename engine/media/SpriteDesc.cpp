/*
 * Converts sprite markings to and from the words used in data files. Parsing compares the text
 * with the words the naming switch returns, so both directions share one spelling.
 */
#include "engine/media/SpriteDesc.h"

namespace Engine {
namespace {
// A new marking needs an entry here as well as in the switch; without it the name can be written
// but not parsed back.
constexpr SpriteMarking kMarkings[] = {SpriteMarking::None,     SpriteMarking::Dot,      SpriteMarking::HBar,
                                       SpriteMarking::Ring,     SpriteMarking::DiagonalStripe,
                                       SpriteMarking::Triangle, SpriteMarking::Cross};
}  // namespace

const char* SpriteMarkingName(SpriteMarking marking) {
  switch (marking) {
    case SpriteMarking::None: return "none";
    case SpriteMarking::Dot: return "dot";
    case SpriteMarking::HBar: return "hbar";
    case SpriteMarking::Ring: return "ring";
    case SpriteMarking::DiagonalStripe: return "stripe";
    case SpriteMarking::Triangle: return "triangle";
    case SpriteMarking::Cross: return "cross";
  }
  return "none";
}

bool ParseSpriteMarking(const std::string& text, SpriteMarking& out) {
  for (SpriteMarking m : kMarkings)
    if (text == SpriteMarkingName(m)) {
      out = m;
      return true;
    }
  return false;
}

}  // namespace Engine

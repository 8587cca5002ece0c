/*
 * Stores a clip's name and length, turning non-finite or negative seconds into 0.
 */
#include "engine/media/AudioClip.h"

#include <cmath>
#include <utility>

namespace Engine {

AudioClip::AudioClip(std::string clipName, float seconds)
    : name(std::move(clipName)), length(std::isfinite(seconds) && seconds > 0 ? seconds : 0) {}

}  // namespace Engine

#pragma once
// A sound by name. The desktop platform synthesises the sound itself; the engine only needs the
// name (what the device is asked to play) and the length (how long a source counts as playing).
#include <string>

namespace Engine {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds

  AudioClip() = default;
  // A length that is negative or not a number is taken as 0 (unknown).
  AudioClip(std::string clipName, float seconds);
};

}  // namespace Engine

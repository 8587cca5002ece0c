#pragma once
// A hash of everything the renderer draws from a scene: the tree's activity and transforms, and
// the images, texts, particles and cameras on it. A puzzle game sits still most of the time; when
// the hash has not changed since the last frame drawn, the frame loop skips drawing and
// presenting a picture that would be the same, which is most of an idle frame's cost.
#include <cstdint>

namespace Engine {
class Scene;
}

namespace Engine::Sdl {

class FrameSignature {
public:
  static std::uint64_t Of(const Scene& scene);
};

}  // namespace Engine::Sdl

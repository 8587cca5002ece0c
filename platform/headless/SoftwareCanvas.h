#pragma once
// Pictures without GL: a camera's view of the draw list painted into a render target, every
// rectangle and sprite as a flat quad of its colour (a sprite in its fill colour), texts left out.
// Rough, but the size, the layout and the colours are the game's: the headless platform serves
// the render requests of a run without GL with it (share pictures, captures).
namespace Engine {
class Camera;
class DrawList;
struct RenderTarget;
}  // namespace Engine

namespace Platform::Headless {

class SoftwareCanvas {
public:
  // Fills target.pixels (width × height × 3, rows bottom first); clears them for a target of no size.
  static void Paint(const Engine::DrawList& list, const Engine::Camera& camera, Engine::RenderTarget& target);
  // Serves the list's pending render requests.
  static void ServeRenderRequests(const Engine::DrawList& list);
};

}  // namespace Platform::Headless

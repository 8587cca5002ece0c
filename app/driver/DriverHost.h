#pragma once
// What runs the driver's frames and takes its pictures. Headless (the default), the driver steps
// the app itself and draws pictures through a PictureRenderer when one is given; the window
// program runs the same commands through its own frame loop, drawing every frame.
#include <string>

#include "engine/media/Picture.h"

namespace Engine {
class DrawList;
}

namespace Tessera {

class App;

// Draws the engine's draw lists into pictures: a renderer on an offscreen GL context.
class PictureRenderer {
public:
  virtual ~PictureRenderer() = default;
  // Starts it at its first use. False with the reason (there is no GL here, or no font), which
  // it gives again on later calls.
  virtual bool Start(std::string* error) = 0;
  virtual bool Started() const = 0;
  // The list drawn at width × height pixels (its render requests served too).
  virtual bool Draw(const Engine::DrawList& list, int width, int height, Engine::Picture& out, std::string* error) = 0;
  virtual void ServeRenderRequests(const Engine::DrawList& list) = 0;
};

class DriverHost {
public:
  virtual ~DriverHost() = default;
  // One frame of exactly 1/60 s.
  virtual void Frame(App& app) = 0;
  // The picture of the current frame, at the screen's size. False with the reason.
  virtual bool Shot(App& app, Engine::Picture& out, std::string* error) = 0;
};

}  // namespace Tessera

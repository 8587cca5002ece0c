/*
 * Queues press and release together; the engine's input spreads them over frames.
 */
#include "platform/web/WebInput.h"

#include "engine/core/Input.h"

namespace Platform::Web {

void WebInput::Back() {
  Engine::Input::QueueKeyDown(Engine::Key::Back);
  Engine::Input::QueueKeyUp(Engine::Key::Back);
}

}  // namespace Platform::Web

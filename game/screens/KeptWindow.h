#pragma once
// The windows kept for the whole run (the link window, the language chooser): their object stays
// where it is, shown and on the window stack while open, hidden and off the stack once closed.
// `owner` is the object the stack knows the window by, `window` the part that is shown.
#include "engine/core/Object.h"

namespace Zorvik::Plenthor::KeptWindow {

bool IsOpen(const Engine::Object* window);
// Shows the window and puts it on the window stack; false (nothing done) without a window.
bool Open(Engine::Object* owner, Engine::Object* window);
// Hides the window and takes it off the window stack (the back action, a close from below).
void Close(Engine::Object* owner, Engine::Object* window);
// The window's close button: past the input gate and the click, the back action while the window
// is on top, so that the stack's own way out runs; else it is closed here.
void OnCloseButton(Engine::Object* owner, Engine::Object* window);

}  // namespace Zorvik::Plenthor::KeptWindow

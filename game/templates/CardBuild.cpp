/*
 * Builds the shell shared by dialogs: a clear, stretched dimmer first, then the themed panel, both
 * handed to one WindowTransition on the root; callers fill the returned panel with their content.
 */
#include "game/templates/CardBuild.h"

#include "game/screens/WindowTransition.h"

namespace Zorvik::Plenthor::Templates {

Engine::Object* AddDialogCard(Engine::Object& root, Engine::Vec2 position, Engine::Vec2 size, const Palette& palette) {
  auto* transition = root.AddComponent<WindowTransition>();
  transition->BackLay = AddImage(Stretched("BackLay", &root), "", kDimmer, true);
  Engine::Object* panel = Rect("panel", &root, kCentre, position, size);
  FollowTheme(AddImage(panel, "panel", palette.board.dark, true), palette.board);
  transition->WindowContent = panel;
  return panel;
}

}  // namespace Zorvik::Plenthor::Templates

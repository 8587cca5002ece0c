#include "game/screens/MenuPanelFit.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "game/services/HouseAds.h"

namespace Zorvik::Plus {

float MenuPanelFit::FitFor(float top, float height, float canvasHeight, float reserved) {
  if (reserved <= 0 || height <= 0) return 1;
  const float room = canvasHeight - reserved - kMargin - top;
  // A canvas too short for any room would make the panel vanish; it keeps a readable size instead
  // (the banner shows only on screens tall enough for far more than that).
  return std::clamp(room / height, 0.5f, 1.0f);
}

void MenuPanelFit::SetOpenness(float openness) {
  openness_ = openness;
  Apply();
}

// After every Update: the banner and the canvas may have changed this frame (a loaded banner, a
// turned or resized window).
void MenuPanelFit::LateUpdate() { Apply(); }

void MenuPanelFit::Apply() {
  Engine::Object* panel = GetObject();
  // The panel's parents are stretched over the canvas: its parent is as tall as the canvas.
  const Engine::Object* parent = panel ? panel->Parent() : nullptr;
  if (!parent) return;
  const float canvasHeight = parent->RectSize().y;
  const float top = -panel->AnchoredPosition().y;  // anchored at the top, pivot at its top edge
  fit_ = FitFor(top, panel->SizeDelta().y, canvasHeight, HouseBanner::ReservedHeight(canvasHeight));
  const float scale = openness_ * fit_;
  const Engine::Vec3 s = panel->LocalScale();
  if (s.x != scale || s.y != scale) panel->SetLocalScale({scale, scale, s.z});
}

}  // namespace Zorvik::Plus

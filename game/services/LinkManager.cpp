/*
 * Drives a separate window object, UI, through KeptWindow, which is given the manager's own object
 * with each open or close. UIShow fills in nothing: the window shows whatever SetImg and SetApp
 * last set, and OpenLink uses the last SetLink.
 */
#include "game/services/LinkManager.h"

#include "engine/core/Log.h"
#include "game/screens/ButtonGate.h"
#include "game/screens/KeptWindow.h"
#include "game/services/AppWordsText.h"
#include "game/services/WebLink.h"

namespace Zorvik::Plus {

void LinkManager::OnDestroy() {
  // Another LinkManager may have taken instance in its Awake since; only the current holder clears
  // it.
  if (instance.Get() == this) instance.Reset();
}

void LinkManager::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(iconimg);
  map.Remap(nameText);
  map.Remap(UI);
}

void LinkManager::UIShow() {
  // The object moves in front of its siblings only when Open reports success.
  if (Plenthor::KeptWindow::Open(GetObject(), UI.Get())) GetObject()->SetAsLastSibling();
}

void LinkManager::UIHide() { Plenthor::KeptWindow::OnCloseButton(GetObject(), UI.Get()); }

void LinkManager::CloseWindow() { Plenthor::KeptWindow::Close(GetObject(), UI.Get()); }

bool LinkManager::IsOpen() const { return Plenthor::KeptWindow::IsOpen(UI.Get()); }

void LinkManager::OpenLink() {
  if (!Plenthor::PassInputGate(0.5f)) return;
  Plenthor::PlayClick();
  OpenWebAddress(Address, "LinkManager");
}

void LinkManager::SetImg(const AppIcon* img) {
  // A null img hands SetIcon an empty string instead of being read.
  if (AppIcon* icon = iconimg.Get()) icon->SetIcon(img ? img->Icon() : std::string());
}

void LinkManager::SetApp(const AppInfo& app) {
  AppWordsText::Show(nameText.Get(), app, AppWordsText::Part::Name);
}

}  // namespace Zorvik::Plus

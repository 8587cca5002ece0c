/*
 * Fills an entry from an AppInfo and keeps the record, which a tap later hands to the shared link
 * window. SetInfo therefore has to run before the first tap.
 */
#include "game/services/AppButton.h"

#include "engine/core/Log.h"
#include "game/screens/ButtonGate.h"
#include "game/services/AppWordsText.h"

namespace Zorvik::Plus {

void AppButton::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(LM);
  map.Remap(img);
  map.Remap(text);
  map.Remap(btn);
}

void AppButton::SetInfo(const AppInfo& info) {
  _info = info;
  AppWordsText::Show(text.Get(), info, AppWordsText::Part::Name);
  if (AppIcon* icon = img.Get()) icon->SetIcon(info.icon);
}

void AppButton::OpenLinkNotice() {
  if (!Plenthor::PassInputGate(0.5f)) return;
  Plenthor::PlayClick();
  Engine::Log::Info("!!!!!!!!!!!!!!!!!!!!!tap");
  // The handle can be empty if no LinkManager was registered when Start ran, so it is looked up
  // again at the tap.
  if (!LM.Get()) LM = LinkManager::instance;
  LinkManager* window = LM.Get();
  if (!window) return;
  window->UIShow();
  window->SetLink(_info.aaddres);
  window->SetImg(img.Get());
  window->SetApp(_info);
}

}  // namespace Zorvik::Plus

#include "game/screens/ReviewDailogue.h"

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/WebAddress.h"
#include "game/screens/ButtonGate.h"
#include "game/screens/GameController.h"

namespace Zorvik::Plenthor {

namespace {
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
}  // namespace

bool ReviewDailogue::IsStorePageUrl(const std::string& url) {
  if (!Engine::IsWebAddress(url)) return false;
  // The host must be the store's own, not another that merely starts alike.
  for (const char* store : {"https://play.google.com/", "https://apps.apple.com/"})
    if (StartsWith(url, store)) return true;
  return false;
}

void ReviewDailogue::OnYesButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  if (IsStorePageUrl(StorePageUrl))
    Engine::Services::Device().OpenURL(StorePageUrl);
  else
    Engine::Log::Error("ReviewDailogue: the store page address \"" + StorePageUrl + "\" is not a store's https page; not opened");
  // The player agreed, whether or not the page opened: the request is not shown again.
  Engine::Prefs::SetInt(kReviewedKey, 1);
  if (GameController* root = GameController::instance.Get()) root->OnBackButtonPressed();
}

void ReviewDailogue::OnNextTimeButtonPressed() {
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  if (GameController* root = GameController::instance.Get()) root->OnBackButtonPressed();
}

}  // namespace Zorvik::Plenthor

/*
 * Hands a picture or an invitation to the device's share service and shows a toast when the result
 * says it was saved or copied instead. ShareImg takes whatever TakeShot holds at the press, while
 * ShareString builds its text through InvitationText. Both send their analytics event whatever the
 * result. toast_ tracks the latest toast, which ShowToast replaces and times anew.
 */
#include "game/services/ShareManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Localization.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/WebAddress.h"
#include "engine/ui/Text.h"
#include "game/content/Palette.h"
#include "game/services/Analytics.h"
#include "game/services/TakeShot.h"
#include "game/templates/ScreenParts.h"

namespace Zorvik::Plus {
namespace T = Zorvik::Plenthor::Templates;

namespace {
constexpr const char* kCampaign = "&utm_source=sharestring";
constexpr Engine::Color kToastFill{0.07f, 0.08f, 0.11f, 1};

bool IsAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
}  // namespace

void ShareManager::Awake() {
  // The first live instance keeps the place; a later one does not replace it.
  if (!instance) instance = this;
}

void ShareManager::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

// The character loop starts at the first delimiter after the scheme, since IsWebAddress has
// already judged the host. With no delimiter the loop does not run, and the ending check refuses
// the address. A "#" is found by the search but is not in the permitted set, so a fragment is
// refused too.
bool ShareManager::IsStoreAddress(const std::string& address) {
  // A web address with a plain host (Engine::IsWebAddress), and https in the letters it is shared in.
  if (address.size() > 2000 || address.rfind("https://", 0) != 0 || !Engine::IsWebAddress(address)) return false;
  // Path and query of unreserved characters and the delimiters a plain address uses: nothing that
  // could end the address inside the text, start another or carry markup.
  for (std::size_t i = address.find_first_of("/?#", 8); i < address.size(); ++i) {
    const char c = address[i];
    if (!IsAsciiLetterOrDigit(c) && std::string("/-._~?=&%").find(c) == std::string::npos) return false;
  }
  // The delimiter is part of the match, so an address ending in "?bid=" fails. The id can then be
  // appended directly.
  return address.ends_with("?id=") || address.ends_with("&id=");
}

// The permitted characters include no address delimiter, so an id cannot add a parameter of its
// own ahead of the campaign tag.
bool ShareManager::IsAppId(const std::string& id) {
  if (id.empty() || id.size() > 200) return false;
  for (char c : id)
    if (!IsAsciiLetterOrDigit(c) && c != '.' && c != '_') return false;
  return true;
}

std::string ShareManager::InvitationText() const {
  const std::string message = Engine::Localization::Text("ShareMsg");
  if (!IsStoreAddress(url) || !IsAppId(AppID)) {
    Engine::Log::Error("ShareManager: the store address or the app id is not a plain https store address and id; "
                       "the invitation goes without the address");
    return message;
  }
  // The tag can start with "&" because the checked url has already opened the query.
  return message + "  " + url + AppID + kCampaign;
}

void ShareManager::ShareImg() {
  TakeShot* shot = TakeShot::Instance.Get();
  image = shot ? shot->capturedScreenshot : nullptr;
  // With no screenshot taken, an empty picture is handed over rather than the call being skipped.
  const Engine::ShareResult result = Engine::Services::Device().SharePicture(image ? *image : Engine::Picture{});
  if (result.kind == Engine::ShareResult::Kind::PictureSaved)
    ShowToast(Engine::Localization::Format("TxtPictureSaved", {result.detail}));
  SecondaryAnalytics::Event("button", "ShareImg");
}

void ShareManager::ShareString() {
  const Engine::ShareResult result = Engine::Services::Device().ShareText(InvitationText());
  if (result.kind == Engine::ShareResult::Kind::TextCopied) ShowToast(Engine::Localization::Text("TxtInviteCopied"));
  SecondaryAnalytics::Event("button", "ShareString");
}

std::string ShareManager::ToastText() const {
  const Engine::Object* toast = toast_.Get();
  // A toast already marked for destruction counts as gone, even if its handle still resolves.
  const Engine::Text* text = toast && !toast->IsDestroying() ? toast->GetComponentInChildren<Engine::Text>() : nullptr;
  return text ? text->GetText() : std::string();
}

// A short line on a dark, edged panel over the lower screen, above everything, taking no press;
// the same in both themes, as a system's toasts are.
void ShareManager::ShowToast(const std::string& text) {
  if (text.empty()) return;
  // The old toast goes before the canvas is looked up, so it is removed even when no new one can
  // be built. An empty text returns earlier and leaves it alone.
  if (Engine::Object* old = toast_.Get()) Engine::Object::Destroy(old);
  Engine::Scene* scene = Engine::Scene::Current();
  Engine::Object* canvas = scene ? scene->FindRoot("Canvas") : nullptr;
  if (!canvas) return;
  Engine::Object* toast = T::Rect("ShareToast", canvas, T::kAnchorCentre, {0, -620}, {960, 150});
  T::AddImage(toast, "panel", Zorvik::Plenthor::Content::GamePalette().edge.dark, false);
  Engine::Object* fill = T::Stretched("Fill", toast);
  // Shrinks the fill by one edge width on each side, which leaves the outer panel visible as a
  // rim.
  fill->SetSizeDelta({-2 * T::kEdgeWidth, -2 * T::kEdgeWidth});
  T::AddImage(fill, "panel", kToastFill, false);
  T::AddCaption(T::Stretched("Text", toast), "", 40, T::kWhiteText, text);
  toast->SetAsLastSibling();
  toast_ = toast;
  // The earlier toast's timer would otherwise hit the new one: with toasts at 0 and 2 seconds, the
  // second would vanish at 2.5 instead of 4.5.
  CancelInvoke("HideToast");
  Invoke("HideToast", kToastSeconds, [this] {
    if (Engine::Object* shown = toast_.Get()) Engine::Object::Destroy(shown);
    toast_.Reset();
  });
}

}  // namespace Zorvik::Plus

/*
 * Looks up a key's text, formatted when there are arguments, and writes it to the Text beside it.
 * Enabling refreshes at once and subscribes to language changes; disabling or destruction ends the
 * subscription.
 */
#include "engine/ui/LocalizedText.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Localization.h"
#include "engine/ui/Text.h"

namespace Engine {

LocalizedText::LocalizedText(std::string textKey, std::vector<std::string> formatArgs)
    : key(std::move(textKey)), args(std::move(formatArgs)) {}

LocalizedText::LocalizedText(const LocalizedText& other) : Component(other), key(other.key), args(other.args) {}

LocalizedText::~LocalizedText() {
  if (subscription_) Localization::OnLanguageChanged.Unsubscribe(subscription_);
}

void LocalizedText::SetKey(std::string textKey, std::vector<std::string> formatArgs) {
  key = std::move(textKey);
  args = std::move(formatArgs);
  if (IsActiveAndEnabled()) Refresh();
}

void LocalizedText::Refresh() {
  Object* o = GetObject();
  Text* text = o ? o->GetComponent<Text>() : nullptr;
  if (!text) {
    // The flag limits this to one message per component, however often Refresh runs.
    if (o && !missingTextLogged_) Log::Error("LocalizedText on " + o->Path() + " has no Text to write \"" + key + "\" to");
    missingTextLogged_ = true;
    return;
  }
  text->SetText(args.empty() ? Localization::Text(key) : Localization::Format(key, args));
}

void LocalizedText::OnEnable() {
  Refresh();
  if (subscription_) return;
  // The callback holds a handle, not a bare pointer, so it can check that the component still
  // exists.
  Handle<LocalizedText> self(this);
  subscription_ = Localization::OnLanguageChanged.Subscribe([self] {
    if (LocalizedText* t = self.Get())
      if (t->IsActiveAndEnabled()) t->Refresh();
  });
}

void LocalizedText::OnDisable() {
  if (subscription_) Localization::OnLanguageChanged.Unsubscribe(subscription_);
  // Zero lets the next OnEnable subscribe again and stops the destructor from unsubscribing twice.
  subscription_ = 0;
}

}  // namespace Engine

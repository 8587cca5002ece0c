/*
 * Writes an app's name or pitch into the Text beside it and rewrites it on a language change. Show
 * finds or adds the component, SetApp stores the app, and Refresh writes unless shownLanguage_
 * says that language is already there. OnEnable subscribes to language changes and OnDisable ends
 * the subscription.
 */
#include "game/services/AppWordsText.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/data/Localization.h"
#include "engine/ui/Text.h"

namespace Zorvik::Plus {

AppWordsText::AppWordsText(const AppWordsText& other) : Component(other), part(other.part), app_(other.app_) {}

AppWordsText::~AppWordsText() {
  if (subscription_) Engine::Localization::OnLanguageChanged.Unsubscribe(subscription_);
}

void AppWordsText::Show(Engine::Text* text, const AppInfo& info, Part part) {
  if (!text) return;
  Engine::Object* o = text->GetObject();
  auto* words = o->GetComponent<AppWordsText>();
  if (!words) words = o->AddComponent<AppWordsText>();
  // Set before SetApp, whose Refresh may write at once and reads part.
  words->part = part;
  words->SetApp(info);
}

void AppWordsText::SetApp(const AppInfo& info) {
  app_ = info;
  shownLanguage_.clear();
  if (IsActiveAndEnabled()) Refresh();
}

void AppWordsText::Refresh() {
  Engine::Object* o = GetObject();
  Engine::Text* text = o ? o->GetComponent<Engine::Text>() : nullptr;
  const std::string& language = Engine::Localization::CurrentLanguage();
  if (!text || app_.id.empty() || language == shownLanguage_) return;
  shownLanguage_ = language;
  const AppWords words = app_.In(language);
  text->SetText(part == Part::Name ? words.name : words.pitch);
}

void AppWordsText::OnEnable() {
  // Catches up with a language change missed while disabled; the subscription tells only of later
  // ones.
  Refresh();
  if (subscription_) return;
  Engine::Handle<AppWordsText> self(this);
  subscription_ = Engine::Localization::OnLanguageChanged.Subscribe([self] {
    if (AppWordsText* t = self.Get())
      if (t->IsActiveAndEnabled()) t->Refresh();
  });
}

void AppWordsText::OnDisable() {
  if (subscription_) Engine::Localization::OnLanguageChanged.Unsubscribe(subscription_);
  subscription_ = 0;
}

}  // namespace Zorvik::Plus

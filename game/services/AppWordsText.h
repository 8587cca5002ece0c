#pragma once
// Keeps the Text on its object showing a listed app's name or pitch in the current language: set
// when enabled, when given an app, and again whenever the language changes while enabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "game/services/AppInfo.h"

namespace Zorvik::Plus {

class AppWordsText : public Engine::Component {
public:
  enum class Part { Name, Pitch };

  AppWordsText() = default;
  AppWordsText(const AppWordsText& other);  // app and part; the subscription is its own
  ~AppWordsText() override;

  Part part = Part::Name;

  // `text` shows `info`'s name or pitch from now on: its object's AppWordsText, made when it has none.
  static void Show(Engine::Text* text, const AppInfo& info, Part part);

  void SetApp(const AppInfo& info);
  const AppInfo& App() const { return app_; }
  // Writes the text now (again only once the app or the language changed).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

private:
  AppInfo app_;
  std::string shownLanguage_;  // what the text was last written for; empty: not yet
  Engine::SubscriptionId subscription_ = 0;
};

}  // namespace Zorvik::Plus

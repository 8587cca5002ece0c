#pragma once
// Keeps the Text on its object in the current language: set when enabled and again whenever the
// language (or the loaded table) changes, while enabled.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Engine {

class LocalizedText : public Component {
public:
  LocalizedText() = default;
  explicit LocalizedText(std::string textKey, std::vector<std::string> formatArgs = {});
  LocalizedText(const LocalizedText& other);  // key and arguments; the subscription is its own
  ~LocalizedText() override;                  // also when a scene ends without disable notices

  std::string key;
  std::vector<std::string> args;  // given: the text is a pattern with {0}, {1}... filled from these

  void SetKey(std::string textKey, std::vector<std::string> formatArgs = {});
  // Writes the text now.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

private:
  SubscriptionId subscription_ = 0;
  bool missingTextLogged_ = false;
};

}  // namespace Engine

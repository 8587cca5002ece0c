/*
 * A cache of five localized strings behind static getters: the first getter called reads them all,
 * and later ones return references into the same copy until Reset empties it.
 */
#include "game/services/NotificationConfig.h"

#include <optional>

#include "engine/data/Localization.h"

namespace Zorvik::Plus {

namespace {
struct Texts {
  std::string title, lifeFull, nextDay, day3, day7;
};

std::optional<Texts>& Filled() {
  static std::optional<Texts> texts;
  return texts;
}

const Texts& Get() {
  std::optional<Texts>& texts = Filled();
  if (!texts) {
    using Engine::Localization;
    // The order must follow the fields of Texts: Notice01 fills lifeFull, and Notice04 fills day7.
    texts = Texts{Localization::Text("NoticeTitle"), Localization::Text("Notice01"), Localization::Text("Notice02"),
                  Localization::Text("Notice03"), Localization::Text("Notice04")};
  }
  return *texts;
}
}  // namespace

const std::string& NotificationConfig::NoticeTitle() { return Get().title; }
const std::string& NotificationConfig::lift_full() { return Get().lifeFull; }
const std::string& NotificationConfig::next_day_text() { return Get().nextDay; }
const std::string& NotificationConfig::day3_text() { return Get().day3; }
const std::string& NotificationConfig::day7_text() { return Get().day7; }

// References obtained from the getters dangle after this, so none may be held across a Reset.
void NotificationConfig::Reset() { Filled().reset(); }

}  // namespace Zorvik::Plus

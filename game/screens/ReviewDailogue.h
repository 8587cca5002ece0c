#pragma once
// The rating request: yes opens the game's store page and remembers that the player agreed;
// not now just closes it.
#include <string>

#include "engine/core/Component.h"
#include "game/services/Constants.h"

namespace Zorvik::Plenthor {

class ReviewDailogue : public Engine::Component {
public:
  static constexpr const char* kReviewedKey = "HasReviewedApp";
  // The game's page in the store; only an https address of the store is ever opened.
  static inline std::string StorePageUrl = Constants::PlayStoreURL;

  void OnYesButtonPressed();
  void OnNextTimeButtonPressed();

  // Whether `url` may be handed to the system: a web address (Engine::IsWebAddress) among a known
  // store's https pages.
  static bool IsStorePageUrl(const std::string& url);
};

}  // namespace Zorvik::Plenthor

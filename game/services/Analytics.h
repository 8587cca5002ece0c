#pragma once
// The game's two analytics components and the guarded report every counted event goes through.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/services/Analytics.h"

namespace Zorvik::Plus {

class PrimaryAnalytics : public Engine::Component {
public:
  // Unavailable for another reason until the check has answered.
  Engine::DependencyStatus dependencyStatus = Engine::DependencyStatus::UnavailableOther;
  bool analyticsInitialized = false;

  void Start() override;
  void InitializeAnalytics();
  static std::string GetDeviceID();

  // Hands one event to the primary client, then runs `afterHandOver` (the owner's counter is
  // stored there). Any error of either is caught and reported to the secondary client instead;
  // nothing reaches the player. Returns whether the report went through.
  static bool GuardedReport(const std::string& name, const std::string& parameter, double value,
                            const std::function<void()>& afterHandOver = {});
  // An ad's show: reports "<prefix><shown>" (its name and parameter), then counts it in `shown`;
  // the store's `countKey` takes the new count only once the report went through. A count below
  // zero counts from 0; the count stops at the top of int's range.
  static bool ReportShow(const std::string& prefix, const char* countKey, int& shown);
};

class SecondaryAnalytics : public Engine::Component {
public:
  // Settings of the secondary service: its application key and the store the app ships through.
  static constexpr const char* kAppKey = "5f3c9a0e7b21d4468c0a9e13";
  static constexpr const char* kChannel = "desktop";

  void Start() override;
  // Never throws: a failing secondary client is logged and the game goes on.
  static void Event(const std::string& name, const std::string& level);
};

}  // namespace Zorvik::Plus

/*
 * Brings up two analytics clients and sends events to the primary one, with the secondary as the
 * place where failures are reported. PrimaryAnalytics::Start asks for a dependency check, and its
 * answer leads to InitializeAnalytics. GuardedReport does not consult that result; it calls the
 * client and turns an exception into a secondary event. ReportShow builds on it to number an ad's
 * shows.
 */
#include "game/services/Analytics.h"

#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/services/DeviceServices.h"

namespace Zorvik::Plus {

namespace {
// The secondary event name for failed primary reports; the error text travels as its level.
constexpr const char* kFallbackWord = "PrimaryAnalytics";
}

void PrimaryAnalytics::Start() {
  // The callback captures a handle instead of `this`, which would dangle if the component were
  // destroyed before the answer.
  Engine::Handle<PrimaryAnalytics> self = this;
  try {
    Engine::Analytics::Primary().CheckAndFixDependenciesAsync([self](Engine::DependencyStatus status) {
      PrimaryAnalytics* me = self.Get();
      if (!me) return;  // the component went away before the answer came
      me->dependencyStatus = status;
      if (status == Engine::DependencyStatus::Available) {
        me->InitializeAnalytics();
      } else {
        Engine::Log::Error("Could not resolve all " + Engine::Analytics::Primary().Name() +
                           " dependencies: " + Engine::DependencyStatusName(status));
      }
    });
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("the primary analytics check could not start: ") + e.what());
  }
}

void PrimaryAnalytics::InitializeAnalytics() {
  try {
    Engine::PrimaryAnalyticsClient& client = Engine::Analytics::Primary();
    client.SetAnalyticsCollectionEnabled(true);
    client.SetUserProperty("sign_up_method", "Google");
    client.SetUserId(GetDeviceID());
    // Set last, so an exception from any step above, a second failure of GetDeviceID included,
    // leaves it false.
    analyticsInitialized = true;
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("the primary analytics client could not be set up: ") + e.what());
  }
}

std::string PrimaryAnalytics::GetDeviceID() {
  try {
    return Engine::Services::Device().DeviceId();
  } catch (...) {
    return Engine::Services::Device().DeviceId();  // a second error goes to the caller
  }
}

// The event goes first, so when it throws, afterHandOver is skipped and a stored count does not
// move. If afterHandOver throws, the result is false although the event was already handed over.
bool PrimaryAnalytics::GuardedReport(const std::string& name, const std::string& parameter, double value,
                                     const std::function<void()>& afterHandOver) {
  std::string error;
  try {
    Engine::Analytics::Primary().LogEvent(name, parameter, value);
    // The default argument is an empty function, and calling that would throw and turn a good
    // report into a failure.
    if (afterHandOver) afterHandOver();
    return true;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  Engine::Log::Info("analytics report failed, sent to the secondary client: " + error);
  SecondaryAnalytics::Event(kFallbackWord, error);
  return false;
}

bool PrimaryAnalytics::ReportShow(const std::string& prefix, const char* countKey, int& shown) {
  // The count comes from the store: a damaged one below zero counts from 0, and one at the top
  // of the range stays there instead of wrapping round.
  if (shown < 0) shown = 0;
  // The name takes the count before it is raised: with `shown` at 4 the event ends in 4, then
  // `shown` and the stored count become 5. If the report fails, `shown` is still 5 while the store
  // keeps 4. A stored -3 is reported as 0 and becomes 1.
  const std::string name = prefix + std::to_string(shown);
  if (shown < std::numeric_limits<int>::max()) ++shown;
  const int next = shown;
  return GuardedReport(name, name, 1.0, [countKey, next] { Engine::Prefs::SetInt(countKey, next); });
}

void SecondaryAnalytics::Start() {
  try {
    Engine::Analytics::Secondary().Start(kAppKey, kChannel);
    Engine::Analytics::Secondary().SetLogEnabled(false);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("the secondary analytics client could not start: ") + e.what());
  }
}

// GuardedReport calls this outside its own try block, so an exception let through here would reach
// the code that shows the ad.
void SecondaryAnalytics::Event(const std::string& name, const std::string& level) {
  Engine::Log::Info(name);
  Engine::Log::Info(level);
  try {
    Engine::Analytics::Secondary().Event(name, level);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("the secondary analytics client failed: ") + e.what());
  } catch (...) {
    Engine::Log::Error("the secondary analytics client failed");
  }
}

}  // namespace Zorvik::Plus

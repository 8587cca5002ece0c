// The desktop's notifications without a session bus: a reminder is skipped quietly (one log
// line for the whole run), and the scheduler still counts it delivered, as not shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/services/LocalNotifications.h"
#include "platform/notify/DesktopNotifications.h"

namespace {

// Sets an environment variable for the test's length (unset with nullopt), then puts it back.
class ScopedEnv {
public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

private:
  const char* name_;
  std::optional<std::string> old_;
};

int LinesWith(const std::string& fragment) {
  int n = 0;
  for (const auto& line : Engine::Log::Lines())
    if (line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

TEST(DesktopNotifications, WithoutASessionBusRemindersAreSkippedAndStillDelivered) {
  const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  const ScopedEnv runtime("XDG_RUNTIME_DIR", "/nonexistent-tessera-runtime");
  Platform::Notify::DesktopNotifications display("Tessera", "tessera");
  Engine::LocalNotifications::InstallDisplay(&display);
  Engine::WallClock::Set(1'800'000'000);
  Engine::LocalNotifications::Schedule(60, "Title", "First", {1, 0.3f, 0.15f, 1}, "bell");
  Engine::LocalNotifications::Schedule(120, "Title", "Second", {1, 0.3f, 0.15f, 1}, "bell");
  Engine::WallClock::Advance(3600);
  Engine::LocalNotifications::DeliverDue();
  Engine::LocalNotifications::InstallDisplay(nullptr);
  Engine::WallClock::UseSystem();

  const auto& delivered = Engine::LocalNotifications::Delivered();
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_FALSE(delivered[0].shown);
  EXPECT_EQ(delivered[0].notification.message, "First");
  EXPECT_EQ(LinesWith("no session bus"), 1);
  EXPECT_EQ(LinesWith("not shown: no notification service"), 2);
  EXPECT_TRUE(Engine::LocalNotifications::Pending().empty());
}

}  // namespace

// The desktop's notifications without a session bus: a reminder is skipped quietly (one log
// line for the whole run), and the scheduler still counts it delivered, as not shown.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/services/LocalNotifications.h"
#include "platform/notify/DesktopNotifications.h"
#include "platform/notify/NotifyWorker.h"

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

// A notification service the test holds: Show blocks until the test opens the gate, and the
// back end says when the notification thread has let go of it.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false, backendGone = false;
  std::vector<std::string> shown;  // in the order the thread showed them

  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  bool WaitBackendGone() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(30), [&] { return backendGone; });
  }
};

class HeldBackend final : public Platform::Notify::NotifyBackend {
public:
  HeldBackend(std::shared_ptr<Gate> gate, bool serviceThere) : gate_(std::move(gate)), serviceThere_(serviceThere) {}
  ~HeldBackend() override {
    std::lock_guard lock(gate_->mutex);
    gate_->backendGone = true;
    gate_->changed.notify_all();
  }
  bool Start(std::string& line) override {
    line = serviceThere_ ? "desktop notifications through Held" : "desktop notifications: no notification service; reminders are not shown";
    return serviceThere_;
  }
  bool Show(const Engine::LocalNotification& n, std::string& error) override {
    std::unique_lock lock(gate_->mutex);
    gate_->changed.wait(lock, [&] { return gate_->open; });
    gate_->shown.push_back(n.message);
    if (n.message == "Second") {
      error = "the service said no";
      return false;
    }
    return true;
  }

private:
  std::shared_ptr<Gate> gate_;
  bool serviceThere_;
};

// Log lines from the first one holding `fragment` on, for order checks.
std::vector<std::string> LinesFrom(const std::string& fragment) {
  std::vector<std::string> out;
  for (const auto& line : Engine::Log::Lines())
    if (!out.empty() || line.text.find(fragment) != std::string::npos) out.push_back(line.text);
  return out;
}

void ScheduleThreeDue() {
  Engine::WallClock::Set(1'800'000'000);
  for (const char* message : {"First", "Second", "Third"})
    Engine::LocalNotifications::Schedule(60, "Title", message, {1, 0.3f, 0.15f, 1}, "bell");
  Engine::WallClock::Advance(3600);
}

class DesktopNotificationsThread : public ::testing::Test {
protected:
  void TearDown() override {
    Engine::LocalNotifications::InstallDisplay(nullptr);
    Engine::WallClock::UseSystem();
  }
  const ScopedEnv bus_{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent-tessera-bus"};
  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

// The service holds every call until the test lets go, yet the frame's delivery returns at once;
// the outcomes are logged on the game thread, in order, at the next frame's poll.
TEST_F(DesktopNotificationsThread, AHeldServiceNeverHoldsTheFrameAndOutcomesComeInOrder) {
  Platform::Notify::DesktopNotifications display(std::make_unique<HeldBackend>(gate_, true));
  Engine::LocalNotifications::InstallDisplay(&display);
  ScheduleThreeDue();
  Engine::LocalNotifications::DeliverDue();  // would never return if it waited for the service

  ASSERT_EQ(Engine::LocalNotifications::Delivered().size(), 3u);
  EXPECT_TRUE(Engine::LocalNotifications::Delivered()[0].shown);
  EXPECT_EQ(LinesWith("desktop notifications through"), 0);  // nothing logged off the game thread

  gate_->Open();
  ASSERT_TRUE(display.Worker().WaitIdle(std::chrono::seconds(30)));
  EXPECT_EQ(gate_->shown, (std::vector<std::string>{"First", "Second", "Third"}));
  Engine::LocalNotifications::DeliverDue();  // the next frame: nothing due, the outcomes are logged
  const std::vector<std::string> expected{
      "desktop notifications through Held", "desktop notifications: shown: First",
      "desktop notifications: not shown: the service said no", "desktop notifications: shown: Third"};
  EXPECT_EQ(LinesFrom("desktop notifications through"), expected);
}

// A session bus without a service: the first reminder finds out on the thread, one line says so,
// and from then on reminders are skipped on the game thread without a queue.
TEST_F(DesktopNotificationsThread, NoServiceOnTheBusIsLoggedOnceAndLaterOnesAreSkipped) {
  gate_->Open();
  Platform::Notify::DesktopNotifications display(std::make_unique<HeldBackend>(gate_, false));
  Engine::LocalNotifications::InstallDisplay(&display);
  ScheduleThreeDue();
  Engine::LocalNotifications::DeliverDue();
  ASSERT_TRUE(display.Worker().WaitIdle(std::chrono::seconds(30)));
  Engine::LocalNotifications::Schedule(60, "Title", "Later", {1, 0.3f, 0.15f, 1}, "bell");
  Engine::WallClock::Advance(120);
  Engine::LocalNotifications::DeliverDue();  // polls first: the service is known missing

  const auto& delivered = Engine::LocalNotifications::Delivered();
  ASSERT_EQ(delivered.size(), 4u);
  EXPECT_FALSE(delivered[3].shown);
  EXPECT_TRUE(gate_->shown.empty());
  EXPECT_EQ(LinesWith("no notification service; reminders are not shown"), 1);
  EXPECT_EQ(LinesWith("not shown: no notification service"), 1);  // the scheduler's, for "Later"
}

// Exit while the service holds a call: the wait is bounded by the grace period (none here), the
// blocked thread is left behind with the back end it owns, and it lets go of it safely once
// the call returns, after the display is long gone.
TEST_F(DesktopNotificationsThread, ExitWithAHeldCallLeavesTheThreadBehindSafely) {
  {
    Platform::Notify::DesktopNotifications display(std::make_unique<HeldBackend>(gate_, true),
                                                   std::chrono::milliseconds(0));
    Engine::LocalNotifications::InstallDisplay(&display);
    ScheduleThreeDue();
    Engine::LocalNotifications::DeliverDue();
    Engine::LocalNotifications::InstallDisplay(nullptr);
  }  // would never end if the exit waited for the service
  EXPECT_EQ(LinesWith("left it behind at exit"), 1);
  gate_->Open();
  EXPECT_TRUE(gate_->WaitBackendGone());
  EXPECT_LE(gate_->shown.size(), 1u);  // the queued rest was dropped
}

// An idle thread at exit is joined, and what it reported last is logged.
TEST_F(DesktopNotificationsThread, ExitJoinsAnIdleThreadAndLogsItsLastOutcomes) {
  gate_->Open();
  {
    Platform::Notify::DesktopNotifications display(std::make_unique<HeldBackend>(gate_, true));
    Engine::LocalNotifications::InstallDisplay(&display);
    ScheduleThreeDue();
    Engine::LocalNotifications::DeliverDue();
    ASSERT_TRUE(display.Worker().WaitIdle(std::chrono::seconds(30)));
    Engine::LocalNotifications::InstallDisplay(nullptr);
  }
  EXPECT_TRUE(gate_->backendGone);
  EXPECT_EQ(LinesWith("desktop notifications: shown:"), 2);
  EXPECT_EQ(LinesWith("left it behind"), 0);
}

}  // namespace

// What a subscriber or a piece of scheduled work may do while its list is being walked: add an
// entry, remove itself, remove the next one, start the walk again, throw. One table over the four
// lists the engine walks: an event, the frame hooks, the delayed calls and the tween completions.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/flow/Scheduler.h"
#include "engine/flow/Tween.h"
#include "engine/flow/TweenSystem.h"

using namespace Engine;

namespace {
constexpr double kFrame = 1.0 / 60.0;

class Owner : public Component {};

// One list under test, reached through the same four moves.
class WalkedList {
public:
  virtual ~WalkedList() = default;
  virtual int Add(std::function<void()> fn) = 0;
  virtual void Remove(int token) = 0;
  virtual void Walk() = 0;
  // From inside an entry: walk the list again.
  virtual void WalkAgain() = 0;
};

class EventList : public WalkedList {
public:
  int Add(std::function<void()> fn) override {
    const auto id = event_.Subscribe(std::move(fn));
    ids_.push_back(id);
    return static_cast<int>(ids_.size() - 1);
  }
  void Remove(int token) override { event_.Unsubscribe(ids_[static_cast<std::size_t>(token)]); }
  void Walk() override { event_.Raise(); }
  void WalkAgain() override { event_.Raise(); }

private:
  Event<> event_;
  std::vector<SubscriptionId> ids_;
};

class SceneList : public WalkedList {
public:
  SceneList() { owner_ = Object::Create("owner")->AddComponent<Owner>(); }
  void Walk() override { scene_.Step(kFrame); }

protected:
  Scene scene_;
  Owner* owner_ = nullptr;
};

class HookList : public SceneList {
public:
  int Add(std::function<void()> fn) override {
    ids_.push_back(scene_.AddHook(FramePhase::Input, std::move(fn)));
    return static_cast<int>(ids_.size() - 1);
  }
  void Remove(int token) override { scene_.RemoveHook(ids_[static_cast<std::size_t>(token)]); }
  void WalkAgain() override { scene_.Step(kFrame); }

private:
  std::vector<Scene::HookId> ids_;
};

class InvokeList : public SceneList {
public:
  int Add(std::function<void()> fn) override {
    const int token = next_++;
    owner_->Invoke("call" + std::to_string(token), 0, std::move(fn));
    return token;
  }
  void Remove(int token) override { owner_->CancelInvoke("call" + std::to_string(token)); }
  void WalkAgain() override { scene_.GetScheduler().RunDue(); }

private:
  int next_ = 0;
};

class TweenList : public SceneList {
public:
  int Add(std::function<void()> fn) override {
    refs_.push_back(Tween::Value(owner_, 0, 1, 0, [](float) {}).OnComplete(std::move(fn)));
    return static_cast<int>(refs_.size() - 1);
  }
  void Remove(int token) override { refs_[static_cast<std::size_t>(token)].Cancel(); }
  void WalkAgain() override { scene_.GetTweens().Advance(); }

private:
  std::vector<TweenRef> refs_;
};

enum class Act { Add, RemoveSelf, RemoveNext, WalkAgain, Throw };

struct Case {
  const char* list;
  Act act;
  std::string first;   // calls of the walk in which B acts
  std::string second;  // calls of the walk after it
  bool thrownToWalker = false;
  bool errorLogged = false;
};

std::unique_ptr<WalkedList> Make(const std::string& name) {
  if (name == "event") return std::make_unique<EventList>();
  if (name == "hooks") return std::make_unique<HookList>();
  if (name == "invokes") return std::make_unique<InvokeList>();
  return std::make_unique<TweenList>();
}
}  // namespace

TEST(ListWalk, WhatAnEntryMayDoWhileItsListIsWalked) {
  // A, B and C in that order; B acts the first time it is called. Events and hooks call their
  // entries on every walk; delayed calls and tween completions run once.
  const std::vector<Case> cases = {
      {"event", Act::Add, "ABC", "ABCD"},
      {"event", Act::RemoveSelf, "ABC", "AC"},
      {"event", Act::RemoveNext, "AB", "AB"},
      {"event", Act::WalkAgain, "ABABCC", "ABC"},  // a nested raise reaches everyone
      {"event", Act::Throw, "AB", "ABC", true, false},
      {"hooks", Act::Add, "ABC", "ABCD"},
      {"hooks", Act::RemoveSelf, "ABC", "AC"},
      {"hooks", Act::RemoveNext, "AB", "AB"},
      {"hooks", Act::WalkAgain, "ABC", "ABC", false, true},  // no frame inside a frame
      {"hooks", Act::Throw, "ABC", "ABC", false, true},
      {"invokes", Act::Add, "ABC", "D"},
      {"invokes", Act::RemoveSelf, "ABC", ""},
      {"invokes", Act::RemoveNext, "AB", ""},
      {"invokes", Act::WalkAgain, "ABC", ""},
      {"invokes", Act::Throw, "ABC", "", false, true},
      {"tweens", Act::Add, "ABC", "D"},
      {"tweens", Act::RemoveSelf, "ABC", ""},
      {"tweens", Act::RemoveNext, "AB", ""},
      {"tweens", Act::WalkAgain, "ABC", ""},
      {"tweens", Act::Throw, "ABC", "", false, true},
  };
  const std::map<Act, const char*> actNames = {{Act::Add, "add"},
                                               {Act::RemoveSelf, "remove itself"},
                                               {Act::RemoveNext, "remove the next"},
                                               {Act::WalkAgain, "walk again"},
                                               {Act::Throw, "throw"}};
  Log::SetEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + ", B does: " + actNames.at(c.act));
    Log::Clear();
    auto list = Make(c.list);
    std::string calls;
    bool acted = false;
    int tokenB = -1, tokenC = -1;
    list->Add([&] { calls += 'A'; });
    tokenB = list->Add([&] {
      calls += 'B';
      if (acted) return;
      acted = true;
      switch (c.act) {
        case Act::Add: list->Add([&] { calls += 'D'; }); break;
        case Act::RemoveSelf: list->Remove(tokenB); break;
        case Act::RemoveNext: list->Remove(tokenC); break;
        case Act::WalkAgain: list->WalkAgain(); break;
        case Act::Throw: throw std::runtime_error("subscriber failed");
      }
    });
    tokenC = list->Add([&] { calls += 'C'; });

    bool thrown = false;
    try {
      list->Walk();
    } catch (const std::runtime_error&) {
      thrown = true;
    }
    EXPECT_EQ(calls, c.first);
    EXPECT_EQ(thrown, c.thrownToWalker);
    EXPECT_EQ(Log::Contains("", LogLevel::Error), c.errorLogged);

    calls.clear();
    list->Walk();
    EXPECT_EQ(calls, c.second);
  }
}

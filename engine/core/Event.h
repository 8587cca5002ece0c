#pragma once
// A synchronous process-wide event. Subscribers may unsubscribe (or subscribe others) while the
// event is being raised: removals are marked and swept after the walk, additions wait for the next raise.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

namespace Engine {

using SubscriptionId = std::uint64_t;

template <typename... Args>
class Event {
public:
  using Handler = std::function<void(Args...)>;

  SubscriptionId Subscribe(Handler handler) {
    const SubscriptionId id = ++nextId_;
    (raising_ ? pending_ : entries_).push_back({id, std::move(handler), true});
    return id;
  }

  void Unsubscribe(SubscriptionId id) {
    for (auto* list : {&entries_, &pending_})
      for (auto& e : *list)
        if (e.id == id) e.alive = false;
    if (!raising_) Sweep();
  }

  // A subscriber that throws ends this raise (the exception goes on to the raiser), but the event
  // is left as it was before the walk, so every later raise reaches every subscriber again.
  void Raise(Args... args) {
    struct Walk {
      Event& event;
      const bool outer;
      explicit Walk(Event& e) : event(e), outer(!e.raising_) { event.raising_ = true; }
      ~Walk() {
        if (!outer) return;
        event.raising_ = false;
        for (auto& p : event.pending_) event.entries_.push_back(std::move(p));
        event.pending_.clear();
        event.Sweep();
      }
      Walk(const Walk&) = delete;
      Walk& operator=(const Walk&) = delete;
    } walk(*this);
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].alive) entries_[i].handler(args...);
  }

  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.alive ? 1 : 0;
    for (const auto& e : pending_) n += e.alive ? 1 : 0;
    return n;
  }

  void Clear() {
    for (auto& e : entries_) e.alive = false;
    pending_.clear();
    if (!raising_) Sweep();
  }

private:
  struct Entry {
    SubscriptionId id;
    Handler handler;
    bool alive;
  };
  void Sweep() {
    std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
  }
  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  SubscriptionId nextId_ = 0;
  bool raising_ = false;
};

// Subscribes a component's method through a handle: a component that went without its OnDisable
// (the process was killed) is skipped instead of called.
template <typename C, typename... Args>
SubscriptionId SubscribeMember(Event<Args...>& event, C* component, void (C::*method)(Args...)) {
  Handle<C> self(component);
  return event.Subscribe([self, method](Args... args) {
    if (C* c = self.Get()) (c->*method)(args...);
  });
}

// The same with the method fixed at compile time: the handler holds just the handle, small enough
// to live inside the std::function, so subscribing on every enable allocates nothing.
template <auto Method, typename C, typename... Args>
SubscriptionId SubscribeMember(Event<Args...>& event, C* component) {
  Handle<C> self(component);
  return event.Subscribe([self](Args... args) {
    if (C* c = self.Get()) (c->*Method)(args...);
  });
}

}  // namespace Engine

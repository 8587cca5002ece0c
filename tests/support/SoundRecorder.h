#pragma once
// A device that writes every sound call as one line ("clip place 1", "music music 0.35 loop",
// "stop"), so tests can compare what the game asked to hear.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/services/DeviceServices.h"

namespace Tessera::Testing {

class SoundRecorder final : public Engine::DeviceServices {
public:
  void PlayClip(const std::string& clip, float volume) override { calls.push_back("clip " + clip + " " + Num(volume)); }
  void StartMusic(const std::string& clip, float volume, bool loop) override {
    calls.push_back("music " + clip + " " + Num(volume) + (loop ? " loop" : ""));
  }
  void StopMusic() override { calls.push_back("stop"); }
  void OpenURL(const std::string&) override {}
  std::string DeviceId() const override { return "test"; }
  std::string SystemLanguage() const override { return "English"; }
  Engine::Vec2 ScreenSize() const override { return {1080, 1920}; }
  Engine::NetworkReachability Reachability() const override { return Engine::NetworkReachability::NotReachable; }
  void Quit() override {}

  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }
  std::vector<std::string> calls;

private:
  static std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
  }
};

}  // namespace Tessera::Testing

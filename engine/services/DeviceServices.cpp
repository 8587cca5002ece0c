/*
 * Supplies the behaviour a game falls back on where the platform offers little or nothing. The
 * base class answers sharing and picture file requests with a logged failure, so a platform
 * overrides only the ones it supports. The quiet device fills in the pure virtual calls and is
 * handed out while no implementation is installed.
 */
#include "engine/services/DeviceServices.h"

#include "engine/core/Log.h"

namespace Engine {

ShareResult DeviceServices::SharePicture(const Picture& /*picture*/) {
  Log::Error("no share sheet on this platform: the picture is not shared");
  return {};
}

ShareResult DeviceServices::ShareText(const std::string& /*text*/) {
  Log::Error("no share sheet on this platform: the text is not shared");
  return {};
}

bool DeviceServices::SavePicture(const std::string& path, const Picture& /*picture*/) {
  Log::Error("this platform cannot write pictures: " + path + " not written");
  return false;
}

// The output picture is left untouched, so the result must be checked before using it.
bool DeviceServices::LoadPicture(const std::string& path, Picture& /*out*/) {
  Log::Error("this platform cannot read pictures: " + path + " not read");
  return false;
}

namespace {
class QuietDevice final : public DeviceServices {
public:
  void PlayClip(const std::string&, float) override {}
  void StartMusic(const std::string&, float, bool) override {}
  void StopMusic() override {}
  void OpenURL(const std::string& url) override { Log::Info("no platform to open " + url); }
  std::string DeviceId() const override { return "unknown-device"; }
  std::string SystemLanguage() const override { return "English"; }
  Vec2 ScreenSize() const override { return {1080, 1920}; }
  NetworkReachability Reachability() const override { return NetworkReachability::NotReachable; }
  void Quit() override {}
};

QuietDevice& Quiet() {
  static QuietDevice d;
  return d;
}
// Returned by reference so that Install can write the slot that Device reads.
DeviceServices*& Installed() {
  static DeviceServices* s = nullptr;
  return s;
}
}  // namespace

// The slot is read on each call, so a reference kept from before an Install still names the
// earlier device.
DeviceServices& Services::Device() { return Installed() ? *Installed() : Quiet(); }
void Services::Install(DeviceServices* services) { Installed() = services; }

}  // namespace Engine

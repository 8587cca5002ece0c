#pragma once
// The scripted driver: runs the app headless on the exact 1/60 s clock and answers one command
// per line with one line of JSON. The protocol is in docs/driver.md.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app/App.h"
#include "app/driver/DriverHost.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/data/PrefsBackend.h"
#include "platform/headless/HeadlessDevice.h"

namespace Zorvik::Plenthor {
class GamePlay;
}

namespace Tessera {

class Driver {
public:
  struct Options {
    std::string dataDir;  // empty: the store lives in memory, kept across start/quit/kill
    Engine::Vec2 screen{1080, 1920};
    std::string assetsDir;
    // Not owned; each must outlive the driver. Null: the driver runs headless, without pictures.
    DriverHost* host = nullptr;             // a window running the frames (see DriverHost.h)
    PictureRenderer* pictures = nullptr;    // headless: the renderer `shot` draws with
    Engine::DeviceServices* device = nullptr;  // the window's device, passed every call on
    // The language the headless device reports as the system's (read by the first start).
    std::string systemLanguage = "English";
    // What the program's text layout says of itself, the dump's "text" (null: not in the dump).
    // The programs that draw text set it (app/driver/TextState.h).
    std::function<nlohmann::json()> textState;
  };

  explicit Driver(Options options);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // One command line in, one JSON line out (without the newline). Never throws.
  std::string Execute(const std::string& line);
  // The same, as a JSON value.
  nlohmann::json Run(const std::string& line);
  // One answer as its line: bytes that are not UTF-8 become U+FFFD. Never throws.
  static std::string ToLine(const nlohmann::json& answer);

  // True once "exit" was given.
  bool Finished() const { return finished_; }
  // The end of the driver (`exit`, the end of its input, its destruction): a running app ends in
  // order, as with `quit`, and the store is written and closed.
  void End();

  App* GetApp() const { return app_.get(); }
  Platform::Headless::HeadlessDevice& Device() { return device_; }

private:
  using Args = std::vector<std::string>;
  struct Command {
    const char* name;
    const char* usage;  // as the help text lists it
    nlohmann::json (Driver::*run)(const Command& command, const Args& args);
  };
  static const std::vector<Command>& Commands();
  static const Command* FindCommand(const std::string& cmd);
  static std::string HelpText();

  nlohmann::json Dispatch(const std::string& cmd, const Args& args);
  // The commands, each run with its own table entry.
  nlohmann::json Help(const Command& command, const Args& args);
  nlohmann::json Seed(const Command& command, const Args& args);
  nlohmann::json StartCommand(const Command& command, const Args& args);
  nlohmann::json Stop(const Command& command, const Args& args);  // quit or kill
  nlohmann::json Exit(const Command& command, const Args& args);
  nlohmann::json Frames(const Command& command, const Args& args);
  nlohmann::json Wait(const Command& command, const Args& args);
  nlohmann::json Pointer(const Command& command, const Args& args);
  nlohmann::json Click(const Command& command, const Args& args);
  nlohmann::json KeyPress(const Command& command, const Args& args);
  nlohmann::json FocusOrPause(const Command& command, const Args& args);
  nlohmann::json PrefSet(const Command& command, const Args& args);
  nlohmann::json PrefGet(const Command& command, const Args& args);
  nlohmann::json PrefClear(const Command& command, const Args& args);
  nlohmann::json Play(const Command& command, const Args& args);
  nlohmann::json PlacePiece(const Command& command, const Args& args);
  nlohmann::json Theme(const Command& command, const Args& args);
  nlohmann::json AnalyticsCommand(const Command& command, const Args& args);
  nlohmann::json AdsCommand(const Command& command, const Args& args);
  nlohmann::json Dump(const Command& command, const Args& args);
  nlohmann::json Clock(const Command& command, const Args& args);
  nlohmann::json Drag(const Command& command, const Args& args);
  nlohmann::json Lang(const Command& command, const Args& args);
  nlohmann::json Shot(const Command& command, const Args& args);
  nlohmann::json SystemLang(const Command& command, const Args& args);
  nlohmann::json Locate(const Command& command, const Args& args);
  // A finger's press and release on the object's centre, one frame each.
  nlohmann::json Tap(Engine::Object* target);
  // The N-th active, hit-testable button bound to the handler (or the switch of that name).
  Engine::Object* FindTapTarget(const std::string& handler, std::int64_t nth) const;
  // An object's centre on the screen (engine pixels), and the name of what a press there hits.
  static Engine::Vec2 ScreenCentre(const Engine::Object& target);
  static std::string HitAt(Engine::Vec2 pos);
  // A board cell's centre and the trash's, in the world; where the finger holding `piece` lets go
  // so that its probe point lands on `target` (engine pixels).
  Engine::Vec3 CellCentre(const std::string& rowText, const std::string& colText) const;
  static Engine::Vec3 TrashCentre(Zorvik::Plenthor::GamePlay& play);
  static Engine::Vec2 ReleasePoint(const Engine::Object& piece, Engine::Vec3 target);

  nlohmann::json Start();
  nlohmann::json StepFrames(std::int64_t frames);
  void DragTo(Engine::Vec2 from, Engine::Vec2 to);
  nlohmann::json Dump();
  void OpenStore();
  void CloseStore();
  void RequireApp() const;
  // One frame of 1/60 s, headless or through the host.
  void StepOne();
  Engine::Vec2 ToEngineScreen(float x, float y) const;
  void QueuePointer(int action, Engine::Vec2 enginePos);

  class HeadlessHost;

  Options options_;
  Platform::Headless::HeadlessDevice device_;
  std::unique_ptr<HeadlessHost> headless_;
  DriverHost* host_ = nullptr;
  std::unique_ptr<App> app_;
  std::shared_ptr<Engine::PrefEntries> memoryDisk_;
  bool storeOpen_ = false;
  std::optional<std::uint32_t> seed_;
  bool pointerDown_ = false;
  bool finished_ = false;
};

}  // namespace Tessera

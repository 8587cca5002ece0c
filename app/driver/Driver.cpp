/*
 * Drives the game from lines of text and answers each line with JSON. A line is split into words,
 * looked up in the command table and handed to the member function named there; a refusal is
 * thrown from any depth and becomes an answer in Run. Commands that touch the game queue input and
 * then step frames through the host, so the input is worked through before the answer is built.
 * The preference store has its own lifetime: a preference command can open it with no app running,
 * and End closes it after the app is gone. Positions in commands and answers count from the top
 * left, while everything inside uses the engine's lower-left origin.
 */
#include "app/driver/Driver.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "app/driver/GameDump.h"
#include "app/driver/ServiceDump.h"
#include "engine/core/DrawStamp.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/Localization.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/NumberText.h"
#include "engine/data/Prefs.h"
#include "engine/data/SqlitePrefsBackend.h"
#include "engine/render/DrawList.h"
#include "engine/services/Analytics.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/WallClock.h"
#include "game/board/Block.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/GameMode.h"
#include "game/gameplay/BlockMove.h"
#include "game/gameplay/GamePlay.h"
#include "game/presentation/ThemeManager.h"
#include "game/presentation/ToggleButton.h"
#include "game/screens/GameController.h"
#include "game/screens/ScreenLoader.h"
#include "game/services/HouseAds.h"
#include "game/services/TransManager.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/PngFile.h"
#include "platform/headless/SoftwareCanvas.h"

using nlohmann::json;

namespace Tessera {
namespace {

// A refusal of a command: answered as {"ok":false,"error":...}.
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// 60 frames a second for 36,000 seconds makes 2,160,000 frames; WaitFrames derives its limit in
// seconds from the same number.
constexpr std::int64_t kMaxFramesPerCommand = 60LL * 60 * 60 * 10;  // ten simulated hours

// Words between runs of blanks (space, tab, newline, vertical tab, form feed, carriage return).
std::vector<std::string> SplitWords(const std::string& line) {
  constexpr const char* kBlanks = " \t\n\v\f\r";
  std::vector<std::string> words;
  // When the last word runs to the end of the line, at becomes npos; a search starting at npos
  // finds nothing, which ends the loop. Runs of blanks are skipped whole, so no word is ever
  // empty.
  for (std::size_t at = line.find_first_not_of(kBlanks); at != std::string::npos; at = line.find_first_not_of(kBlanks, at)) {
    const std::size_t end = line.find_first_of(kBlanks, at);
    words.emplace_back(line, at, end == std::string::npos ? std::string::npos : end - at);
    at = end;
  }
  return words;
}

// The text is read into an int, so a count never exceeds that type's range although the result is
// 64 bits wide. Zero passes; a caller that counts from 1 has to refuse it itself.
std::int64_t ParseCount(const std::string& text, const char* what) {
  int v = 0;
  if (!Engine::NumberText::ParseInt(text, v) || v < 0) throw CommandError(std::string(what) + " must be a whole number >= 0");
  return v;
}

// Infinity and NaN are not tested for here, so each caller checks finiteness or range before it
// uses the value.
float ParseNumber(const std::string& text, const char* what) {
  float v = 0;
  if (!Engine::NumberText::ParseFloat(text, v)) throw CommandError(std::string(what) + " must be a number");
  return v;
}

// A wait in seconds: finite, not negative, and within one command's frames (a huge number would
// otherwise overflow the frame count).
std::int64_t WaitFrames(const std::string& text) {
  const float s = ParseNumber(text, "SECONDS");
  // 2,160,000 frames at 60 a second give 36,000, the largest number of seconds that passes the
  // test below.
  constexpr double kMaxSeconds = static_cast<double>(kMaxFramesPerCommand) / 60.0;
  if (!std::isfinite(s) || s < 0 || s > kMaxSeconds)
    throw CommandError("SECONDS must be a number from 0 to " + std::to_string(static_cast<std::int64_t>(kMaxSeconds)));
  return Platform::Headless::HeadlessClock::FramesFor(s);
}

// The count must match exactly, so surplus words are refused as well as missing ones.
void NeedArgs(const std::vector<std::string>& args, std::size_t n, const char* usage) {
  if (args.size() != n) throw CommandError(std::string("usage: ") + usage);
}

// The order of the tests does not matter, since a variant holds one alternative. If PrefValue
// gained a fourth type, std::get would throw here, while PrefType would go on calling it a string,
// so both need the new case.
json PrefToJson(const Engine::PrefValue& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
  if (const auto* f = std::get_if<float>(&v)) return *f;
  return std::get<std::string>(v);
}

const char* PrefType(const Engine::PrefValue& v) {
  if (std::holds_alternative<std::int32_t>(v)) return "int";
  if (std::holds_alternative<float>(v)) return "float";
  return "string";
}

// A picture's file: a name ending in .png in a folder that exists. Anything else is refused with
// the reason, before anything is drawn or written.
void CheckPicturePath(const std::string& path) {
  namespace fs = std::filesystem;
  std::string lower = path;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // the bytes of non-ASCII text are where char is signed. Only this copy is lowered; the picture
  // is written under the name as given.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Five characters are one letter plus the ending, so "A.PNG" passes and a bare ".png" does not.
  if (lower.size() < 5 || lower.compare(lower.size() - 4, 4, ".png") != 0 || lower.back() == '/')
    throw CommandError("the picture's file name must end in .png");
  const fs::path file(path);
  // With an error code the file system calls return false instead of throwing, so a folder that
  // cannot be examined is refused below as missing.
  std::error_code ec;
  if (fs::is_directory(file, ec)) throw CommandError(path + " is a folder");
  // A bare file name has no parent path, and an empty path is not a directory, so the current
  // folder stands in for it.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) throw CommandError("no folder " + folder.string() + " to write the picture in");
}

}  // namespace

// The driver's own frames: the app stepped on the exact clock; the main camera's render requests
// (a share picture) are served right after the step, as a window's frame draws them: by the GL
// renderer once a `shot` has started it, else by the software canvas (a run that takes no shot
// never opens GL).
class Driver::HeadlessHost final : public DriverHost {
public:
  explicit HeadlessHost(PictureRenderer* pictures) : pictures_(pictures) {}

  // The scene and camera are read after the step, so a picture requested during a step is served
  // in that same frame. With no request pending, or no texture to draw into, the draw list is not
  // built at all.
  void Frame(App& app) override {
    app.Step(Platform::Headless::HeadlessClock::kFrame);
    Engine::Scene* scene = app.GetScene();
    const Engine::Camera* camera = scene ? Engine::Camera::Main() : nullptr;
    if (!camera || !camera->RenderRequested() || !camera->TargetTexture()) return;
    list_.Build(*scene);
    if (pictures_ && pictures_->Started())
      pictures_->ServeRenderRequests(list_);
    else
      Platform::Headless::SoftwareCanvas::ServeRenderRequests(list_);
  }

  // Nothing is stepped: the picture shows the scene as the last frame left it. The error pointer
  // may be null, so it is tested before each message is written.
  bool Shot(App& app, Engine::Picture& out, std::string* error) override {
    if (!pictures_) {
      if (error) *error = "this driver was built without GL: it takes no pictures (build with the desktop parts)";
      return false;
    }
    // Called for every shot, so Start has to accept a renderer that is already running.
    if (!pictures_->Start(error)) return false;
    Engine::Scene* scene = app.GetScene();
    if (!scene) {
      if (error) *error = "no scene to draw";
      return false;
    }
    list_.Build(*scene);
    const int w = static_cast<int>(Engine::Screen::width()), h = static_cast<int>(Engine::Screen::height());
    return pictures_->Draw(list_, w, h, out, error);
  }

private:
  // Not owned, and may be null; then Shot refuses and render requests go to the software canvas.
  PictureRenderer* pictures_;
  // Rebuilt from the scene before each use, so nothing in it carries over from one frame or shot
  // to the next.
  Engine::DrawList list_;
};

// Much of what is set here is reached through static calls and shared with the whole process, so
// leftovers of an earlier driver are reset before the first command. A host given in the options
// is not owned and must outlive the driver.
Driver::Driver(Options options) : options_(std::move(options)) {
  headless_ = std::make_unique<HeadlessHost>(options_.pictures);
  host_ = options_.host ? options_.host : headless_.get();
  device_.passOn = options_.device;
  Engine::Log::SetEcho(false);
  Engine::Log::Clear();  // the first dump reports this driver's lines only
  // The engine now holds a pointer to a member of this object; the destructor has to withdraw it.
  Engine::Services::Install(&device_);
  Engine::WallClock::UseSystem();  // until a clock command sets it
  Engine::Analytics::Local().Reset();
  Zorvik::Plus::HouseAdNetwork::Shared().Reset();
  device_.screenSize = options_.screen;
  device_.systemLanguage = options_.systemLanguage;
  Engine::Screen::SetSize(options_.screen.x, options_.screen.y);
  // OpenStore hands this same object to every memory backend it makes, so with no data folder the
  // entries belong to the driver and not to one run of the app.
  memoryDisk_ = std::make_shared<Engine::PrefEntries>();
}

// End comes first, while the device services are still installed, because the app's own shutdown
// may call them. Only then is the pointer withdrawn, before the member it points to is destroyed.
Driver::~Driver() {
  End();
  Engine::Services::Install(nullptr);
  Engine::WallClock::UseSystem();
}

// Each step tests its own state, so this also works with no app or with the store already closed.
// Stop, Exit, the destructor and a game that ends itself all come through here.
void Driver::End() {
  // Like the app's own end: only `kill` drops what was not flushed.
  if (app_) app_->Quit();
  // The app is destroyed before the store is closed, so whatever it writes while shutting down
  // still finds the store open.
  app_.reset();
  CloseStore();
  pointerDown_ = false;
}

// The JSON is dumped without indentation, so an answer is one line, whatever line breaks the texts
// in it contain.
std::string Driver::Execute(const std::string& line) { return ToLine(Run(line)); }

std::string Driver::ToLine(const json& answer) {
  // Commands and stored texts may carry bytes that are not UTF-8; the answer stays valid JSON.
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Exceptions from a command end here, so a failed command does not stop the driver. CommandError
// must be caught before std::exception, its base; in the other order every refusal would read as
// an internal error.
json Driver::Run(const std::string& line) {
  const auto words = SplitWords(line);
  // Words are never empty, so the first character exists. A # marks a comment only at the start of
  // the first word; later in the line it is part of an argument.
  if (words.empty() || words[0][0] == '#') return {{"ok", true}, {"skipped", true}};
  const std::string cmd = words[0];
  const Args args(words.begin() + 1, words.end());
  try {
    json answer = Dispatch(cmd, args);
    // Commands with nothing to report return a null value. On null, contains is false and the
    // index operator turns the value into an object, so the answer becomes {"ok":true}.
    if (!answer.contains("ok")) answer["ok"] = true;
    return answer;
  } catch (const CommandError& e) {
    return {{"ok", false}, {"error", e.what()}, {"command", cmd}};
  } catch (const std::exception& e) {
    return {{"ok", false}, {"error", std::string("internal error: ") + e.what()}, {"command", cmd}};
  } catch (...) {
    return {{"ok", false}, {"error", "internal error"}, {"command", cmd}};
  }
}

// One entry per command: its name, how it is written (the help text and the usage errors both
// come from here) and what runs it. A new command is one more line.
const std::vector<Driver::Command>& Driver::Commands() {
  // Several names share one member function, which tells them apart by command.name: press, move
  // and release, for example. Renaming such an entry also means changing the comparison in its
  // function, or it falls into the wrong branch.
  static const std::vector<Command> commands = {
      {"seed", "seed N", &Driver::Seed},
      {"start", "start", &Driver::StartCommand},
      {"quit", "quit", &Driver::Stop},
      {"kill", "kill", &Driver::Stop},
      {"exit", "exit", &Driver::Exit},
      {"frames", "frames N", &Driver::Frames},
      {"wait", "wait SECONDS", &Driver::Wait},
      {"press", "press X Y", &Driver::Pointer},
      {"move", "move X Y", &Driver::Pointer},
      {"release", "release X Y", &Driver::Pointer},
      {"click", "click HANDLER [N]", &Driver::Click},
      {"key", "key back|c", &Driver::KeyPress},
      {"key-down", "key-down back|c", &Driver::KeyPress},
      {"key-up", "key-up back|c", &Driver::KeyPress},
      {"focus", "focus 0|1", &Driver::FocusOrPause},
      {"pause", "pause 0|1", &Driver::FocusOrPause},
      {"pref-set", "pref-set KEY int|float|string VALUE", &Driver::PrefSet},
      {"pref-get", "pref-get KEY", &Driver::PrefGet},
      {"pref-clear", "pref-clear", &Driver::PrefClear},
      {"play", "play MODE", &Driver::Play},
      {"place", "place SLOT ROW COL", &Driver::PlacePiece},
      {"discard", "discard SLOT", &Driver::PlacePiece},
      {"theme", "theme dark|light", &Driver::Theme},
      {"analytics", "analytics fail on|off", &Driver::AnalyticsCommand},
      {"ads", "ads fill on|off", &Driver::AdsCommand},
      {"lang", "lang NAME", &Driver::Lang},
      {"shot", "shot FILE.png", &Driver::Shot},
      {"system-lang", "system-lang NAME", &Driver::SystemLang},
      {"locate", "locate button HANDLER [N] | locate slot SLOT | locate drop ROW COL | locate drop trash", &Driver::Locate},
      {"dump", "dump", &Driver::Dump},
      {"clock", "clock set ISO-DATE-TIME | clock advance SECONDS", &Driver::Clock},
      {"drag", "drag SWITCH-OR-PATH DX", &Driver::Drag},
      {"help", "help", &Driver::Help},
  };
  return commands;
}

// The pointer leads into the static table, so it stays valid for the life of the process. Null
// means no such command.
const Driver::Command* Driver::FindCommand(const std::string& cmd) {
  for (const Command& c : Commands())
    if (cmd == c.name) return &c;
  return nullptr;
}

std::string Driver::HelpText() {
  std::string text;
  for (const Command& c : Commands()) text += (text.empty() ? "" : " | ") + std::string(c.usage);
  return text;
}

json Driver::Dispatch(const std::string& cmd, const Args& args) {
  const Command* command = FindCommand(cmd);
  if (!command) throw CommandError("unknown command " + cmd + "; try help");
  // The table entry goes along with the arguments, so the function can read its own name and usage
  // text from it.
  return (this->*command->run)(*command, args);
}

json Driver::Help(const Command& /*command*/, const Args& /*args*/) {
  return {{"commands", HelpText()}};
}

// The seed acts at once on the random generator and is also kept, so every later start passes the
// same one to the app. It needs no running app.
json Driver::Seed(const Command& command, const Args& args) {
  NeedArgs(args, 1, command.usage);
  seed_ = static_cast<std::uint32_t>(ParseCount(args[0], "N"));
  Engine::Random::Seed(*seed_);
  return {{"seed", *seed_}};
}

json Driver::StartCommand(const Command& /*command*/, const Args& /*args*/) {
  return Start();
}

json Driver::Stop(const Command& command, const Args& args) {
  NeedArgs(args, 0, command.usage);
  if (!app_) throw CommandError("the app is not running");
  // Resetting the app here makes End find none, so it skips Quit and goes straight to closing the
  // store.
  if (std::string(command.name) == "kill") {
    app_->Kill();
    app_.reset();  // the process is gone: unflushed changes go with it (CloseStore drops them)
  }
  End();
  return {{"running", false}};
}

// Unlike quit, this is accepted with no app running; the answer then carries no running field.
json Driver::Exit(const Command& command, const Args& args) {
  NeedArgs(args, 0, command.usage);
  const bool wasRunning = static_cast<bool>(app_);
  End();
  finished_ = true;
  return wasRunning ? json{{"running", false}} : json::object();
}

json Driver::Frames(const Command& command, const Args& args) {
  NeedArgs(args, 1, command.usage);
  return StepFrames(ParseCount(args[0], "N"));
}

json Driver::Wait(const Command& command, const Args& args) {
  NeedArgs(args, 1, command.usage);
  return StepFrames(WaitFrames(args[0]));
}

// One function for three commands: key-down and key-up each queue their half and step a frame,
// while key queues the press, steps a frame and then queues the release.
json Driver::KeyPress(const Command& command, const Args& args) {
  NeedArgs(args, 1, command.usage);
  RequireApp();
  Engine::Key key;
  if (args[0] == "back") {
    key = Engine::Key::Back;
  } else if (args[0] == "c") {
    key = Engine::Key::C;
  } else {
    throw CommandError("unknown key " + args[0] + " (back or c)");
  }
  const std::string cmd = command.name;
  if (cmd != "key-up") Engine::Input::QueueKeyDown(key);
  if (cmd == "key-up") Engine::Input::QueueKeyUp(key);
  StepFrames(1);
  // Queued after the frame, so press and release do not fall into the same one. The release waits
  // in the queue until a later command steps.
  if (cmd == "key") Engine::Input::QueueKeyUp(key);
  return {{"time", Engine::Time::time()}};
}

// The change is passed straight to the app and no frame is stepped; its effects on the next frame
// show only after a frames or wait command.
json Driver::FocusOrPause(const Command& command, const Args& args) {
  NeedArgs(args, 1, command.usage);
  RequireApp();
  if (args[0] != "0" && args[0] != "1") throw CommandError("the value must be 0 or 1");
  const bool on = args[0] == "1";
  if (std::string(command.name) == "focus")
    app_->Focus(on);
  else
    app_->Pause(on);
  return {};
}

json Driver::PrefClear(const Command& command, const Args& args) {
  NeedArgs(args, 0, command.usage);
  // Works without a running app, and leaves the store open for a following start to use.
  OpenStore();
  Engine::Prefs::DeleteAll();
  // Without this a later kill would drop the clearing along with other unflushed changes.
  Engine::Prefs::Flush();
  return {};
}

// Opens the screen directly instead of tapping through the menu, and steps no frame. The usage
// text is spelled out here because the table entry says only MODE; ParseGameMode decides what is
// accepted.
json Driver::Play(const Command& /*command*/, const Args& args) {
  NeedArgs(args, 1, "play classic|plus|bomb|hexa|timer");
  RequireApp();
  Zorvik::Plenthor::GameMode mode;
  if (!Zorvik::Plenthor::ParseGameMode(args[0], mode)) throw CommandError("unknown mode " + args[0]);
  Engine::Object* screen = Zorvik::Plenthor::OpenPlayScreen(mode);
  if (!screen) throw CommandError("the play screen could not be opened (see the log)");
  return {{"screen", screen->Path()}, {"mode", Zorvik::Plenthor::ModeName(mode)}};
}

json Driver::Theme(const Command& command, const Args& args) {
  NeedArgs(args, 1, command.usage);
  RequireApp();
  if (args[0] != "dark" && args[0] != "light") throw CommandError("the theme is dark or light");
  auto* theme = Zorvik::Plenthor::ThemeManager::instance();
  if (!theme) throw CommandError("no theme manager in the scene");
  // The call is given the wanted state, true for dark; repeating the command passes the same value
  // again.
  theme->ToggleThemeStatus(args[0] == "dark");
  return {{"theme", args[0]}};
}

// Switches on or off a fault of the primary analytics client: every report then fails.
json Driver::AnalyticsCommand(const Command& command, const Args& args) {
  // No running app is needed, so the fault can be in place before start.
  NeedArgs(args, 2, command.usage);
  if (args[0] != "fail" || (args[1] != "on" && args[1] != "off")) throw CommandError(std::string("usage: ") + command.usage);
  Engine::Analytics::Local().SetPrimaryFails(args[1] == "on");
  return {{"primaryFails", args[1] == "on"}};
}

// Whether the house ad network fills the requests made from now on.
json Driver::AdsCommand(const Command& command, const Args& args) {
  NeedArgs(args, 2, command.usage);
  if (args[0] != "fill" || (args[1] != "on" && args[1] != "off")) throw CommandError(std::string("usage: ") + command.usage);
  Zorvik::Plus::HouseAdNetwork::Shared().SetFill(args[1] == "on");
  return {{"fill", args[1] == "on"}};
}

json Driver::SystemLang(const Command& command, const Args& args) {
  NeedArgs(args, 1, command.usage);
  // Any name: a system language the game does not know is a case worth driving.
  device_.systemLanguage = args[0];
  return {{"systemLanguage", args[0]}};
}

// Throws instead of returning a result, so code after it may use app_. That holds only until the
// next StepFrames, which ends the app when the game asks to quit.
void Driver::RequireApp() const {
  if (!app_) throw CommandError("the app is not running; send start first");
}

// Does nothing when the store is already open, so any command may call it first. An empty data
// folder selects the memory store, otherwise the SQLite file in that folder is used.
void Driver::OpenStore() {
  if (storeOpen_) return;
  if (options_.dataDir.empty())
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>(memoryDisk_));
  else
    Engine::Prefs::Use(std::make_unique<Engine::SqlitePrefsBackend>(StoreFilePath(options_.dataDir)));
  storeOpen_ = true;
}

// No flush is asked for here. On an orderly end the app's Quit has run before; after a kill
// nothing has, and that is the difference between the two.
void Driver::CloseStore() {
  if (!storeOpen_) return;
  Engine::Prefs::Close();
  storeOpen_ = false;
}

json Driver::Start() {
  if (app_) throw CommandError("the app is already running");
  // Opened before the app is built, so the app finds its preferences at start. A store that
  // pref-set opened earlier is kept, with its values.
  OpenStore();
  Engine::Screen::SetSize(options_.screen.x, options_.screen.y);
  // A request left over from a game that ended itself would make StepFrames end the new app after
  // its first frame.
  device_.quitRequested = false;
  AppOptions opts;
  opts.assetsDir = options_.assetsDir;
  opts.dataDir = options_.dataDir;
  opts.seed = seed_;
  app_ = std::make_unique<App>(opts);
  app_->Start();
  return {{"running", true}};
}

// Every command that advances the game comes through here. Zero frames is allowed and just reports
// the time; too many are refused before the first one runs.
json Driver::StepFrames(std::int64_t frames) {
  RequireApp();
  if (frames > kMaxFramesPerCommand) throw CommandError("at most " + std::to_string(kMaxFramesPerCommand) + " frames at once");
  for (std::int64_t i = 0; i < frames && app_; ++i) {
    StepOne();
    // Tested after each frame, so a game that quits during the third of 100 frames is stepped
    // three times and the other 97 are dropped.
    if (device_.quitRequested) {
      // The game ended itself: as at any orderly end, the store is flushed.
      End();
      return {{"time", Engine::Time::time()}, {"running", false}, {"quit", true}};
    }
  }
  return {{"time", Engine::Time::time()}, {"frame", Engine::Time::frameCount()}};
}

// The host may be the caller's own or the headless one, so commands must not assume how a frame is
// made. app_ must not be null.
void Driver::StepOne() { host_->Frame(*app_); }

// On a screen 1920 high, a driver y of 100 becomes 1820. The same subtraction turns an engine y
// back, which is how the answers report positions.
Engine::Vec2 Driver::ToEngineScreen(float x, float y) const {
  // Driver pixels start at the top left, as a person reads a screenshot; the engine's at the lower left.
  return {x, Engine::Screen::height() - y};
}

// The picture of the current frame as a PNG file.
json Driver::Shot(const Command& command, const Args& args) {
  NeedArgs(args, 1, command.usage);
  RequireApp();
  CheckPicturePath(args[0]);
  Engine::Picture picture;
  std::string error;
  // The host in use takes the picture, and its message becomes the refusal. No frame is stepped
  // first, so input still queued does not show in it.
  if (!host_->Shot(*app_, picture, &error)) throw CommandError(error);
  if (!Platform::PngFile::Write(args[0], picture.width, picture.height, picture.rgb, &error)) throw CommandError(error);
  return {{"file", args[0]}, {"width", picture.width}, {"height", picture.height}};
}

// Only queues the event; nothing reacts until a frame is stepped. The position must already be in
// engine coordinates, and the number must be a PointerAction value, since it is cast back
// unchecked.
void Driver::QueuePointer(int action, Engine::Vec2 enginePos) {
  Engine::PointerInput e;
  e.action = static_cast<Engine::PointerAction>(action);
  e.position = enginePos;
  Engine::Input::QueuePointer(e);
}

// Each command sends one event and steps one frame. A position outside the screen is passed on,
// and a move is sent whether or not a press came before it.
json Driver::Pointer(const Command& command, const Args& args) {
  NeedArgs(args, 2, command.usage);
  const std::string cmd = command.name;
  RequireApp();
  const float x = ParseNumber(args[0], "X"), y = ParseNumber(args[1], "Y");
  if (!std::isfinite(x) || !std::isfinite(y)) throw CommandError("X and Y must be finite");
  if (cmd == "press") {
    QueuePointer(static_cast<int>(Engine::PointerAction::Down), ToEngineScreen(x, y));
    // Set by press and cleared by release or End; the taps and drags the driver makes itself leave
    // it alone.
    pointerDown_ = true;
  } else if (cmd == "move") {
    QueuePointer(static_cast<int>(Engine::PointerAction::Move), ToEngineScreen(x, y));
  } else {
    QueuePointer(static_cast<int>(Engine::PointerAction::Up), ToEngineScreen(x, y));
    pointerDown_ = false;
  }
  StepFrames(1);
  return {{"time", Engine::Time::time()}};
}

// Moves the wall clock, not the engine's frame time, and steps no frame. It needs no running app,
// so a date can be set before start.
json Driver::Clock(const Command& command, const Args& args) {
  NeedArgs(args, 2, command.usage);
  if (args[0] == "set") {
    const std::optional<std::int64_t> instant = Engine::WallClock::ParseIso(args[1]);
    if (!instant) throw CommandError("the date is YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS], local time unless it ends in Z or +HH:MM");
    Engine::WallClock::Set(*instant);
  } else if (args[0] == "advance") {
    const float seconds = ParseNumber(args[1], "SECONDS");
    // A century either way is more than any test of dates needs, and keeps the arithmetic exact.
    constexpr float kLimit = 100.0f * 366 * 86400;
    // Written as the negation of the wanted range because every comparison with NaN is false;
    // testing for values outside the limits would let NaN through.
    if (!(seconds >= -kLimit && seconds <= kLimit)) throw CommandError("SECONDS must lie within a century");
    // Rounds to whole seconds, halves away from zero: 1.5 advances by 2, -1.5 goes back by 2, and
    // 0.4 changes nothing.
    Engine::WallClock::Advance(static_cast<std::int64_t>(std::llround(seconds)));
  } else {
    throw CommandError(std::string("usage: ") + command.usage);
  }
  return {{"clock", ClockJson()}};
}

namespace {
// A settings switch by its object's name (the first active one) or by its path from the root.
Zorvik::Plenthor::ToggleButton* FindSwitch(Engine::Scene& scene, const std::string& nameOrPath) {
  Zorvik::Plenthor::ToggleButton* found = nullptr;
  scene.ForEachObject([&](Engine::Object* o) {
    // The walk is not broken off, so once a switch is found the remaining objects fall through
    // here; this is what makes the first match win.
    if (found || !o->ActiveInHierarchy()) return;
    if (o->Name() != nameOrPath && o->Path() != nameOrPath) return;
    // An object with the right name but no enabled switch does not end the search; a later one of
    // the same name can still match.
    auto* control = o->GetComponent<Zorvik::Plenthor::ToggleButton>();
    if (control && control->IsActiveAndEnabled()) found = control;
  });
  return found;
}

// Corners 0 and 2 are taken as opposite ones, so their midpoint is the centre wherever the
// object's pivot lies. Driver::ScreenCentre does the same sum, and a change to one belongs in the
// other.
Engine::Vec2 ScreenPointOf(const Engine::Object& o) {
  Engine::Vec3 corners[4];
  o.WorldCorners(corners);
  const Engine::Camera* cam = Engine::Camera::Main();
  if (!cam) throw CommandError("no main camera to aim with");
  return cam->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f).XY();
}
}  // namespace

json Driver::Drag(const Command& command, const Args& args) {
  NeedArgs(args, 2, command.usage);
  RequireApp();
  const float dx = ParseNumber(args[1], "DX");
  // The limit is four screen widths either way; on a screen 1080 wide that is 4320 pixels, or 108
  // steps of DragTo.
  if (!std::isfinite(dx) || std::fabs(dx) > options_.screen.x * 4) throw CommandError("DX must be a number of pixels");
  Zorvik::Plenthor::ToggleButton* control = FindSwitch(*app_->GetScene(), args[0]);
  const Engine::Image* knob = control ? control->btnToggleGraphics.Get() : nullptr;
  if (!knob) throw CommandError("no active switch named " + args[0]);
  // The frames below may destroy the switch, so from here on it is reached through the handle. If
  // it is gone, the answer has a null switch and repeats the starting position.
  const Engine::Handle<Zorvik::Plenthor::ToggleButton> handle(control);
  const float before = control->KnobX();
  // Grab the knob where it is drawn and move the finger by DX screen pixels, as a person would.
  const Engine::Vec2 from = ScreenPointOf(*knob->GetObject());
  const Engine::Vec2 to{from.x + dx, from.y};
  QueuePointer(static_cast<int>(Engine::PointerAction::Down), from);
  // The press gets a frame of its own, so the game has handled it before the first move arrives.
  StepFrames(1);
  DragTo(from, to);
  // Read before the release is queued, so it shows where the finger left the knob and not where
  // the switch put it afterwards.
  const float atRelease = handle ? handle->KnobX() : before;
  QueuePointer(static_cast<int>(Engine::PointerAction::Up), to);
  StepFrames(1);
  return {{"time", Engine::Time::time()},
          {"switch", handle ? json(handle->GetObject()->Path()) : json()},
          {"knobBefore", before},
          {"knobAtRelease", atRelease}};
}

// Counts only the buttons that could be tapped now, in the order the scene is walked. If three are
// bound to a handler and the first is inactive, N = 2 gives the third. The result is never null: a
// failed search throws.
Engine::Object* Driver::FindTapTarget(const std::string& handler, std::int64_t nth) const {
  if (nth < 1) throw CommandError("N counts from 1");
  Engine::Button* found = nullptr;
  std::int64_t seen = 0;
  app_->GetScene()->ForEachObject([&](Engine::Object* o) {
    if (found || !o->ActiveInHierarchy()) return;
    for (auto* b : o->GetComponents<Engine::Button>()) {
      if (!b->IsActiveAndEnabled() || !b->interactable || !b->HasListener(handler)) continue;
      auto* g = b->targetGraphic.Get();
      // A button takes presses through its target graphic; if that is missing, disabled or closed
      // to raycasts, a tap at its centre could not reach it, so it is not counted.
      if (!g || !g->IsActiveAndEnabled() || !g->raycastTarget) continue;
      if (++seen == nth) {
        found = b;
        return;
      }
    }
  });
  // A switch has no button: it is tapped by its name, as it is dragged.
  Engine::Object* target = found ? found->GetObject() : nullptr;
  // Tried only for the first match, since FindSwitch returns a single switch; with N = 2 or more
  // the name must belong to buttons.
  if (!target && nth == 1)
    if (Zorvik::Plenthor::ToggleButton* control = FindSwitch(*app_->GetScene(), handler)) target = control->GetObject();
  if (!target) throw CommandError("no active, hit-testable button bound to " + handler + " (#" + std::to_string(nth) + ")");
  return target;
}

json Driver::Click(const Command& command, const Args& args) {
  if (args.empty() || args.size() > 2) throw CommandError(std::string("usage: ") + command.usage);
  RequireApp();
  // N defaults to 1. ParseCount lets 0 through, and FindTapTarget refuses it.
  return Tap(FindTapTarget(args[0], args.size() == 2 ? ParseCount(args[1], "N") : 1));
}

// Chooses a language as a player does, by tapping its entry in the open chooser, so the chooser's
// own handling runs instead of a direct change of language.
json Driver::Lang(const Command& command, const Args& args) {
  if (args.size() != 1) throw CommandError(std::string("usage: ") + command.usage);
  RequireApp();
  const Zorvik::Plus::TransManager* chooser = Zorvik::Plus::TransManager::instance.Get();
  if (!chooser || !chooser->IsOpen()) throw CommandError("the language chooser is not open (click BtnTrans first)");
  const Engine::Object* list = chooser->TransList.Get();
  Engine::Object* entry = list ? list->FindChild(args[0]) : nullptr;
  Engine::Button* button = entry ? entry->GetComponent<Engine::Button>() : nullptr;
  if (!button) throw CommandError("the chooser has no entry " + args[0]);
  json answer = Tap(entry);
  // Read after the tap's two frames, so it is the language in force afterwards. If the entry was
  // covered it can differ from the one asked for; the hit field names what the press met.
  answer["language"] = Engine::Localization::CurrentLanguage();
  return answer;
}

Engine::Vec2 Driver::ScreenCentre(const Engine::Object& target) {
  Engine::Vec3 corners[4];
  target.WorldCorners(corners);
  const Engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
  const Engine::Camera* cam = Engine::Camera::Main();
  if (!cam) throw CommandError("no main camera to aim with");
  return cam->WorldToScreenPoint(centre).XY();
}

// Looks without pressing. The first hit is taken as the topmost; the result is empty when nothing
// is hit or there is no event system.
std::string Driver::HitAt(Engine::Vec2 pos) {
  // What a finger there would hit; another object on top takes the press, as it would for a person.
  if (auto* es = Engine::EventSystem::Current()) {
    auto hits = es->RaycastAll(pos);
    if (!hits.empty() && hits.front()) return hits.front()->Name();
  }
  return std::string();
}

// Presses at the target's centre whatever lies there: a covering object does not stop the tap but
// shows up in the hit field. The target pointer must not be used after the first frame, since the
// press may destroy the object.
json Driver::Tap(Engine::Object* target) {
  const Engine::Vec2 pos = ScreenCentre(*target);
  // Looked up before the press, because afterwards another screen may be lying at this point.
  const std::string hitName = HitAt(pos);
  // The press may take the button's screen away (a mode button opens the game), so its path is
  // read before.
  const std::string buttonPath = target->Path();
  QueuePointer(static_cast<int>(Engine::PointerAction::Down), pos);
  // Press and release go into separate frames, as two commands would send them.
  StepFrames(1);
  QueuePointer(static_cast<int>(Engine::PointerAction::Up), pos);
  StepFrames(1);
  return {{"time", Engine::Time::time()},
          {"button", buttonPath},
          {"x", pos.x},
          {"y", Engine::Screen::height() - pos.y},
          {"hit", hitName}};
}

// Sends the moves only; the caller presses before and releases after.
void Driver::DragTo(Engine::Vec2 from, Engine::Vec2 to) {
  // Small steps, as a finger moves: the drag starts, the hint follows, the probes run on the way.
  constexpr float kStepPixels = 40;
  const Engine::Vec2 d = to - from;
  // A drag of 300 pixels takes ceil(7.5) = 8 steps of 37.5 pixels. One of 60 pixels would need 2,
  // but the minimum makes it 4 steps of 15, so even a short drag spans several frames.
  const int steps = std::max(4, static_cast<int>(std::ceil(d.Length() / kStepPixels)));
  for (int i = 1; i <= steps; ++i) {
    // Each position is worked out from the start point, so rounding errors do not add up, and the
    // last step has a fraction of exactly 1.
    QueuePointer(static_cast<int>(Engine::PointerAction::Move), from + d * (static_cast<float>(i) / static_cast<float>(steps)));
    // If the game quits during one step, the next call finds no app and throws, so the command
    // ends in a refusal.
    StepFrames(1);
  }
}

// Moves a piece by press, drag and release like a player, so the game's own rules decide whether
// it is taken. A move the game turns down is still an ok answer, with accepted false.
json Driver::PlacePiece(const Command& command, const Args& args) {
  using namespace Zorvik::Plenthor;
  const bool discard = std::string(command.name) == "discard";
  NeedArgs(args, discard ? 1 : 3, command.usage);
  RequireApp();
  const std::int64_t slotNumber = ParseCount(args[0], "SLOT");
  if (slotNumber < 1 || slotNumber > 3) throw CommandError("SLOT is 1, 2 or 3");
  const int s = static_cast<int>(slotNumber);
  BlockTrayManager* tray = BlockTrayManager::instance.Get();
  GamePlay* play = GamePlay::instance.Get();
  const Engine::Camera* cam = Engine::Camera::Main();
  // All three are needed: the tray for the piece, the play screen for what is held, the camera to
  // turn world positions into pixels.
  if (!tray || !play || !cam) throw CommandError("no play screen is open");
  Engine::Object* slot = tray->Slot(s);
  Engine::Object* piece = tray->PieceIn(s);
  if (!slot || !piece) throw CommandError("slot " + std::to_string(s) + " holds no piece");

  // Where the piece's probe point has to end: a board cell's centre, or the trash's.
  const Engine::Vec3 target = discard ? TrashCentre(*play) : CellCentre(args[1], args[2]);
  // The target and the name are both settled before the press: a wrong ROW or COL is refused with
  // the game untouched, and after the release the piece may already be back in the pool.
  const std::string pieceName = piece->Name();

  const Engine::Vec2 pressAt = cam->WorldToScreenPoint(slot->WorldPosition()).XY();
  QueuePointer(static_cast<int>(Engine::PointerAction::Down), pressAt);
  StepFrames(1);
  Engine::Object* selected = play->SelectedObject();
  // The press may pick up nothing, for instance when something covers the slot. Then there is no
  // drag and the finger is lifted where it went down.
  const bool picked = selected == piece;
  Engine::Vec2 releaseAt = pressAt;
  if (picked) {
    // Worked out only after the press, because the probe's offset is measured on the piece as it
    // is held.
    releaseAt = ReleasePoint(*piece, target);
    DragTo(pressAt, releaseAt);
  }
  QueuePointer(static_cast<int>(Engine::PointerAction::Up), releaseAt);
  StepFrames(1);
  // Placed or discarded, the piece is let go; sent back to the tray it stays selected. Whether it
  // left the slot cannot tell: the refill may take that very piece from the pool again.
  const bool released = !play->BlockSelected();
  // Picked but not accepted means the piece went back to the tray. While placing is true the game
  // is still working on the placement, so further frames are needed before the board is settled.
  return {{"time", Engine::Time::time()},
          {"piece", pieceName},
          {"picked", picked},
          {"accepted", picked && released},
          {"placing", play->IsPlacementRunning()}};
}

// The board itself decides which cells exist; a row or column past its edge comes back as no cell
// and is refused.
Engine::Vec3 Driver::CellCentre(const std::string& rowText, const std::string& colText) const {
  const std::int64_t row = ParseCount(rowText, "ROW"), col = ParseCount(colText, "COL");
  auto* board = Zorvik::Plenthor::BlockManager::instance.Get();
  const Zorvik::Plenthor::BlockData* cell = board ? board->FindBlock(static_cast<int>(row), static_cast<int>(col)) : nullptr;
  if (!cell || !cell->block) throw CommandError("the board has no cell at " + rowText + " " + colText);
  return cell->block->GetObject()->WorldPosition();
}

// Uses the corners and not the object's position, so the aim is the middle of the trash even if
// its pivot is elsewhere.
Engine::Vec3 Driver::TrashCentre(Zorvik::Plenthor::GamePlay& play) {
  Engine::Object* trash = play.GetObject()->FindDeep("TrashBtn");
  if (!trash) throw CommandError("this play screen has no TrashBtn");
  Engine::Vec3 corners[4];
  trash->WorldCorners(corners);
  return (corners[0] + corners[2]) * 0.5f;
}

// Solves for the finger position: finger + lift + probe offset must equal the target. With target
// (5, 3), lift (0, 2) and probe offset (-1, 0), the sum of the offsets is (-1, 2) and the finger
// goes to (6, 1).
Engine::Vec2 Driver::ReleasePoint(const Engine::Object& piece, Engine::Vec3 target) {
  // The held piece rides above the finger; its probe point sits at a fixed offset from the piece.
  const Engine::Camera* cam = Engine::Camera::Main();
  if (!cam) throw CommandError("no main camera to aim with");
  const auto* block = piece.GetComponent<Zorvik::Plenthor::Block>();
  const Engine::Object* probe = block ? block->ObjectDetails.ColliderObject.Get() : nullptr;
  const Engine::Vec2 lift = Zorvik::Plenthor::BlockMove::HeldLift(piece);
  // Without a probe object the piece's own position is aimed at the target, and only the lift is
  // taken off.
  const Engine::Vec3 offset = (probe ? probe->WorldPosition() - piece.WorldPosition() : Engine::Vec3{}) + Engine::Vec3(lift.x, lift.y, 0);
  return cam->WorldToScreenPoint({target.x - offset.x, target.y - offset.y, target.z}).XY();
}

// Where a person's finger would go, without touching: a button's centre, a tray slot's piece, or
// where to let go of the piece being held so that it lands on a cell (or in the trash). Driver
// pixels, for pointer commands or, in the page, for real touches (window.tessera.pagePoint).
json Driver::Locate(const Command& command, const Args& args) {
  using namespace Zorvik::Plenthor;
  if (args.empty()) throw CommandError(std::string("usage: ") + command.usage);
  RequireApp();
  Engine::Vec2 at;
  const std::string& what = args[0];
  // Each form is matched together with its number of words, so a known word with a wrong count
  // ends in the usage error at the bottom.
  if (what == "button" && (args.size() == 2 || args.size() == 3)) {
    // Uses the same search as click, so both mean the same button for the same HANDLER and N.
    at = ScreenCentre(*FindTapTarget(args[1], args.size() == 3 ? ParseCount(args[2], "N") : 1));
  } else if (what == "slot" && args.size() == 2) {
    const std::int64_t slot = ParseCount(args[1], "SLOT");
    BlockTrayManager* tray = BlockTrayManager::instance.Get();
    const Engine::Camera* cam = Engine::Camera::Main();
    if (!tray || !cam) throw CommandError("no play screen is open");
    if (slot < 1 || slot > 3) throw CommandError("SLOT is 1, 2 or 3");
    Engine::Object* object = tray->Slot(static_cast<int>(slot));
    if (!object || !tray->PieceIn(static_cast<int>(slot))) throw CommandError("slot " + args[1] + " holds no piece");
    at = cam->WorldToScreenPoint(object->WorldPosition()).XY();
  } else if (what == "drop" && (args.size() == 2 || args.size() == 3)) {
    // Needs a piece in hand, since the release point depends on the piece being held; a press on
    // its slot has to come first.
    GamePlay* play = GamePlay::instance.Get();
    if (!play) throw CommandError("no play screen is open");
    const Engine::Object* held = play->SelectedObject();
    if (!held) throw CommandError("no piece is held: press on a slot's piece first");
    // Two words mean the trash, three mean a row and a column.
    const bool trash = args.size() == 2;
    if (trash && args[1] != "trash") throw CommandError(std::string("usage: ") + command.usage);
    at = ReleasePoint(*held, trash ? TrashCentre(*play) : CellCentre(args[1], args[2]));
  } else {
    throw CommandError(std::string("usage: ") + command.usage);
  }
  // HitAt needs the engine's coordinates, so it gets the point as it is; only the reported y is
  // turned over.
  return {{"x", at.x}, {"y", Engine::Screen::height() - at.y}, {"hit", HitAt(at)}};
}

json Driver::PrefSet(const Command& command, const Args& args) {
  if (args.size() < 2) throw CommandError(std::string("usage: ") + command.usage);
  const std::string& key = args[0];
  const std::string& type = args[1];
  std::string value;
  // Joins the remaining words with single blanks, so a string loses its original spacing: "a   b"
  // is stored as "a b". With no third word a string is stored empty.
  for (std::size_t i = 2; i < args.size(); ++i) value += (i > 2 ? " " : "") + args[i];
  OpenStore();
  if (type == "int") {
    int v = 0;
    // The count is tested too, so a number followed by more words is refused and not partly read.
    if (args.size() != 3 || !Engine::NumberText::ParseInt(value, v)) throw CommandError("VALUE must be an integer");
    Engine::Prefs::SetInt(key, v);
  } else if (type == "float") {
    float v = 0;
    if (args.size() != 3 || !Engine::NumberText::ParseFloat(value, v)) throw CommandError("VALUE must be a number");
    Engine::Prefs::SetFloat(key, v);
  } else if (type == "string") {
    Engine::Prefs::SetString(key, value);
  } else {
    throw CommandError("the type must be int, float or string");
  }
  // An outside edit of the store: it is on disk at once.
  Engine::Prefs::Flush();
  return {};
}

json Driver::PrefGet(const Command& command, const Args& args) {
  NeedArgs(args, 1, command.usage);
  OpenStore();
  // Walks all entries because the answer needs the stored type as well as the value.
  for (const auto& [key, value] : Engine::Prefs::All())
    if (key == args[0]) return {{"key", key}, {"type", PrefType(value)}, {"value", PrefToJson(value)}};
  // An absent key is not an error: the answer is ok, with null for type and value.
  return {{"key", args[0]}, {"type", nullptr}, {"value", nullptr}};
}

json Driver::Dump(const Command& /*command*/, const Args& /*args*/) {
  return Dump();
}

// Works with or without an app. It is not a pure read: log lines, sounds and opened addresses are
// taken out as they are reported, so a second dump shows only what came after the first.
json Driver::Dump() {
  json d;
  d["time"] = Engine::Time::time();
  d["frame"] = Engine::Time::frameCount();
  d["running"] = static_cast<bool>(app_);
  d["screens"] = json::array();
  // The controller is asked for only while an app runs. Handles whose screen is already gone are
  // skipped, and one still being destroyed is listed as removing.
  if (const auto* root = app_ ? Zorvik::Plenthor::GameController::instance.Get() : nullptr)
    for (const auto& h : root->WindowStack)
      if (const Engine::Object* screen = h.Get())
        d["screens"].push_back({{"name", screen->Name()}, {"removing", screen->IsDestroying()}});
  json prefs = json::object();
  if (storeOpen_)
    for (const auto& [key, value] : Engine::Prefs::All()) prefs[key] = PrefToJson(value);
  d["prefs"] = prefs;
  json log = json::array();
  // Taking the lines removes them for other readers as well: an error reported here is no longer
  // there for a later check of the log.
  for (const auto& l : Engine::Log::Take())
    log.push_back({{"level", l.level == Engine::LogLevel::Error ? "error" : l.level == Engine::LogLevel::Debug ? "debug" : "info"},
                   {"text", l.text}});
  d["log"] = log;
  json sounds = json::array();
  d["soundsDropped"] = device_.DroppedSounds();
  for (const auto& s : device_.TakeSounds()) sounds.push_back({{"clip", s.clip}, {"volume", s.volume}, {"time", s.time}});
  d["sounds"] = sounds;
  d["music"] = {{"playing", device_.musicPlaying}, {"clip", device_.musicClip}, {"starts", device_.musicStarts}};
  d["urls"] = device_.TakeOpenedUrls();
  d["focus"] = app_ ? app_->HasFocus() : false;
  d["drawStamp"] = Engine::DrawStamp::Value();
  // The questions about the open store are asked only while it is open; a closed one reports
  // false, false and 0 writes. The keeper's two answers do not depend on that.
  d["store"] = {{"keeping", storeOpen_ && Engine::Prefs::KeepsChanges()}, {"pending", storeOpen_ && Engine::Prefs::HasPendingChanges()},
                {"writes", storeOpen_ ? Engine::Prefs::WriteCount() : 0},
                {"persistent", Engine::Prefs::KeeperKeeps()},
                {"lastError", Engine::Prefs::KeeperLastProblem().empty() ? json(nullptr) : json(Engine::Prefs::KeeperLastProblem())}};
  DumpServices(d, device_);
  if (options_.textState) d["text"] = options_.textState();
  if (app_) {
    // The chooser may not exist yet, so both of its fields have a fallback: not open, and an empty
    // list. The stored language is null until one has been saved.
    const auto* chooser = Zorvik::Plus::TransManager::instance.Get();
    d["language"] = {{"current", Engine::Localization::CurrentLanguage()},
                     {"system", device_.SystemLanguage()},
                     {"stored", storeOpen_ && Engine::Prefs::HasKey(Zorvik::Plus::TransManager::kLanguageKey)
                                    ? json(Engine::Prefs::GetString(Zorvik::Plus::TransManager::kLanguageKey))
                                    : json(nullptr)},
                     {"chooserOpen", chooser && chooser->IsOpen()},
                     {"offered", chooser ? chooser->OfferedLanguages() : std::vector<std::string>()}};
    DumpGame(d);
  }
  return d;
}

}  // namespace Tessera

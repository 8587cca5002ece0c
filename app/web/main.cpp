// tessera in the browser: the page runs the game through the scripted driver (so the page's
// window.tessera.command speaks the driver's protocol on the very game shown), with the page's
// device services and platform installed in place of the headless ones. The frame loop runs on
// requestAnimationFrame at the page's own pace and draws only frames whose picture changed.
//
// The store is the desktop's SQLite file, in /data: a folder of Emscripten's file system kept in
// IndexedDB (mounted and read back by pre.js before this starts). Whenever a frame, a notice or a
// command wrote the store, the store's files are copied into localStorage at once (a write
// IndexedDB has not finished when the browser is killed is then not lost: see StoreAhead.h) and
// the folder is written through to IndexedDB at the end of it. A browser
// that refuses IndexedDB (some private modes, a full disk, a quota) is heard as the store's keeper
// failing: the main screen's note says the game is not kept, until a write-through goes well.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/app/App.h"
#include "app/driver/Driver.h"
#include "app/driver/TextState.h"
#include "engine/core/Log.h"
#include "engine/data/Localization.h"
#include "engine/data/Prefs.h"
#include "engine/render/DrawList.h"
#include "engine/services/DeviceServices.h"
#include "game/services/TransManager.h"
#include "platform/gles/TextLayout.h"
#include "platform/web/StoreAhead.h"
#include "platform/web/WebDevice.h"
#include "platform/web/WebPlatform.h"

namespace {
using Platform::Web::WebPlatform;

constexpr const char* kDataDir = "/data";
constexpr const char* kAssetsDir = "/assets";
constexpr const char* kFontDir = "/fonts";
constexpr double kMaxDelta = 0.1;  // a stall does not throw the game forward
constexpr double kClipSliceSeconds = 0.002;  // a frame's share of making the music

// `record`: the store's files at `generation`, kept in localStorage at once (empty: unchanged).
EM_JS(void, PersistStore, (const char* record, double generation), {
  Module.tesseraPersist(UTF8ToString(record), generation);
});
// The store's copy the last run kept in localStorage (null: none), and what became of it.
EM_JS(char*, ReadAheadRecord, (), {
  var text = Module.tesseraReadAhead();
  if (text === null) return 0;
  var size = lengthBytesUTF8(text) + 1;
  var at = _malloc(size);
  stringToUTF8(text, at, size);
  return at;
});
EM_JS(void, AheadRecordIs, (double generation), { Module.tesseraAheadIs(generation); });
EM_JS(int, StoreReadFailed, (), { return tesseraSync.readError ? 1 : 0; });
// What keeping the store's copy costs, for the page's figures (window.tessera.ahead).
EM_JS(void, ReportAhead, (int bytes, double ms), {
  var a = window.tessera.ahead;
  a.copies += 1;
  a.bytes = bytes;
  a.lastMs = ms;
  a.longestMs = Math.max(a.longestMs, ms);
});
// A failed read of IndexedDB before the start: the game hears it as the store's first outcome.
EM_JS(void, ReportStoreRead, (), { Module.tesseraReportRead(); });
// The page's own message over the canvas, in the language tagged `tag`; `again` is the caption of its
// Play again button, none when empty.
EM_JS(void, ShowMessage, (const char* text, const char* again, const char* tag), {
  Module.tesseraMessage(UTF8ToString(text), UTF8ToString(again), UTF8ToString(tag));
});
EM_JS(void, HideMessage, (), { var box = document.getElementById("message"); if (box) box.hidden = true; });
// The game ended itself: the page goes back to where it was opened from, when there is such a page.
EM_JS(void, LeavePage, (), { Module.tesseraLeave(); });
EM_JS(void, FirstFrameShown, (), { Module.tesseraFirstFrame(); });
// The game's language, by name and by its tag (the page's own language from now on).
EM_JS(void, LanguageChosen, (const char* name, const char* tag), {
  Module.tesseraLanguage(UTF8ToString(name), UTF8ToString(tag));
});
EM_JS(void, EveryScriptWanted, (), { Module.tesseraAllFonts(); });
// How the music's making goes, for the page's figures (window.tessera.sounds).
EM_JS(void, ReportClipSlices, (int slices, double longestMs, double totalMs, int left), {
  window.tessera.sounds = { slices: slices, longestMs: longestMs, totalMs: totalMs, left: !!left };
});

Tessera::Driver::Options DriverOptions(Platform::Web::WebDevice& device) {
  Tessera::Driver::Options o;
  o.dataDir = kDataDir;
  o.assetsDir = kAssetsDir;
  o.device = &device;  // the driver records every call, then passes it on
  o.textState = Tessera::TextState;
  return o;
}

struct Page {
  Platform::Web::WebDevice device;
  Tessera::Driver driver{DriverOptions(device)};
  WebPlatform platform;
  std::string language;  // the one the fonts were last asked for
  bool everyScriptAsked = false;
  Engine::DrawList list;
  std::uint64_t drawnSignature = 0;
  Platform::Sdl::Letterbox drawnGeometry;
  bool redraw = true;
  bool firstShown = false;
  bool ended = false;
  double last = -1;
  std::int64_t writesPersisted = 0;
  double retryAt = 0;  // of a failed write-through
  // The store's copy ahead of IndexedDB; none when IndexedDB could not be read (nothing of this
  // run is kept then).
  std::unique_ptr<Platform::Web::StoreAhead> ahead;
  bool aheadFailing = false;  // the last copy could not be made (said once)
};
Page* page = nullptr;

// The page's own texts, from the game's table in the language it was played in. Before the game
// has read the table (it could not start), the page reads it itself, in the browser's language;
// English when the table cannot be read.
std::string PageText(const std::string& key, const char* english) {
  if (Engine::Localization::Languages().empty()) {
    const std::string path = std::string(kAssetsDir) + "/localization.tsv";
    if (Engine::Localization::LoadFile(path))
      Engine::Localization::SetLanguage(page->device.SystemLanguage());
    else
      Engine::Log::Error("the page's texts are in English: " + path + " could not be read");
  }
  std::string text = Engine::Localization::Text(key);
  return text.empty() ? english : text;
}

void ShowPageMessage(const std::string& text, bool canRestart) {
  const std::string again = canRestart ? PageText("PagePlayAgain", "Play again") : "";
  ShowMessage(text.c_str(), again.c_str(),
              Platform::Gles::TextLayout::LanguageTagOf(Engine::Localization::CurrentLanguage()).c_str());
}

void ShowNotStarted() {
  ShowPageMessage(PageText("PageNotStarted", "Tessera could not start. Reload the page or try another browser."), false);
}

// The store's files are copied into localStorage and its folder goes to IndexedDB when anything
// was written since the last time; after a write-through that failed, again now and then, so what
// it missed gets there once it can.
void Persist(bool always = false) {
  const std::int64_t writes = Engine::Prefs::InUse() ? Engine::Prefs::WriteCount() : -1;
  const double now = WebPlatform::Now();
  const bool retry = !Engine::Prefs::KeeperKeeps() && now >= page->retryAt;
  if (!always && !retry && writes == page->writesPersisted) return;
  std::string record;
  if (page->ahead && writes != page->writesPersisted) {
    std::string problem;
    record = page->ahead->Record(problem);
    if (record.empty() && !page->aheadFailing)
      Engine::Log::Error("the store's copy ahead of IndexedDB could not be made: " + problem);
    page->aheadFailing = record.empty();
  }
  page->writesPersisted = writes;
  page->retryAt = now + Engine::Prefs::kRetrySeconds;
  PersistStore(record.c_str(), page->ahead ? static_cast<double>(page->ahead->Generation()) : 0);
  if (!record.empty()) ReportAhead(static_cast<int>(record.size()), (WebPlatform::Now() - now) * 1000);
}

// At the start, before the store is opened: the store's copy the last run kept in localStorage
// goes over the folder IndexedDB gave back when it is newer (the browser was killed before
// IndexedDB had it), and is written through at once; one that cannot be used is said and dropped.
void RecoverStore() {
  if (StoreReadFailed()) return;  // the stored game was not read: nothing goes over it
  page->ahead = std::make_unique<Platform::Web::StoreAhead>(Tessera::StoreFilePath(kDataDir));
  char* text = ReadAheadRecord();
  const std::string record = text ? text : "";
  std::free(text);
  using Kind = Platform::Web::StoreAhead::Recovery::Kind;
  const Platform::Web::StoreAhead::Recovery r = page->ahead->Recover(record);
  if (!r.note.empty() && r.kind != Kind::Refused) Engine::Log::Error(r.note);  // a damaged generation file
  switch (r.kind) {
    case Kind::None: break;
    case Kind::Applied:
      Engine::Log::Info("the store's last changes (generation " + std::to_string(r.record) +
                        ") came back from its copy in localStorage; IndexedDB had generation " + std::to_string(r.kept));
      AheadRecordIs(static_cast<double>(r.record));
      PersistStore("", static_cast<double>(r.record));
      break;
    case Kind::AlreadyKept: AheadRecordIs(0); break;
    case Kind::Refused:
      Engine::Log::Error("the store's copy in localStorage was not used (" + r.note + "); IndexedDB's copy is");
      AheadRecordIs(0);
      break;
  }
}

// The app ended (the quit confirmation, the driver's quit or kill): the page says so and offers
// to play again, never a blank canvas; a quit the player confirmed also leaves the page.
void CheckEnded(bool playerQuit = false) {
  if (page->driver.GetApp() || page->ended) return;
  page->ended = true;
  Persist(true);
  ShowPageMessage(PageText("PageEnded", "Tessera has ended."), true);
  if (playerQuit) LeavePage();
}

void Frame() {
  try {
    Tessera::App* app = page->driver.GetApp();
    if (!app) return CheckEnded();
    const double now = WebPlatform::Now();
    const double delta = page->last < 0 ? 1.0 / 60.0 : std::clamp(now - page->last, 0.0, kMaxDelta);
    page->last = now;

    for (WebPlatform::Notice n : page->platform.TakeNotices())
      if (n == WebPlatform::Notice::Redraw) page->redraw = true;
    const Platform::Sdl::Letterbox& geometry = page->platform.UpdateGeometry(app->GetScene());
    page->device.SetScreenSize({static_cast<float>(geometry.width), static_cast<float>(geometry.height)});
    app->Step(delta);
    // A language of another script: the page fetches its fonts (once) and says when they are in.
    if (const std::string& language = Engine::Localization::CurrentLanguage(); language != page->language) {
      page->language = language;
      LanguageChosen(language.c_str(), Platform::Gles::TextLayout::LanguageTagOf(language).c_str());
    }
    if (const auto* chooser = Zorvik::Plus::TransManager::instance.Get();
        chooser && chooser->IsOpen() && !page->everyScriptAsked) {
      page->everyScriptAsked = true;
      EveryScriptWanted();
    }
    if (page->driver.Device().quitRequested) {
      // The game ended itself (the quit confirmation): the driver's quit is the orderly end.
      page->driver.Execute("quit");
      return CheckEnded(true);
    }
    Engine::Scene* scene = app->GetScene();
    if (!scene) return CheckEnded();
    const bool shownBefore = page->firstShown;
    // As in the window: the list is built and hashed only when something drawn may have changed.
    if (page->redraw || page->list.Stale(*scene) || geometry != page->drawnGeometry) {
      page->list.Build(*scene);
      const std::uint64_t signature = page->list.Signature();
      if (page->redraw || signature != page->drawnSignature || geometry != page->drawnGeometry ||
          !page->list.RenderRequests().empty()) {
        page->platform.Draw(page->list);
        page->drawnSignature = signature;
        page->drawnGeometry = geometry;
        page->redraw = false;
        if (!page->firstShown) {
          page->firstShown = true;
          FirstFrameShown();
        }
      }
    }
    // The first frame is shown before any clip is made; after it one quick clip a frame, then a
    // slice of the music a frame.
    if (shownBefore && page->device.MakeNextClip(kClipSliceSeconds)) {
      const Platform::Web::WebDevice::SliceFigures& f = page->device.Slices();
      ReportClipSlices(f.slices, f.longestMs, f.totalMs, f.left ? 1 : 0);
    }
    Persist();
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("the frame failed: ") + e.what());
  } catch (...) {
    Engine::Log::Error("the frame failed");
  }
}

// The page out of sight is a phone app sent away: the focus goes (the autosave), the play pauses
// and the store reaches IndexedDB before the browser may end the page.
void PageVisibility(bool hidden) {
  page->platform.OnVisibility(hidden);
  if (Tessera::App* app = page->driver.GetApp()) {
    if (hidden) {
      if (app->HasFocus()) app->Focus(false);
      app->Pause(true);
    } else {
      app->Pause(false);
      app->Focus(true);
      page->last = -1;  // the time away is not a frame
    }
  }
  Persist(hidden);
}
}  // namespace

extern "C" {

// The driver's protocol in the page: one command line in, its JSON answer out (valid until the
// next call).
EMSCRIPTEN_KEEPALIVE const char* tessera_command(const char* line) {
  static std::string answer;
  if (!page) return "{\"ok\":false,\"error\":\"the game has not started\"}";
  answer = page->driver.Execute(line ? line : "");
  page->redraw = true;
  if (page->driver.GetApp() && page->ended) {
    page->ended = false;  // started again by a command: the card goes
    HideMessage();
  }
  Persist();
  return answer.c_str();
}

// A point in the driver's pixels (the game's picture, from its top left) in CSS pixels of the page,
// where a real touch would go.
EMSCRIPTEN_KEEPALIVE const float* tessera_page_point(float x, float y) {
  static float point[2];
  if (!page) return nullptr;
  const Platform::Sdl::Letterbox& g = page->platform.Geometry();
  const Engine::Vec2 scale = g.DpiScale();
  const float top = static_cast<float>(g.drawableHeight - (g.y + g.height));  // the picture's top, from the top
  point[0] = (static_cast<float>(g.x) + x) / scale.x;
  point[1] = (top + y) / scale.y;
  return point;
}

EMSCRIPTEN_KEEPALIVE float* tessera_mix(int frames) { return page ? page->device.Mix(frames) : nullptr; }

EMSCRIPTEN_KEEPALIVE void tessera_visibility(int hidden) {
  if (page) PageVisibility(hidden != 0);
}

// The fonts of another script are in /fonts now, with their line in its fonts.tsv.
EMSCRIPTEN_KEEPALIVE void tessera_fonts_changed() {
  if (!page) return;
  std::string error;
  if (!page->platform.ReloadFonts(&error)) Engine::Log::Error("the fonts could not be read again: " + error);
  page->redraw = true;
}

// How the last read or write-through of the store's folder to IndexedDB went (pre.js).
EMSCRIPTEN_KEEPALIVE void tessera_store_outcome(int kept, const char* problem) {
  Engine::Prefs::KeeperOutcome(kept != 0, problem ? problem : "");
  if (page) page->redraw = true;
}

EMSCRIPTEN_KEEPALIVE void tessera_back() {
  if (page) page->platform.OnBack();
}

EMSCRIPTEN_KEEPALIVE void tessera_restart() {
  if (page && !page->driver.GetApp()) tessera_command("start");
}
}

int main() {
  page = new Page();
  Engine::Log::SetEcho(true);  // the driver keeps its log for the dump; the console shows it too
  std::string error;
  if (!page->platform.Init(kFontDir, &error)) {
    Engine::Log::Error(error);  // the console says why; the player, what to do
    ShowNotStarted();
    return 1;
  }
  page->device.RegisterClips();  // the clips themselves are made after the first frame
  ReportStoreRead();
  RecoverStore();
  const std::string started = page->driver.Execute("start");
  if (!page->driver.GetApp()) {
    Engine::Log::Error("the game did not start: " + started);
    ShowNotStarted();
    return 1;
  }
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}

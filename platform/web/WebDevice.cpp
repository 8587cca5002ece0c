/*
 * Carries out the game's device requests in the browser: small JavaScript functions do what only
 * the page can, and the C++ methods prepare their input and turn their answers into engine
 * results. A shared picture is encoded as PNG, handed over as a pointer into the program's memory,
 * and answered with a number that Shared translates. Clip making and mixing stay in C++, taking
 * from the browser only its clock.
 */
#include "platform/web/WebDevice.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "platform/common/DeviceFacts.h"
#include "platform/headless/PngFile.h"

namespace Platform::Web {
using namespace Engine;
namespace {
// The address has been checked (MayOpenAddress): a web or mail address, no quotes or spaces.
EM_JS(void, OpenInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(int, BrowserOnline, (), { return navigator.onLine ? 1 : 0; });
// The browser's languages, most preferred first, one per line.
EM_JS(char*, BrowserLanguages, (), {
  var list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ""];
  var text = list.join('\n');
  var size = lengthBytesUTF8(text) + 1;
  var at = _malloc(size);
  stringToUTF8(text, at, size);
  return at;
});
// A share in the page: 1 the share sheet took it, 2 the picture was downloaded, 3 the text went
// to the clipboard, 0 none of these is there. A share sheet needs the tap's user activation, which
// the frame after it still has.
EM_JS(int, ShareInPage, (const unsigned char* png, int size, const char* textPtr, const char* namePtr), {
  var text = UTF8ToString(textPtr), name = UTF8ToString(namePtr);
  var file = null;
  if (size > 0) {
    // The slice copies the bytes out of the program's memory, since the share or download may
    // still read them after the caller's vector is gone.
    try { file = new File([HEAPU8.slice(png, png + size)], name, { type: "image/png" }); } catch (e) { return 0; }
  }
  var data = file ? { files: [file] } : { text: text };
  if (navigator.share && (!file || (navigator.canShare && navigator.canShare(data)))) {
    // The promise settles after this function has returned, so a later failure can only be logged.
    // AbortError means the person closed the sheet, which is no error.
    navigator.share(data).catch(function (e) { if (e.name !== "AbortError") console.error("tessera: share: " + e); });
    return 1;
  }
  if (file) return Module.tesseraDownload(file, name) ? 2 : 0;
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(text).catch(function (e) { console.error("tessera: the clipboard took no text: " + e); });
    return 3;
  }
  return 0;
});

EM_JS(int, DownloadInPage, (const unsigned char* png, int size, const char* namePtr), {
  var name = UTF8ToString(namePtr);
  return Module.tesseraDownload(new Blob([HEAPU8.slice(png, png + size)], { type: "image/png" }), name) ? 1 : 0;
});

ShareResult Shared(int how, const std::string& name) {
  switch (how) {
    case 1: return {ShareResult::Kind::Sent, "the browser's share sheet"};
    case 2: return {ShareResult::Kind::PictureSaved, "downloaded as " + name};
    case 3: return {ShareResult::Kind::TextCopied, "clipboard"};
    default: Log::Error("share: this browser has no share sheet, downloads or clipboard for the page"); return {};
  }
}
}  // namespace

// An empty picture skips the encoder, so the log line carries a reason in brackets only when
// encoding itself failed.
ShareResult WebDevice::SharePicture(const Picture& picture) {
  std::string error;
  const std::vector<std::uint8_t> png =
      picture.Empty() ? std::vector<std::uint8_t>() : PngFile::Encode(picture.width, picture.height, picture.rgb, &error);
  if (png.empty()) {
    Log::Error("share: there is no picture to share" + (error.empty() ? std::string() : " (" + error + ")"));
    return {};
  }
  const std::string name = "tessera.png";
  return Shared(ShareInPage(png.data(), static_cast<int>(png.size()), "", name.c_str()), name);
}

// Size 0 selects the text path in ShareInPage, which then never reads the null picture pointer.
ShareResult WebDevice::ShareText(const std::string& text) { return Shared(ShareInPage(nullptr, 0, text.c_str(), ""), ""); }

// The result speaks for the file in the page alone: a failed download is logged and still returns
// true.
bool WebDevice::SavePicture(const std::string& path, const Picture& picture) {
  if (!PngFile::Save(path, picture)) return false;
  std::string error;
  const std::vector<std::uint8_t> png = PngFile::Encode(picture.width, picture.height, picture.rgb, &error);
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
  const std::string name = path.substr(path.find_last_of('/') + 1);
  // The page's files are out of the player's reach: the picture is also offered as a download.
  if (png.empty() || !DownloadInPage(png.data(), static_cast<int>(png.size()), name.c_str()))
    Log::Error("the picture " + path + " was saved in the page but could not be downloaded");
  return true;
}

std::string WebDevice::DeviceId() const {
  // Kept only once Prefs is in use; an earlier call returns an empty id and a later one tries
  // again.
  if (deviceId_.empty() && Prefs::InUse()) deviceId_ = StoredDeviceId();
  return deviceId_;
}

std::string WebDevice::SystemLanguage() const {
  char* text = BrowserLanguages();
  std::string languages = text ? text : "";
  // BrowserLanguages allocated the text with malloc, so it is freed here once copied.
  std::free(text);
  // For "de\nfr" the passes start at 0 and 3, and at = 6 ends the loop.
  for (std::size_t at = 0; at <= languages.size();) {
    const std::size_t end = std::min(languages.find('\n', at), languages.size());
    const std::string name = LocaleName(languages.substr(at, end - at));
    if (!name.empty()) return name;
    at = end + 1;
  }
  return "English";
}

bool WebDevice::MakeNextClip(double seconds) {
  const double start = emscripten_get_now();
  // The page's clock counts milliseconds: 0.004 seconds allows 4.
  const double until = start + seconds * 1000;
  const int slicesBefore = clips_.Slices();
  const bool made = clips_.MakeNext(Time::unscaledTime(), [until] { return emscripten_get_now() < until; });
  // Only calls that advanced the slice count enter the timing figures.
  if (clips_.Slices() != slicesBefore) {
    const double took = emscripten_get_now() - start;
    slices_.slices = clips_.Slices();
    slices_.longestMs = std::max(slices_.longestMs, took);
    slices_.totalMs += took;
  }
  slices_.left = clips_.Left();
  return made;
}

float* WebDevice::Mix(int frames) {
  frames = std::clamp(frames, 0, 16384);
  // Two floats a frame, left and right; a later call may move the buffer, so the pointer holds
  // only until then.
  block_.resize(static_cast<std::size_t>(frames) * 2);
  mixer_.Mix(block_.data(), frames);
  return block_.data();
}

void WebDevice::OpenURL(const std::string& url) {
  if (MayOpenAddress(url)) OpenInNewTab(url.c_str());
}

NetworkReachability WebDevice::Reachability() const {
  // onLine does not tell the kind of network, so being online is always reported as a local one.
  return BrowserOnline() ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace Platform::Web

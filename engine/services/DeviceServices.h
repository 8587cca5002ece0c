#pragma once
// What the game asks of the device and the system. The platform supplies one implementation
// (the headless one records every call, so tests and the driver can see them).
#include <string>

#include "engine/core/Math.h"
#include "engine/media/Picture.h"

namespace Engine {

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// What became of a share: handed to a share sheet, or (where there is none, on the desktop) the
// picture saved in the user's pictures folder or the text put on the clipboard; `detail` names
// where. The outcome of a share sheet itself (shared, cancelled) is never known.
struct ShareResult {
  enum class Kind { Failed, Sent, PictureSaved, TextCopied };
  Kind kind = Kind::Failed;
  std::string detail;
};

class DeviceServices {
public:
  virtual ~DeviceServices() = default;
  // Sound: a clip, by name, played once; the looping music, started and stopped.
  virtual void PlayClip(const std::string& clip, float volume) = 0;
  virtual void StartMusic(const std::string& clip, float volume, bool loop) = 0;
  virtual void StopMusic() = 0;
  // An address opened in the system (browser, store).
  virtual void OpenURL(const std::string& url) = 0;
  virtual std::string DeviceId() const = 0;
  // The system language by its English name ("English", "French", ...).
  virtual std::string SystemLanguage() const = 0;
  virtual Vec2 ScreenSize() const = 0;
  virtual NetworkReachability Reachability() const = 0;
  // The app asks to end; the platform ends the frame loop after the current frame.
  virtual void Quit() = 0;
  // The share sheet with a picture (sent as PNG) or a text. Without one: Failed, logged.
  virtual ShareResult SharePicture(const Picture& picture);
  virtual ShareResult ShareText(const std::string& text);
  // A picture written as a PNG file at `path` (a full path); false, logged, when it was not.
  virtual bool SavePicture(const std::string& path, const Picture& picture);
  // A picture file read and decoded; false, logged, when it cannot be (missing, not a picture).
  virtual bool LoadPicture(const std::string& path, Picture& out);
};

// The current services, set by the platform at start-up. Never null: until a platform installs
// its own, a quiet default answers (silent, offline, 1080 x 1920, English).
class Services {
public:
  static DeviceServices& Device();
  static void Install(DeviceServices* services);  // not owned; nullptr restores the default
};

}  // namespace Engine

#pragma once
// A development aid: the key C saves a capture of the screen at twice its resolution as
// "IMG" + number + ".PNG" in the app's data folder. The number is stored, so later runs never
// overwrite earlier captures.
#include <string>

#include "engine/core/Object.h"
#include "engine/flow/Routine.h"

namespace Zorvik::Plenthor {

class CaptureScreenshot : public Engine::Component {
public:
  static constexpr const char* kIndexKey = "captureIndex";
  static constexpr int kScale = 2;
  static constexpr int kMaxWaitFrames = 30;  // for a share picture under way

  int captureIndex = 0;

  void Start() override;
  void Update() override;

  // The file of capture `index`: the data folder, "/IMG", the number, ".PNG"; empty without a
  // data folder (the capture is then kept in memory only).
  static std::string CapturePath(int index);

private:
  Engine::Routine Capture(int index);
};

}  // namespace Zorvik::Plenthor

#pragma once
// The trash: its count (0 empty, 5 after one discard, 10 full), its meter and its icon.
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"

namespace Zorvik::Plenthor {

class ExtraManager : public Engine::Component {
public:
  static inline Engine::Handle<ExtraManager> instance;

  Engine::Handle<Engine::Slider> trash;  // the fill meter, 0 to 1; also where the discard effect plays
  int trashNum = 0;
  Engine::Handle<Engine::Object> trashImg, trashvideoImg;

  void Awake() override { instance = this; }  // every new trash control takes over
  void Start() override { SetSlider(trashNum); }
  void RemapReferences(const Engine::CloneMap& map) override {
    map.Remap(trash);
    map.Remap(trashImg);
    map.Remap(trashvideoImg);
  }

  static constexpr int kFull = 10;

  void SetSlider(int Num);
  void Aniplay();
  void DrapTrash();
  // The trash control's tap: a full trash asks for the rewarded video.
  void TrashClear();
  // A count of 10 or more is full, so a full trash is always offered the video.
  bool IsFull() const { return trashNum >= kFull; }
  // A stored count that is no multiple of 5 still lands within 0 to 10.
  static int ClampCount(int count);
};

}  // namespace Zorvik::Plenthor

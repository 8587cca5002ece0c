#include "game/board/ExtraManager.h"

#include "game/savegame/GameDataManager.h"

namespace Zorvik::Plenthor {

void ExtraManager::SetSlider(int Num) {
  if (Engine::Slider* s = trash.Get()) s->SetValue(static_cast<float>(Num) / 10.0f);
  Aniplay();
}

void ExtraManager::Aniplay() {
  // The video icon offers a rewarded video for a full trash; with no video loaded it stays hidden.
  const bool videoLoaded = false;
  const bool offerVideo = trashNum == 10 && videoLoaded;
  if (Engine::Object* img = trashImg.Get()) img->SetActive(!offerVideo);
  if (Engine::Object* video = trashvideoImg.Get()) video->SetActive(offerVideo);
}

void ExtraManager::DrapTrash() {
  trashNum += 5;
  if (GameDataManager* data = GameDataManager::instance.Get())
    data->SetFixed("trashNum", "trashNum", std::to_string(trashNum));
  SetSlider(trashNum);
}

}  // namespace Zorvik::Plenthor

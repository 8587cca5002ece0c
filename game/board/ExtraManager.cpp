/*
 * Keeps the trash count within 0 to 10 and brings the stored value, the meter and the icon in line
 * with it after a discard. DrapTrash changes the count, then SetSlider moves the meter and has
 * Aniplay choose the icon.
 */
#include "game/board/ExtraManager.h"

#include "engine/core/Log.h"
#include "game/savegame/GameDataManager.h"
#include "game/services/RAD.h"

namespace Zorvik::Plenthor {

// Num sets only the meter, 5 giving 0.5; the icon follows trashNum, so trashNum must be updated
// first.
void ExtraManager::SetSlider(int Num) {
  if (Engine::Slider* s = trash.Get()) s->SetValue(static_cast<float>(Num) / 10.0f);
  Aniplay();
}

void ExtraManager::Aniplay() {
  // The video icon offers a rewarded video for a full trash; with no video loaded it stays hidden.
  const Zorvik::Plus::RAD* rad = Zorvik::Plus::RAD::RADs.Get();
  const bool offerVideo = IsFull() && rad && rad->IsLoaded();
  if (Engine::Object* img = trashImg.Get()) img->SetActive(!offerVideo);
  if (Engine::Object* video = trashvideoImg.Get()) video->SetActive(offerVideo);
}

void ExtraManager::DrapTrash() {
  // At 10 another discard makes 15, which is cut back to 10.
  trashNum = ClampCount(trashNum + 5);
  if (GameDataManager* data = GameDataManager::instance.Get())
    data->SetFixed("trashNum", "trashNum", std::to_string(trashNum));
  SetSlider(trashNum);
}

void ExtraManager::TrashClear() {
  if (!IsFull()) return;
  if (Zorvik::Plus::RAD* rad = Zorvik::Plus::RAD::RADs.Get())
    rad->ShowRewardBasedVideo();
  else
    Engine::Log::Info("Reward based video ad is not ready yet");
}

int ExtraManager::ClampCount(int count) { return count < 0 ? 0 : (count > kFull ? kFull : count); }

}  // namespace Zorvik::Plenthor

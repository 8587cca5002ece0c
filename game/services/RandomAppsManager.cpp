/*
 * Moves a fixed set of app entries between two parents, holder and gamelist; the parent decides
 * whether an entry is on show. Awake reads the list and creates the entries in holder,
 * RandomShowCtrl draws some into gamelist and spaces them, and RandomAppsHide puts them back.
 * gamelistnum tells RandomShowCtrl whether to show or to hide.
 */
#include "game/services/RandomAppsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Zorvik::Plus {

void RandomAppsManager::Awake() {
  Instance = this;
  appsInfo.init(textAsset);
  if (wordsAsset) appsInfo.AddWords(*wordsAsset, AppParseManager::kWordsFile);
  for (const AppInfo& info : appsInfo.GetAppList()) CreateAppUI(info);
}

void RandomAppsManager::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}

void RandomAppsManager::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(entryTemplate);
  map.Remap(holder);
  map.Remap(gamelist);
  map.Remap(help);
  // The list holds handles as well, so they need the same remapping as the named fields.
  for (auto& entry : uiList) map.Remap(entry);
}

void RandomAppsManager::CreateAppUI(const AppInfo& info) {
  const Engine::Object* source = entryTemplate.Get();
  Engine::Object* box = holder.Get();
  if (!source || !box) return;
  Engine::Object* entry = Engine::Object::Instantiate(source, box);
  entry->SetName("App_" + info.id);
  entry->SetLocalScale({1, 1, 1});
  entry->SetLocalPosition({0, 0, 0});
  entry->SetActive(true);
  AppButton* button = entry->GetComponent<AppButton>();
  if (!button) {
    Engine::Log::Error("RandomAppsManager: the entry template has no AppButton");
    // Without an AppButton the entry could not join uiList, and RandomAppsHide would never bring
    // it back. It is destroyed at once so that it is not left in holder to be drawn.
    Engine::Object::DestroyImmediate(entry);
    return;
  }
  button->SetInfo(info);
  uiList.emplace_back(button);
}

void RandomAppsManager::RandomShowCtrl() {
  if (Locked) return;
  if (gamelistnum != 0) {
    RandomAppsHide();
    return;
  }
  const Engine::Object* box = holder.Get();
  // Each entry drawn leaves holder, so none comes up twice, and a short list ends the loop early:
  // three apps give three entries. The count rises on every pass, even when _showIcon moves
  // nothing, so the loop always ends.
  while (gamelistnum < kShown && box && box->ChildCount() > 0) {
    RandomAppsShow();
    ++gamelistnum;
  }
  Arrange();
}

void RandomAppsManager::RandomAppsShow() {
  const Engine::Object* box = holder.Get();
  if (!box || box->ChildCount() == 0) return;
  _showIcon(Engine::Random::Range(0, static_cast<int>(box->ChildCount())));
  if (Engine::Object* h = help.Get()) h->SetActive(true);
}

void RandomAppsManager::_showIcon(int index) {
  Engine::Object* box = holder.Get();
  Engine::Object* list = gamelist.Get();
  Engine::Object* entry = box && index >= 0 ? box->Child(static_cast<std::size_t>(index)) : nullptr;
  if (!entry || !list) return;
  entry->SetParent(list, false);
}

void RandomAppsManager::RandomAppsHide() {
  gamelistnum = 0;
  Engine::Object* box = holder.Get();
  // Walks uiList rather than the children of gamelist, which shrink in number as entries are moved
  // out.
  for (const auto& handle : uiList) {
    AppButton* button = handle.Get();
    if (!button || !box) continue;
    Engine::Object* entry = button->GetObject();
    entry->SetParent(box, false);
    entry->SetLocalPosition({0, 0, 0});
  }
  if (Engine::Object* h = help.Get()) h->SetActive(false);
  // The link window belongs to the entries: it goes with them.
  if (LinkManager* window = LinkManager::instance.Get(); window && window->IsOpen()) window->CloseWindow();
}

// Child order is also the order from left to right, because Arrange places the children by index.
std::vector<const AppButton*> RandomAppsManager::Shown() const {
  std::vector<const AppButton*> shown;
  if (const Engine::Object* list = gamelist.Get())
    for (std::size_t i = 0; i < list->ChildCount(); ++i)
      if (const AppButton* b = list->Child(i)->GetComponent<AppButton>()) shown.push_back(b);
  return shown;
}

void RandomAppsManager::Arrange() {
  Engine::Object* list = gamelist.Get();
  if (!list) return;
  const std::size_t n = list->ChildCount();
  // Centres the row on 0: four entries land at -277.5, -92.5, 92.5 and 277.5, and a single one at
  // 0.
  for (std::size_t i = 0; i < n; ++i)
    list->Child(i)->SetAnchoredPosition({(static_cast<float>(i) - static_cast<float>(n - 1) / 2) * kEntrySpacing, 0});
}

}  // namespace Zorvik::Plus

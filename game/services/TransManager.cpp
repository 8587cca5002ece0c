/*
 * Applies the game's language at start-up and when a chooser entry is pressed, and opens and
 * closes the chooser window. Start tries the language set for this run, then the stored one, or
 * the device's when none is stored. The first pick and every press go through Changelanguage,
 * which switches the localization and then stores the name. Object names link the parts: the
 * children of TransList are named after their languages, and an entry passes on its own object's
 * name.
 */
#include "game/services/TransManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/data/Localization.h"
#include "engine/data/Prefs.h"
#include "engine/services/DeviceServices.h"
#include "game/screens/ButtonGate.h"
#include "game/screens/KeptWindow.h"

namespace Zorvik::Plus {

namespace {
// Each language's name for itself, as its speakers write it in a list of languages.
const std::pair<const char*, const char*> kOwnNames[] = {
    {"English", "English"},
    {"French", "Français"},
    {"Spanish", "Español"},
    {"Italian", "Italiano"},
    {"German", "Deutsch"},
    {"Korean", "한국어"},
    {"Chinese", "简体中文"},
    {"Japanese", "日本語"},
    {"Russian", "Русский"},
    {"Portuguese", "Português"},
    {"Polish", "Polski"},
    {"Bengali", "বাংলা"},
    {"Bosnian", "Bosanski"},
    {"Catalan", "Català"},
    {"Czech", "Čeština"},
    {"Welsh", "Cymraeg"},
    {"Danish", "Dansk"},
    {"Finnish", "Suomi"},
    {"Hindi", "हिन्दी"},
    {"Croatian", "Hrvatski"},
    {"Hungarian", "Magyar"},
    {"Indonesian", "Bahasa Indonesia"},
    {"Dutch", "Nederlands"},
    {"Slovak", "Slovenčina"},
    {"Albanian", "Shqip"},
    {"Serbian", "Српски"},
    {"Swedish", "Svenska"},
    {"Swahili", "Kiswahili"},
    {"Tamil", "தமிழ்"},
    {"Thai", "ไทย"},
    {"Turkish", "Türkçe"},
    {"Vietnamese", "Tiếng Việt"},
    {"Arabic", "العربية"},
    {"ChineseTW", "繁體中文"},
};
}  // namespace

// The latest instance to wake takes over the handle.
void TransManager::Awake() { instance = this; }

void TransManager::OnDestroy() {
  // If a newer instance has taken the handle, the end of this one must not clear it.
  if (instance.Get() == this) instance = nullptr;
}

// Passes both handles through the clone map, so that a copy works on its own window and list and
// not on the source's.
void TransManager::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(TransUI);
  map.Remap(TransList);
}

void TransManager::Start() {
  // kNeverChosen is also the default, so a missing key and a stored "null" both lead to the
  // first-run branch.
  std::string name = Engine::Prefs::GetString(kLanguageKey, kNeverChosen);
  Engine::Log::Info("userlanguage" + name);
  if (!runLanguage.empty()) {
    // Chosen for this run on the command line: the stored choice is left as it is.
    if (Engine::Localization::SetLanguage(runLanguage)) {
      Engine::Log::Info("language for this run: " + Engine::Localization::CurrentLanguage());
      return;
    }
    Engine::Log::Error("unknown language " + runLanguage + " for this run; using the usual one");
  }
  if (name == kNeverChosen) {
    name = Engine::Services::Device().SystemLanguage();
    const std::vector<std::string> offered = OfferedLanguages();
    // The match is exact, so a device language the chooser lacks, or spells in another letter
    // case, becomes English. The same happens when TransList is not set, since the offered list is
    // then empty.
    if (std::find(offered.begin(), offered.end(), name) == offered.end()) name = "English";
    // On success this stores the pick as well, so later starts take the stored name and no longer
    // follow the device's language.
    Changelanguage(name);
    return;
  }
  if (!Changelanguage(name)) {
    // A stored name the table does not know (an edited or foreign store): play in English and
    // leave the stored value to the player's next choice.
    Engine::Log::Error("the stored language \"" + name + "\" is unknown; using English");
    Engine::Localization::SetLanguage("English");
  }
}

bool TransManager::Changelanguage(const std::string& name) {
  if (!Engine::Localization::SetLanguage(name)) return false;
  Engine::Prefs::SetString(kLanguageKey, name);
  Engine::Log::Info("changelanguage" + name);
  return true;
}

void TransManager::UIShow() { Plenthor::KeptWindow::Open(GetObject(), TransUI.Get()); }

void TransManager::UIHide() { Plenthor::KeptWindow::OnCloseButton(GetObject(), TransUI.Get()); }

void TransManager::CloseWindow() { Plenthor::KeptWindow::Close(GetObject(), TransUI.Get()); }

bool TransManager::IsOpen() const { return Plenthor::KeptWindow::IsOpen(TransUI.Get()); }

std::vector<std::string> TransManager::OfferedLanguages() const {
  std::vector<std::string> names;
  if (const Engine::Object* list = TransList.Get())
    for (std::size_t i = 0; i < list->ChildCount(); ++i) names.push_back(list->Child(i)->Name());
  return names;
}

std::vector<std::string> TransManager::ChooserLanguages() {
  std::vector<std::string> names;
  for (const std::string& known : Engine::Localization::KnownLanguageNames()) {
    const std::string spelled = Engine::Localization::FindLanguage(known);
    // A name is kept only when the lookup returns it unchanged; a different spelling, even just in
    // letter case, drops it.
    if (spelled == known) names.push_back(known);
  }
  return names;
}

std::string TransManager::OwnName(const std::string& language) {
  // The comparison is exact: "French" gives "Français", while "french" finds no pair and comes
  // back as it is.
  for (const auto& [name, own] : kOwnNames)
    if (language == name) return own;
  return language;
}

void LanguageEntry::OnEntryPressed() {
  TransManager* manager = TransManager::instance.Get();
  // With no manager alive the press does nothing, not even the click sound.
  if (!manager) return;
  Plenthor::PlayClick();
  // The entry's object name is what the store keeps; it goes through the one checked way in.
  if (!manager->Changelanguage(GetObject()->Name()))
    Engine::Log::Error("the chooser's entry " + GetObject()->Name() + " names no language of the table");
}

}  // namespace Zorvik::Plus

#pragma once
// The language of the game: picked at start-up (the player's stored choice, else the system's
// language when the chooser offers it, else English) and the chooser window that changes it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace Zorvik::Plus {

class TransManager : public Engine::Component {
public:
  static inline Engine::Handle<TransManager> instance;
  static constexpr const char* kLanguageKey = "userlanguage";
  static constexpr const char* kNeverChosen = "null";
  // The chooser's object, under the canvas; its name is also its name on the window stack.
  static constexpr const char* kObjectName = "TranslationManager";
  // A language for this run only (the desktop's --lang); empty for none. Never stored.
  static inline std::string runLanguage;

  Engine::Handle<Engine::Object> TransUI;    // the chooser window
  Engine::Handle<Engine::Object> TransList;  // one entry per offered language, named after it

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  // Switches to a language the table has (any letter case) and stores `name` as given. Any other
  // name is refused: nothing changes, nothing is stored.
  bool Changelanguage(const std::string& name);
  // Opens the chooser in front of the canvas, on the window stack.
  void UIShow();
  // The close button: the back action, which closes the chooser while it is on top.
  void UIHide();
  // Hides the window and takes it off the window stack (the back action, a close from below).
  void CloseWindow();
  bool IsOpen() const;

  // The languages the chooser offers, in its order.
  std::vector<std::string> OfferedLanguages() const;
  // The languages the chooser can offer: those of the table that the game knows by name, in
  // the game's order.
  static std::vector<std::string> ChooserLanguages();
  // The language's name written in that language ("Français" for French); the name itself when
  // the game has none.
  static std::string OwnName(const std::string& language);
};

// One entry of the chooser: a button whose object is named after its language.
class LanguageEntry : public Engine::Component {
public:
  std::string language;
  void OnEntryPressed();
};

}  // namespace Zorvik::Plus

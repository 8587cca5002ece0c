/*
 * Collects the state of the running game into one JSON object, part by part, by reading the
 * singletons and static fields that the screens and managers keep. DumpGame is the entry point: it
 * fills the object it is given and ends by calling DumpSettings for the menus, dates and pauses. A
 * part whose owner does not exist is mostly written as null, so a reader can tell a missing screen
 * from a zero. Positions go through the main camera and are flipped to count from the top left,
 * and BoxJson and ClockJson are open to other code for the same reason: one way of measuring.
 */
#include "app/driver/GameDump.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "game/board/Block.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/board/ExtraManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Recover.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ColorEquality.h"
#include "game/screens/InputManager.h"
#include "game/screens/MenuPanelFit.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/presentation/ThemeManager.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/DateTimeManager.h"
#include "game/screens/GameController.h"
#include "game/screens/GameOver.h"
#include "game/tutorial/ClassicHelp_Gameplay.h"
#include "game/screens/Settings.h"
#include "game/screens/SettingsContent.h"
#include "game/presentation/SettingSwitch.h"
#include "engine/core/WallClock.h"
#include "engine/data/Prefs.h"

using nlohmann::json;
using namespace Zorvik::Plenthor;

namespace Tessera {

namespace {
json ColorJson(const Engine::Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

// A world point in driver pixels (origin at the top left).
json PixelJson(const Engine::Vec3& world) {
  // Without a main camera there is nothing to project with, so the point becomes null rather than
  // a wrong position.
  const Engine::Camera* camera = Engine::Camera::Main();
  if (!camera) return nullptr;
  const Engine::Vec3 p = camera->WorldToScreenPoint(world);
  // The camera's y grows upwards and the driver's grows downwards. On a screen 1920 high, a camera
  // y of 1900 becomes 20.
  return json::array({p.x, Engine::Screen::height() - p.y});
}

}  // namespace

// Projects corners to the screen and keeps the smallest and largest x and y, so a rotated
// rectangle gives the upright box around it. A null object also gives null, which lets callers
// pass on a failed lookup unchecked.
json BoxJson(const Engine::Object* o, bool imagesOnly) {
  const Engine::Camera* camera = Engine::Camera::Main();
  if (!camera || !o) return nullptr;
  // The bounds start inside out, so the first corner added replaces all four. They also serve as
  // the mark for "nothing added", tested at the end.
  float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
  // Widens the bounds by one object's four corners. Two images spanning x 100 to 200 and 200 to
  // 300 leave left at 100 and right at 300.
  auto add = [&](const Engine::Object& r) {
    Engine::Vec3 corners[4];
    r.WorldCorners(corners);
    for (const Engine::Vec3& c : corners) {
      const Engine::Vec3 p = camera->WorldToScreenPoint(c);
      // Flip y before comparing: the corner highest on the screen then has the smallest y and ends
      // up in top.
      const float y = static_cast<float>(Engine::Screen::height()) - p.y;
      left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  };
  // With imagesOnly the object's own rectangle does not count by itself, only the active images
  // found by the search. Hidden images are skipped, as they would stretch the box over parts
  // nobody sees.
  if (imagesOnly) {
    for (const Engine::Image* image : o->GetComponentsInChildren<Engine::Image>())
      if (image->GetObject()->ActiveInHierarchy()) add(*image->GetObject());
  } else {
    add(*o);
  }
  // Still inside out means no image was added, so null is returned instead of the 1e30 start
  // values.
  if (left > right) return nullptr;
  return json::array({left, top, right, bottom});
}

namespace {

const char* PhaseName(ClassicHelp_Gameplay::Phase phase) {
  switch (phase) {
    case ClassicHelp_Gameplay::Phase::FirstMove: return "first move";
    case ClassicHelp_Gameplay::Phase::SecondMove: return "second move";
    case ClassicHelp_Gameplay::Phase::Done: return "done";
  }
  // Reached for a phase without a case above; the dump then shows an empty string.
  return "";
}

// The classic tutorial on the open play screen, or null.
json TutorialJson(const GamePlay* play) {
  // The tutorial is a component on the play screen's own object, so no play screen means no
  // tutorial either.
  const ClassicHelp_Gameplay* tutorial = play ? play->GetObject()->GetComponent<ClassicHelp_Gameplay>() : nullptr;
  if (!tutorial) return nullptr;
  json lit = json::array();
  for (const auto& [r, c] : tutorial->LitCells()) lit.push_back({r, c});
  // The hand image may be absent. Only "at" depends on it; "from" and "to" come from positions the
  // tutorial stores and are reported regardless.
  const Engine::Object* hand = tutorial->handImage.Get();
  // "running" asks the play screen while the phase comes from the component, so a tutorial that is
  // present but not running is still described in full.
  return {{"running", play->RunningTutorial() != nullptr},
          {"phase", PhaseName(tutorial->CurrentPhase())},
          {"selectableSlots", tutorial->SelectableSlots()},
          {"litCells", lit},
          {"hand",
           {{"shown", tutorial->HandShown()},
            {"at", hand ? PixelJson(hand->WorldPosition()) : json()},
            {"from", PixelJson(tutorial->blockPosition)},
            {"to", PixelJson(tutorial->targetPosition)}}},
          {"texts", tutorial->ShownTextKeys()}};
}

// A missing label and an empty one both read as an empty string here; where the difference
// matters, look at another field of the same part.
std::string TextOf(const Engine::Handle<Engine::Text>& t) { return t ? t->GetText() : std::string(); }

// Parked objects of one pool, counted by name.
json PoolJson(const Engine::Handle<Engine::Object>& pool) {
  // Must start as an object, not null: value() below throws on anything that is not an object. An
  // empty or missing pool thus gives {} rather than null.
  json counts = json::object();
  if (Engine::Object* p = pool.Get())
    for (std::size_t i = 0; i < p->ChildCount(); ++i) {
      const Engine::Object* c = p->Child(i);
      // An object already being destroyed may still hang under the pool, but it is no longer a
      // parked one, so it is not counted.
      if (c->IsDestroying()) continue;
      // value() gives 0 for a name not seen yet. Children named A, A and B end as {"A": 2, "B":
      // 1}.
      counts[c->Name()] = counts.value(c->Name(), 0) + 1;
    }
  return counts;
}
json SwitchJson(const Engine::Object* menu, const char* name) {
  // Null covers three cases alike: no menu, no object of that name under it, or an object without
  // a SettingSwitch.
  const Engine::Object* o = menu ? menu->FindDeep(name) : nullptr;
  const auto* control = o ? o->GetComponent<SettingSwitch>() : nullptr;
  if (!control) return nullptr;
  // "on" is what the knob shows and "setting" is what the switch stands for. They are read
  // separately, so a knob that disagrees with its setting can be seen in the dump.
  return {{"knobX", control->KnobX()},
          {"on", control->KnobOn()},
          {"sliding", control->IsSliding()},
          {"setting", control->SettingIsOn()}};
}

// The buttons of a menu's panel while it is up: each one's object name and screen box.
json PanelButtonsJson(const Engine::Object* content) {
  // Stays an empty array while the content is hidden or has no child named Panel, so a reader can
  // loop over it without a null check.
  json buttons = json::array();
  const Engine::Object* panel = content && content->ActiveInHierarchy() ? content->FindChild("Panel") : nullptr;
  if (!panel) return buttons;
  for (const Engine::Button* button : panel->GetComponentsInChildren<Engine::Button>())
    if (button->GetObject()->ActiveInHierarchy())
      buttons.push_back({{"name", button->GetObject()->Name()}, {"box", BoxJson(button->GetObject(), false)}});
  return buttons;
}

// Takes the menu's parts one step at a time, each allowed to be missing. A menu without a Settings
// component still gives an object, with its flags false and its panel fields null.
json MenuJson(const Engine::Handle<Engine::Object>& handle) {
  const Engine::Object* menu = handle.Get();
  if (!menu) return nullptr;
  const auto* settings = menu->GetComponent<Zorvik::Plus::Settings>();
  const Engine::Object* content = settings ? settings->SettingContent.Get() : nullptr;
  const Engine::Image* button = settings ? settings->MenuButtonImage.Get() : nullptr;
  const Engine::Object* panel = content ? content->FindChild("Panel") : nullptr;
  const auto* fit = panel ? panel->GetComponent<Zorvik::Plus::MenuPanelFit>() : nullptr;
  // "open", "onStack" and "panelVisible" come from three different places and may differ. The
  // panel's fit is given even while the panel is hidden, but its box only while it is active.
  return {{"shown", menu->ActiveInHierarchy()},
          {"open", settings && settings->isMenuOpened},
          {"onStack", settings && settings->IsOnStack()},
          {"panelVisible", content && content->ActiveInHierarchy()},
          {"buttonSprite", button ? button->GetSprite() : std::string()},
          {"panelFit", fit ? json(fit->Fit()) : json()},
          {"panelBox", panel && panel->ActiveInHierarchy() ? BoxJson(panel, false) : json()},
          {"buttons", PanelButtonsJson(content)},
          {"switches",
           {{"theme", SwitchJson(menu, "ThemeButton")},
            {"sound", SwitchJson(menu, "SoundButton")},
            {"music", SwitchJson(menu, "MusicButton")}}}};
}

// The settings menus, the rating request, the date bookkeeping and why the play is paused.
void DumpSettings(json& out) {
  const SettingsContent* layer = SettingsContent::instance.Get();
  out["settings"] = layer ? json{{"main", MenuJson(layer->settings_main)}, {"gameplay", MenuJson(layer->settings_gameplay)}}
                          : json();
  // The rating request has no singleton read here; it counts as open when a window named
  // ReviewScreen is in the controller's list. Renaming that window would make this read false.
  bool reviewOpen = false;
  if (const GameController* root = GameController::instance.Get())
    for (const std::string& name : root->WindowNames()) reviewOpen = reviewOpen || name == "ReviewScreen";
  out["review"] = {{"open", reviewOpen}, {"HasReviewedApp", Engine::Prefs::GetInt("HasReviewedApp", 0)}};
  const DateTimeManager* dates = DateTimeManager::instance.Get();
  // The two dates are read from the preferences, so they are there without a DateTimeManager, as
  // empty strings if never stored. Only lastOpenedDays needs the manager.
  out["dates"] = {{"firstOpenedDate", Engine::Prefs::GetString("firstOpenedDate", "")},
                  {"lastOpenedDate", Engine::Prefs::GetString("lastOpenedDate", "")},
                  {"lastOpenedDays", dates ? json(dates->lastOpenedDays) : json()},
                  {"clock", ClockJson()}};
  const GamePlay* play = GamePlay::instance.Get();
  out["pause"] = play ? json{{"paused", play->Pauses().Any()}, {"reasons", play->Pauses().Names()}} : json();
}
}  // namespace

json ClockJson() {
  // One reading serves both fields, so the local text and the instant cannot fall on different
  // sides of a second.
  const std::int64_t now = Engine::WallClock::Now();
  return {{"now", Engine::WallClock::FormatIso(Engine::WallClock::ToLocal(now))},
          {"instant", now},
          {"injected", Engine::WallClock::IsInjected()}};
}

void DumpGame(json& out) {
  // The mode is a static field, so it is reported even when no play screen is open.
  out["mode"] = ModeName(GamePlay::GamePlayMode);
  const ThemeManager* theme = ThemeManager::instance();
  out["theme"] = theme ? (theme->isDarkTheme ? "dark" : "light") : nullptr;

  if (const GamePlay* play = GamePlay::instance.Get()) {
    // "selected" is null when no piece is held. "undoVisible" follows the button on the screen and
    // "undoAvailable" the play's own answer, so each can be checked against the other.
    out["play"] = {{"screen", play->GetObject()->Name()},
                   {"Score", play->Score},
                   {"BestScore", play->BestScore},
                   {"TotalMoves", play->TotalMoves},
                   {"scoreText", TextOf(play->txtScore)},
                   {"bestText", TextOf(play->txtBestScore)},
                   {"blockColor", ColorJson(play->blockColor)},
                   {"placementRunning", play->IsPlacementRunning()},
                   {"clearRunning", play->IsClearRunning()},
                   {"selected", play->SelectedObject() ? json(play->SelectedObject()->Name()) : json()},
                   {"undoVisible", play->btnUndo && play->btnUndo->GetObject()->ActiveInHierarchy()},
                   {"undoAvailable", play->UndoAvailable()},
                   {"gameEnding", play->IsGameEnding()}};
    // The scale is taken from the label's parent, the panel around it, because that is the object
    // measured for the announcement. Without a label it is 0.
    const Engine::Object* panel = play->txtGameOverReason ? play->txtGameOverReason->GetObject()->Parent() : nullptr;
    out["announcement"] = {{"text", TextOf(play->txtGameOverReason)},
                           {"scale", panel ? panel->LocalScale().x : 0.0f}};
    json hint = json::array();
    for (const auto& [r, c] : play->HintCells()) hint.push_back({r, c});
    out["hint"] = hint;
    json bombs = json::array();
    for (const auto& b : play->bombPlacingDetails)
      bombs.push_back({{"row", b.block.rowId}, {"col", b.block.columnId}, {"counter", b.counter}});
    out["bombs"] = bombs;
    const Engine::Object* bar = play->Timer.Get();
    const Engine::Image* barImage = play->BarImage();
    // Stays null unless the bar's colour equals one of the two timer colours, so any other tint is
    // reported as neither green nor red.
    json colour;
    if (barImage && ColorsEqual(barImage->GetColor(), GamePlay::TimerGreen)) colour = "green";
    if (barImage && ColorsEqual(barImage->GetColor(), GamePlay::TimerRed)) colour = "red";
    // "shown" asks the bar's parent, not the bar. "paused" needs a countdown that exists but is
    // not running, so a game without one gives false for both "running" and "paused".
    out["timer"] = {{"shown", bar && bar->Parent() && bar->Parent()->ActiveInHierarchy()},
                    {"value", play->TimerValue},
                    {"left", play->TimeLeft()},
                    {"total", play->TotalTimerValue},
                    {"width", bar ? bar->SizeDelta().x : 0.0f},
                    {"colour", colour},
                    {"text", TextOf(play->txtTimer)},
                    {"running", play->IsCountdownRunning()},
                    {"paused", play->HasCountdown() && !play->IsCountdownRunning()},
                    {"pauseReasons", play->Pauses().Names()}};
    out["tutorial"] = TutorialJson(play);
  } else {
    // The same keys as above are written without a play screen. The lists become empty arrays, the
    // rest null.
    out["tutorial"] = nullptr;
    out["play"] = nullptr;
    out["announcement"] = nullptr;
    out["bombs"] = json::array();
    out["hint"] = json::array();
    out["timer"] = nullptr;
  }

  if (BlockManager* board = BlockManager::instance.Get()) {
    json cells = json::array();
    for (const auto& cell : board->BlockList) {
      // "filled" is the board's own record while colour and sprite come from the cell's image. A
      // cell without an image has a null colour and an empty sprite name.
      const Engine::Image* img = cell.block.Get();
      cells.push_back({{"row", cell.rowId},
                       {"col", cell.columnId},
                       {"filled", cell.isFilled},
                       {"color", img ? ColorJson(img->GetColor()) : json()},
                       {"sprite", img ? img->GetSprite() : std::string()}});
    }
    out["board"] = {{"rows", board->TotalRows}, {"columns", board->TotalColumns}, {"cells", cells}};
  } else {
    out["board"] = nullptr;
  }

  if (const BlockTrayManager* tray = BlockTrayManager::instance.Get()) {
    json slots = json::array(), boxes = json::array();
    // Slots are numbered from 1 to 3, both in the calls to the tray and in the dump.
    for (int s = 1; s <= 3; ++s) {
      Engine::Object* piece = tray->PieceIn(s);
      // Stays empty for a slot without a piece, and for a piece that has no Block component.
      json offsets = json::array();
      if (piece)
        if (const Block* b = piece->GetComponent<Block>())
          for (const auto& o : b->ObjectDetails.objectBlocksids) offsets.push_back({o.rowID, o.columnId});
      slots.push_back({{"slot", s}, {"piece", piece ? json(piece->Name()) : json()}, {"offsets", offsets}});
      // The piece is measured by its shown images, since the blocks a player sees need not fill
      // the object's own rectangle. The slot's home is that rectangle itself.
      boxes.push_back({{"slot", s}, {"piece", piece ? BoxJson(piece, true) : json()}, {"home", BoxJson(tray->Slot(s), false)}});
    }
    out["tray"] = slots;
    out["trayBoxes"] = boxes;
  } else {
    out["tray"] = nullptr;
    out["trayBoxes"] = nullptr;
  }
  // The buttons at the tray's ends, where they show.
  if (const GamePlay* play = GamePlay::instance.Get()) {
    // Null both for a button that does not exist and for one that is hidden.
    auto shown = [&](const char* name) {
      const Engine::Object* o = play->GetObject()->Find(name);
      return o && o->ActiveInHierarchy() ? BoxJson(o, false) : json();
    };
    out["trayButtons"] = {{"undo", shown("btnUndo")}, {"trash", shown("TrashBtn")}};
  } else {
    out["trayButtons"] = nullptr;
  }

  if (const Recover* pools = Recover::Instance.Get())
    out["pools"] = {{"ParticlePool", PoolJson(pools->ParticlePool)},
                    {"BlocksPool", PoolJson(pools->BlocksPool)},
                    {"BlocksAnimePool", PoolJson(pools->BlocksAnimePool)}};
  else
    out["pools"] = nullptr;

  out["gate"] = {{"open", InputManager::isTouchAvailable}, {"eventSystemEnabled", Engine::EventSystem::Current() != nullptr}};
  if (const AudioManager* audio = AudioManager::instance())
    out["switches"] = {{"sound", audio->isSoundEnabled}, {"music", audio->isMusicEnabled}};
  else
    out["switches"] = nullptr;

  const ExtraManager* trash = ExtraManager::instance.Get();
  // Null means there is no ExtraManager; a count of 0 is written as 0.
  out["trash"] = trash ? json(trash->trashNum) : json();
  const Engine::Object* videoIcon = trash ? trash->trashvideoImg.Get() : nullptr;
  // This is the icon's own flag, not its visibility: it stays true when the icon is on but a
  // parent is hidden.
  out["videoIcon"] = videoIcon ? json(videoIcon->ActiveSelf()) : json();

  // There is no else here: without a GameDataManager these three keys are not written at all, so a
  // reader must test for the key, not for null.
  if (const GameDataManager* data = GameDataManager::instance.Get()) {
    out["document"] = data->GameDoc.Serialize();
    out["currentMoveData"] = data->currentMoveData;
    out["lastMoveData"] = data->lastMoveData;
  }
  const Engine::Scene* scene = Engine::Scene::Current();
  // The mode written for this screen is the one it holds itself, which is separate from the static
  // mode at the top of the dump.
  const GameOver* over = scene ? scene->FindObjectOfType<GameOver>(false) : nullptr;
  if (over)
    out["gameOver"] = {{"mode", ModeName(over->mode)},
                       {"score", TextOf(over->txtScore)},
                       {"best", TextOf(over->txtBestScore)},
                       {"reason", TextOf(over->txtGameOverReason)}};
  else
    out["gameOver"] = nullptr;
  out["isHelpRunning"] = GameDataManager::isHelpRunning;
  DumpSettings(out);
  out["PlayFromLastStatus"] = GameDataManager::PlayFromLastStatus;
  out["ActivingLastSession"] = GameDataManager::ActivingLastSession;
}

}  // namespace Tessera

// Contrast on every screen a player meets, in both themes, measured on the frame's draw list: each
// text against what is drawn behind its middle, each button's fill, edge or icon against what it
// sits on. Titles and the score are in the bold face, the rest of the text regular.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GamePlay.h"
#include "game/screens/ScreenLoader.h"
#include "tests/support/DriverSteps.h"
#include "tests/support/PlaySetup.h"

using Tessera::Driver;
using Tessera::Testing::Ok;
using namespace Zorvik::Plenthor;

namespace {

// WCAG's relative luminance and contrast ratio.
double Channel(float c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(Engine::Color c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }
double Ratio(Engine::Color x, Engine::Color y) {
  const double a = Luminance(x), b = Luminance(y);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Engine::Color Over(Engine::Color under, Engine::Color top) {
  const float a = top.a;
  return {under.r + (top.r - under.r) * a, under.g + (top.g - under.g) * a, under.b + (top.b - under.b) * a, 1};
}

struct Box {
  float x0, y0, x1, y1;
  Engine::Vec2 Middle() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
  bool Holds(Engine::Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

Box WorldBox(const Engine::DrawItem& item) {
  Box b{1e30f, 1e30f, -1e30f, -1e30f};
  for (float fx : {0.0f, 1.0f})
    for (float fy : {0.0f, 1.0f}) {
      const Engine::Vec3 p = item.world.Apply({item.min.x + fx * item.size.x, item.min.y + fy * item.size.y, 0});
      b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
  return b;
}

// The colour an image item lays over the point `p` of its box: a flat rectangle or a filled
// sprite in its tint, the icon of a cell sprite near its middle; an icon alone or an unknown
// sprite lays nothing there that a text could sit on.
bool Paint(const Engine::DrawItem& item, Engine::Vec2 p, Engine::Color& out) {
  if (item.kind == Engine::DrawItem::Kind::Text) return false;
  const Box box = WorldBox(item);
  if (box.x1 - box.x0 <= 0 || box.y1 - box.y0 <= 0 || !box.Holds(p)) return false;
  if (item.kind == Engine::DrawItem::Kind::Rect) {
    out = item.color;
    return true;
  }
  const Engine::SpriteDesc* desc = item.name ? Engine::SpriteLibrary::Find(*item.name) : nullptr;
  if (!desc || desc->shape == Engine::SpriteShape::Icon) return false;
  Engine::Color fill = desc->fill;
  const Engine::Vec2 m = box.Middle();
  if (!desc->icon.empty() && std::fabs(p.x - m.x) < (box.x1 - box.x0) / 4 && std::fabs(p.y - m.y) < (box.y1 - box.y0) / 4)
    fill = desc->iconFill;
  out = {fill.r * item.color.r, fill.g * item.color.g, fill.b * item.color.b, fill.a * item.color.a};
  return true;
}

// What a player sees behind item `index` at `p`: the camera's background and every image drawn
// before it there.
Engine::Color Behind(const Engine::DrawList& list, std::size_t index, Engine::Vec2 p) {
  Engine::Color c = list.MainCamera() ? list.MainCamera()->BackgroundColor() : Engine::Color{0, 0, 0, 1};
  c.a = 1;
  for (std::size_t j = 0; j < index; ++j) {
    Engine::Color top;
    if (Paint(list.Items()[j], p, top)) c = Over(c, top);
  }
  return c;
}

// The colour the item itself shows: a text's colour, an image's (an icon's too) in its tint.
Engine::Color Look(const Engine::DrawItem& item) {
  if (item.kind == Engine::DrawItem::Kind::Sprite && item.name)
    if (const Engine::SpriteDesc* desc = Engine::SpriteLibrary::Find(*item.name))
      return {desc->fill.r * item.color.r, desc->fill.g * item.color.g, desc->fill.b * item.color.b,
              desc->fill.a * item.color.a};
  return item.color;
}

void Walk(Engine::Object* o, const std::function<void(Engine::Object*)>& visit) {
  if (!o->ActiveSelf() || o->IsDestroying()) return;
  visit(o);
  for (std::size_t i = 0; i < o->ChildCount(); ++i) Walk(o->Child(i), visit);
}

// The draw items of an object's images and those of everything under it (texts left out).
std::vector<std::size_t> ImageItemsOf(Engine::Object* button, const Engine::DrawList& list) {
  std::vector<const std::string*> sprites;
  Walk(button, [&](Engine::Object* o) {
    if (const auto* image = o->GetComponent<Engine::Image>(); image && image->Enabled() && !image->GetSprite().empty())
      sprites.push_back(&image->GetSprite());
  });
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < list.Items().size(); ++i)
    if (std::find(sprites.begin(), sprites.end(), list.Items()[i].name) != sprites.end()) out.push_back(i);
  return out;
}

// Titles (a card's, a screen's, the app's name, the name on a house ad), the score and the figures
// that count down (the time, a bomb's moves) are bold, and so is the announcement at a game's
// end. A button's caption and the ad card's small "Ad" tag may be either; all other text is
// regular.
enum class Weight { Bold, Regular, Either };
Weight WeightOf(const Engine::Object& o) {
  const std::string& name = o.Name();
  const Engine::Object* parent = o.Parent();
  if (name == "txtTitle" || name == "txtAppName" || name == "txtScore" || name == "txtTimer" || name == "Counter" ||
      (parent && parent->Name() == "GameOverReasonPanel") || (name == "Name" && parent && parent->Name() == "Card"))
    return Weight::Bold;
  if (name == "AdLabel") return Weight::Either;
  for (const Engine::Object* up = parent; up; up = up->Parent())
    if (up->GetComponent<Engine::Button>()) return Weight::Either;
  return Weight::Regular;
}

class Contrast : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    Engine::Log::SetEcho(false);
    Ok(d, "seed 5");
    for (const char* key : {"Classic_playedBefore", "Plus_playedBefore", "Bomb_playedBefore", "Hexa_playedBefore",
                            "Timer_playedBefore"})
      Ok(d, std::string("pref-set ") + key + " int 1");
    Ok(d, "start");
    Ok(d, std::string("theme ") + GetParam());
    Ok(d, "wait 0.5");
  }

  // Checks every text and button the frame draws; `where` names the state in failures.
  void Check(const std::string& where) {
    SCOPED_TRACE(std::string(GetParam()) + " theme, " + where);
    Engine::Scene* scene = Engine::Scene::Current();
    ASSERT_NE(scene, nullptr);
    Engine::DrawList list;
    list.Build(*scene);
    const auto& items = list.Items();

    std::vector<Engine::Object*> texts, buttons;
    for (const auto& root : scene->Roots())
      Walk(root.get(), [&](Engine::Object* o) {
        if (const auto* t = o->GetComponent<Engine::Text>(); t && t->Enabled() && !t->GetText().empty()) texts.push_back(o);
        if (const auto* b = o->GetComponent<Engine::Button>(); b && b->Enabled() && b->interactable) buttons.push_back(o);
      });

    for (Engine::Object* o : texts) {
      const auto* text = o->GetComponent<Engine::Text>();
      const auto it = std::find_if(items.begin(), items.end(), [&](const Engine::DrawItem& i) { return i.name == &text->GetText(); });
      if (it == items.end() || it->color.a < 0.99f) continue;  // not drawn, or fading
      const std::size_t index = static_cast<std::size_t>(it - items.begin());
      const double ratio = Ratio(it->color, Behind(list, index, WorldBox(*it).Middle()));
      EXPECT_GE(ratio, 4.5) << o->Path() << " \"" << text->GetText() << "\"";
      if (const Weight weight = WeightOf(*o); weight != Weight::Either) {
        EXPECT_EQ(text->IsBold(), weight == Weight::Bold) << o->Path();
      }
      ++checkedTexts;
    }

    for (Engine::Object* o : buttons) {
      const std::vector<std::size_t> own = ImageItemsOf(o, list);
      if (own.empty()) continue;  // a press zone over something drawn elsewhere
      const Engine::Color under = Behind(list, own.front(), WorldBox(items[own.front()]).Middle());
      double best = 0;
      for (std::size_t i : own)
        if (Look(items[i]).a > 0.99f) best = std::max(best, Ratio(Look(items[i]), under));
      EXPECT_GE(best, 3.0) << o->Path();
      ++checkedButtons;
    }
  }

  Driver d{Driver::Options{}};
  int checkedTexts = 0, checkedButtons = 0;
};

TEST_P(Contrast, TheMainScreenAndItsMenus) {
  Check("main screen");
  Ok(d, "click OnMenuButtonPressed");
  Ok(d, "wait 1");
  Check("settings menu");
  EXPECT_GT(checkedTexts, 4);
  EXPECT_GT(checkedButtons, 4);
}

TEST_P(Contrast, EveryDialogAndCard) {
  for (const std::string& path : Engine::Resources::Paths()) {
    if (path.rfind("UIScreens/", 0) != 0 || path.find("GamePlay") != std::string::npos || path == "UIScreens/MainScreen")
      continue;
    const std::string name = path.substr(10);
    ASSERT_NE(OpenScreenFromTemplate(name), nullptr) << name;
    Ok(d, "wait 1");
    Check(name);
    Ok(d, "key back");
    Ok(d, "wait 1");
  }
  Ok(d, "click BtnTrans");
  Ok(d, "wait 1");
  Check("language chooser");
}

TEST_P(Contrast, ThePlayScreensTheAnnouncementAndTheGameOverCard) {
  for (const char* mode : {"hexa", "bomb", "timer", "classic"}) {
    Ok(d, std::string("play ") + mode);
    Ok(d, "wait 1.5");
    Check(mode);
  }
  GamePlay* play = GamePlay::instance.Get();
  ASSERT_NE(play, nullptr);
  play->upcomingBlockFillMode = UpcomingBlockFillMode::AddNewOnAllEmpty;
  Tessera::Testing::FillAllButIsolatedHoles();
  Tessera::Testing::Hand({"Single", "Square3", "Line5H"});
  Ok(d, "frames 1");
  Ok(d, "place 1 0 0");
  Ok(d, "wait 1");
  ASSERT_TRUE(play->IsGameEnding());
  Check("announcement");
  Tessera::Testing::WaitForGameOverScreen(d);
  Ok(d, "wait 1");
  Check("game over");
}

TEST_P(Contrast, TheFullTrashAndItsRewardedCard) {
  Ok(d, "play classic");
  Ok(d, "wait 1.5");
  for (const char* slot : {"discard 1", "discard 2"}) {
    Ok(d, slot);
    Ok(d, "wait 1");
  }
  Check("full trash");
  Ok(d, "click TrashClear");
  Ok(d, "wait 1");
  Check("rewarded card");
  Ok(d, "wait 5");
  Check("rewarded card, closable");
  EXPECT_GT(checkedButtons, 3);
}

INSTANTIATE_TEST_SUITE_P(Themes, Contrast, ::testing::Values("dark", "light"));

}  // namespace

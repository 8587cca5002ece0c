// Every text of the game in every language, laid out with the game's fonts as the renderer lays it
// out: each label of every screen and persistent window (its key's text in each language, or its
// fixed text), and each key the code fetches itself. A text must not be empty, every letter must
// have a glyph (no .notdef), and it must fit its label as the renderer fits it (smaller where it
// must, down to TextLayout::kSmallestFit): no line wider than the label, wrapped lines no taller,
// and no smaller than a label can be read at. Set TESSERA_FIT_REPORT to list every label drawn
// smaller than its size, by language. No label of a card runs under the card's close cross. The
// maker's apps' names and pitches, in every language, fit every label that shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/Localization.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/services/MainLoopQueue.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "game/content/AssetPath.h"
#include "game/gameplay/GamePlay.h"
#include "game/services/AppParseManager.h"
#include "game/services/AppWordsText.h"
#include "game/services/HouseAds.h"
#include "game/services/LinkManager.h"
#include "game/templates/Stage.h"
#include "platform/gles/FontSet.h"
#include "platform/gles/Renderer.h"
#include "platform/gles/TextLayout.h"

namespace Platform::Gles {
namespace {

using Engine::Localization;
using Engine::Object;

struct Label {
  std::string where;  // the label's object path
  std::string key;    // empty: a fixed text
  std::vector<std::string> args;
  std::string fixed;
  std::vector<std::string> codeKeys;  // the keys the code writes into an empty label
  std::string language;               // the label's own language, if it has one
  int fontSize = 0;
  bool bold = false;
  float width = 0;  // ≤ 0: a label that does not wrap
  float height = 0;
};

std::string PathOf(const Object* o) {
  std::string path;
  for (; o; o = o->Parent()) path = "/" + o->Name() + path;
  return path;
}

void Collect(const Object* root, std::vector<Label>& labels) {
  for (Engine::Text* text : root->GetComponentsInChildren<Engine::Text>(true)) {
    const Object* o = text->GetObject();
    Label label;
    label.where = PathOf(o);
    if (const auto* bound = o->GetComponent<Engine::LocalizedText>()) {
      label.key = bound->key;
      label.args = bound->args;
    } else if (!text->GetText().empty()) {
      label.fixed = text->GetText();
    } else {
      // Filled by the code at run time: with these keys.
      const std::string name = o->Name();
      if (name == "txtGameOverReason") label.codeKeys = {"TipsNoPlace", "TipsTimeOut", "TipsBombOver"};
      else if (name == "txtBestScore") label.codeKeys = {"TxtBestNum"};
      else continue;
    }
    label.language = text->GetLanguage();
    label.fontSize = text->GetFontSize();
    label.bold = text->IsBold();
    label.width = o->RectSize().x;
    label.height = o->RectSize().y;
    labels.push_back(std::move(label));
  }
}

// What is wrong with one text in one label; empty when nothing is.
std::string Check(const FontSet& fonts, const std::string& language, const std::string& text, int fontSize, bool bold,
                  float width, float height, float* scale = nullptr) {
  if (text.empty()) return "the text is empty";
  const LaidText laid = TextLayout::Fit(fonts, bold, language, text, static_cast<float>(fontSize), width, height);
  if (scale) *scale = laid.fontSize / static_cast<float>(fontSize);
  std::string problems;
  for (const TextLine& line : laid.lines) {
    for (const LaidGlyph& g : line.glyphs)
      if (g.glyph == 0) {
        problems += "a letter has no glyph; ";
        break;
      }
    if (width > 0 && line.width > width + 0.5f)
      problems += "a line is " + std::to_string(line.width) + " wide in " + std::to_string(width) + "; ";
  }
  if (!TextLayout::Fits(laid, width, height))
    problems += std::to_string(laid.lines.size()) + " lines are " + std::to_string(TextLayout::BlockHeight(laid)) +
                " tall in " + std::to_string(height) + "; ";
  return problems;
}

// How small a label's text may be drawn. Below about 85 % a text stops reading as the size the
// screen gave it (a body line turns into a footnote next to its neighbours), so a label that
// needs more has to get the room for it.
constexpr float kSmallestReadableFit = 0.85f;

class EveryLanguageText : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(fonts.Load(Renderer::DefaultFontDir(), &error)) << error;
    ASSERT_TRUE(Localization::LoadFile(std::string(TESSERA_SOURCE_DIR) + "/assets/localization.tsv"));
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>());
    scene = std::make_unique<Engine::Scene>();
    Zorvik::Plenthor::Templates::BuildStage();
    canvas = scene->Find("Canvas");
    ASSERT_NE(canvas, nullptr);
  }
  void TearDown() override {
    scene.reset();
    Engine::Prefs::Close();
  }

  // The persistent windows, then each screen template in turn, built under the canvas.
  void ForEachScreen(const std::function<void(const Object*)>& visit) {
    visit(canvas);
    for (const std::string& path : Engine::Resources::Paths()) {
      Zorvik::Plenthor::GamePlay::GamePlayMode = path.find("_hex") != std::string::npos
                                                     ? Zorvik::Plenthor::GameMode::hexa
                                                     : Zorvik::Plenthor::GameMode::classic;
      Object* screen = Engine::Resources::Instantiate(path, canvas);
      ASSERT_NE(screen, nullptr) << path;
      visit(screen);
      Object::DestroyImmediate(screen);
    }
  }

  // The house banner along the bottom and an interstitial card over it.
  void ShowBannerAndCard() {
    auto& network = Zorvik::Plus::HouseAdNetwork::Shared();
    bool bannerShown = false;
    network.Load(Engine::AdFormat::Banner, "test", [&](bool shown) { bannerShown = shown; });
    for (int frame = 0; frame < 40 && !bannerShown; ++frame) {
      scene->Step(1.0 / 60);
      Engine::MainLoopQueue::RunDue();
    }
    ASSERT_TRUE(bannerShown);
    ASSERT_TRUE(network.Show(Engine::AdFormat::Interstitial, {}));
  }

  FontSet fonts;
  std::unique_ptr<Engine::Scene> scene;
  Object* canvas = nullptr;
};

TEST_F(EveryLanguageText, EveryLabelAndEveryKeyHasItsGlyphsAndFitsItsWidth) {
  std::vector<Label> labels;
  ForEachScreen([&](const Object* root) { Collect(root, labels); });
  ASSERT_GT(labels.size(), 40u);

  // Keys the code fetches for itself (reminders, the share text, game-over reasons, formatted
  // labels): glyphs and text, at a label's usual size, without a width.
  std::vector<std::string> codeKeys = {"NoticeTitle", "Notice01",     "Notice02",     "Notice03",   "Notice04",
                                       "ShareMsg",    "TxtBestNum",   "TipsTimeOut",  "TipsBombOver", "TipsNoPlace",
                                       "TxtVersion",  "AdCloseIn",    "AdRewardIn"};

  ASSERT_EQ(Localization::Languages().size(), Localization::KnownLanguageNames().size());
  for (const std::string& language : Localization::Languages()) {
    ASSERT_TRUE(Localization::SetLanguage(language));
    for (const Label& label : labels) {
      auto expectFits = [&](const std::string& text, const std::string& what) {
        float scale = 1;
        const std::string problem = Check(fonts, label.language.empty() ? language : label.language, text,
                                          label.fontSize, label.bold, label.width, label.height, &scale);
        EXPECT_EQ(problem, "") << language << " " << what << " in " << label.where << ": " << text;
        EXPECT_GE(scale, kSmallestReadableFit - 1e-4f)
            << language << " " << what << " in " << label.where << " is drawn at " << scale << " of its size: " << text;
        if (std::getenv("TESSERA_FIT_REPORT") && scale < 0.999f)
          std::printf("FIT %.2f %s %s %s\n", scale, language.c_str(), what.c_str(), label.where.c_str());
      };
      if (!label.codeKeys.empty()) {
        for (const std::string& key : label.codeKeys) expectFits(Localization::Format(key, {"88888"}), key);
      } else if (label.key.empty()) {
        expectFits(label.fixed, "a fixed text");
      } else {
        expectFits(label.args.empty() ? Localization::Text(label.key) : Localization::Format(label.key, label.args),
                   label.key);
      }
    }
    for (const std::string& key : codeKeys) {
      const std::string text = Localization::Format(key, {"1234567890"});
      for (bool bold : {false, true}) {
        const std::string problem = Check(fonts, language, text, 40, bold, 0, 0);
        EXPECT_EQ(problem, "") << language << " " << key << ": " << text;
      }
    }
  }
}

// A card's labels stay clear of its close cross, whatever their text: a text as wide as its label
// would otherwise run under the cross.
TEST_F(EveryLanguageText, NoLabelOfACardRunsUnderItsCloseCross) {
  auto box = [](const Object* o) {
    Engine::Vec3 c[4];
    o->WorldCorners(c);
    return std::array<float, 4>{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                                std::max(c[0].y, c[2].y)};
  };
  int checked = 0;
  ForEachScreen([&](const Object* root) {
    for (Engine::Text* text : root->GetComponentsInChildren<Engine::Text>(true)) {
      const Object* o = text->GetObject();
      const Object* card = o->Parent();
      const Object* cross = card ? card->FindChild("btnClose") : nullptr;
      if (!cross) continue;
      ++checked;
      const auto a = box(o), b = box(cross);
      const bool overlap = a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
      EXPECT_FALSE(overlap) << PathOf(o) << " runs under " << PathOf(cross);
    }
  });
  EXPECT_GT(checked, 3);  // the titles and lines of the about, best-score, game-over and link cards
}

// Every label that shows a listed app's name or pitch (the banner, a card, the settings menu's
// entries, the link window) takes every app's words in every language: every letter has its
// glyph, and the text fits the label, smaller where it must.
TEST_F(EveryLanguageText, EveryAppsNameAndPitchHasItsGlyphsAndFitsEveryLabelShowingIt) {
  using Zorvik::Plus::AppWordsText;
  const auto& apps = Zorvik::Plus::MakerApps();
  ASSERT_FALSE(apps.empty());
  ShowBannerAndCard();
  ASSERT_NE(Zorvik::Plus::LinkManager::instance.Get(), nullptr);
  Zorvik::Plus::LinkManager::instance->SetApp(apps.front());

  int labels = 0;
  for (const AppWordsText* words : canvas->GetComponentsInChildren<AppWordsText>(true)) {
    const Object* o = words->GetObject();
    const Engine::Text* text = o->GetComponent<Engine::Text>();
    ASSERT_NE(text, nullptr) << PathOf(o);
    ++labels;
    for (const std::string& language : Localization::Languages())
      for (const auto& app : apps) {
        const Zorvik::Plus::AppWords shown = app.In(language);
        const std::string& line = words->part == AppWordsText::Part::Name ? shown.name : shown.pitch;
        const std::string problem = Check(fonts, language, line, text->GetFontSize(), text->IsBold(), o->RectSize().x,
                                          o->RectSize().y);
        EXPECT_EQ(problem, "") << language << " " << app.id << " in " << PathOf(o) << ": " << line;
      }
  }
  // The banner's and the card's name and pitch, the link window's name, and an entry for every app.
  EXPECT_EQ(labels, 5 + static_cast<int>(apps.size()));
}

// The "Ad" tag of the banner and of a card, in every language: its word fits its box at a size
// that reads, and the word as drawn keeps clear of the edge of its strip or card (its rounded
// corner), however long the word is.
TEST_F(EveryLanguageText, TheAdTagFitsAndKeepsClearOfItsEdgeInEveryLanguage) {
  ShowBannerAndCard();
  std::vector<const Object*> tags;
  for (const Engine::LocalizedText* bound : canvas->GetComponentsInChildren<Engine::LocalizedText>(true))
    if (bound->key == "AdLabel") tags.push_back(bound->GetObject());
  ASSERT_EQ(tags.size(), 2u);  // the banner's and the card's
  constexpr float kClear = 20;
  for (const std::string& language : Localization::Languages()) {
    ASSERT_TRUE(Localization::SetLanguage(language));
    for (const Object* tag : tags) {
      const Engine::Text* text = tag->GetComponent<Engine::Text>();
      const std::string shown = Localization::Text("AdLabel");
      float scale = 1;
      const Engine::Vec2 box = tag->RectSize();
      EXPECT_EQ(Check(fonts, language, shown, text->GetFontSize(), text->IsBold(), box.x, box.y, &scale), "")
          << language << " in " << PathOf(tag);
      EXPECT_GE(scale, kSmallestReadableFit - 1e-4f) << language << " in " << PathOf(tag) << ": " << shown;
      // The drawn word, centred in its box, against its strip's or card's sides and top.
      const LaidText laid = TextLayout::Fit(fonts, text->IsBold(), language, shown, static_cast<float>(text->GetFontSize()),
                                            box.x, box.y);
      const Object* frame = tag->Parent();
      const Engine::Vec2 at = tag->AnchoredPosition(), outer = frame->RectSize();
      const float half = laid.lines.empty() ? 0 : laid.lines[0].width / 2;
      EXPECT_GE(outer.x / 2 - (std::abs(at.x) + half), kClear) << language << " in " << PathOf(tag) << ": " << shown;
      EXPECT_GE(outer.y / 2 - (at.y + box.y / 2), 0.0f) << PathOf(tag);
    }
  }
}

}  // namespace
}  // namespace Platform::Gles

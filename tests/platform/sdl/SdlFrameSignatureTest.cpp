/*
 * Checks that FrameSignature::Of gives an unchanged scene the same value and gives a different one
 * after each change to what is drawn. The fixture builds a camera and a panel holding a box with
 * an image and a label, then steps the scene once before the baseline is taken. The test applies
 * one change at a time and undoes it, comparing with that single baseline throughout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/sdl/FrameSignature.h"

namespace Engine::Sdl {
namespace {

class SdlFrameSignature : public ::testing::Test {
protected:
  void SetUp() override {
    SpriteLibrary::Register("sig-test-cell", SpriteDesc{});
    camera = Object::Create("Main Camera")->AddComponent<Camera>();
    Object* panel = Object::Create("Panel");
    box = Object::Create("Box", panel);
    box->SetSizeDelta({100, 100});
    image = box->AddComponent<Image>("sig-test-cell");
    label = Object::Create("Label", panel)->AddComponent<Text>("12");
    scene.Step(1.0 / 60.0);
  }
  void TearDown() override { SpriteLibrary::Remove("sig-test-cell"); }

  // The scene is a member, so it exists before SetUp creates the objects. The pointers below are
  // only borrowed for reaching into it.
  Scene scene;
  Camera* camera = nullptr;
  Object* box = nullptr;
  Image* image = nullptr;
  Text* label = nullptr;
};

TEST_F(SdlFrameSignature, AStillSceneKeepsItsSignatureAndEveryDrawnChangeChangesIt) {
  const std::uint64_t still = FrameSignature::Of(scene);
  // Another step moves time on but changes nothing drawn, so the signature must not depend on
  // elapsed time.
  scene.Step(1.0 / 60.0);
  EXPECT_EQ(FrameSignature::Of(scene), still);

  struct Change {
    const char* what;
    std::function<void()> apply, undo;
  };
  // Every undo must restore exactly what SetUp left, such as alpha 1 or font size 40; otherwise
  // that entry and the ones after it fail against the baseline. A new entry needs the same care.
  const Change changes[] = {
      {"colour", [&] { image->color.a = 0.5f; }, [&] { image->color.a = 1; }},
      {"sprite", [&] { image->sprite = "other"; }, [&] { image->sprite = "sig-test-cell"; }},
      {"sprite description", [&] { SpriteDesc d; d.bevel = true; SpriteLibrary::Register("sig-test-cell", d); },
       [&] { SpriteLibrary::Register("sig-test-cell", SpriteDesc{}); }},
      {"position", [&] { box->SetAnchoredPosition({1, 0}); }, [&] { box->SetAnchoredPosition({0, 0}); }},
      {"size", [&] { box->SetSizeDelta({100, 101}); }, [&] { box->SetSizeDelta({100, 100}); }},
      {"scale of a parent", [&] { box->Parent()->SetLocalScale({2, 2, 1}); }, [&] { box->Parent()->SetLocalScale({1, 1, 1}); }},
      {"activity", [&] { box->SetActive(false); }, [&] { box->SetActive(true); }},
      {"enabled", [&] { image->SetEnabled(false); }, [&] { image->SetEnabled(true); }},
      {"text", [&] { label->text = "13"; }, [&] { label->text = "12"; }},
      {"font size", [&] { label->fontSize = 41; }, [&] { label->fontSize = 40; }},
      {"background", [&] { camera->backgroundColor.r = 0.5f; }, [&] { camera->backgroundColor.r = 0; }},
      {"render request", [&] { camera->RequestRender(); }, [&] { camera->ConsumeRenderRequest(); }},
  };
  for (const Change& c : changes) {
    c.apply();
    // No step runs between the change and this call, so the signature has to read the live state
    // of the objects, including the sprite's registered description and a parent's scale.
    EXPECT_NE(FrameSignature::Of(scene), still) << c.what;
    c.undo();
    EXPECT_EQ(FrameSignature::Of(scene), still) << c.what << " undone";
  }
}

}  // namespace
}  // namespace Engine::Sdl

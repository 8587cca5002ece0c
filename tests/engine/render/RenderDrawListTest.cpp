/*
 * Checks how a scene becomes a flat list of things to draw: which components give an item, in what
 * order, with which transform and colour, and when a list already built is out of date. Each test
 * creates objects, steps the scene by a frame, calls Build and then reads items, cameras or the
 * signature from the list. Stale judges the list as last built, so a test builds before asking it.
 * The last test runs a table of changes over one scene and depends on each row putting the picture
 * back as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/Localization.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RenderTarget.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {
// Sixty of these steps make one second, the longest the particle test waits for a burst to end.
constexpr double kFrame = 1.0 / 60.0;

// What an item is, for comparing orders: the sprite's name, the text, or "rect".
std::string Label(const DrawItem& item) { return item.name ? *item.name : std::string("rect"); }

// Copies the names out, so the result does not depend on the strings the items point at.
std::vector<std::string> Labels(const DrawList& list) {
  std::vector<std::string> out;
  for (const DrawItem& item : list.Items()) out.push_back(Label(item));
  return out;
}

// The linear part is held to 1e-5 but the translation to 1e-3: a translation can run to hundreds
// of units, where a float keeps fewer decimals.
void ExpectSameAffine(const Affine& got, const Affine& want, const std::string& what) {
  EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
  EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
  EXPECT_NEAR(got.c, want.c, 1e-5f) << what;
  EXPECT_NEAR(got.d, want.d, 1e-5f) << what;
  EXPECT_NEAR(got.tx, want.tx, 1e-3f) << what;
  EXPECT_NEAR(got.ty, want.ty, 1e-3f) << what;
}

// The scene is declared before the list, so the list is destroyed first, while the cameras it
// points at still exist.
class RenderDrawList : public ::testing::Test {
protected:

  // The transform test expects this 100 by 50 size, and the size row of the change table undoes
  // itself to it.
  Image* AddImage(const std::string& name, const std::string& sprite, Object* parent = nullptr) {
    Object* o = Object::Create(name, parent);
    o->SetSizeDelta({100, 50});
    return o->AddComponent<Image>(sprite);
  }

  Scene scene;
  DrawList list;
};

// Panel draws nothing itself, but its children still come between Background and Top. Under it
// Moved is first after the index change, then Cell gives its image, its text and its child
// Marking, and Hint follows. Background has no sprite name, so its label is "rect".
TEST_F(RenderDrawList, ItemsComeDepthFirstInChildOrderWithEachObjectsComponentsInOrder) {
  AddImage("Background", "");
  Object* panel = Object::Create("Panel");
  Image* cell = AddImage("Cell", "cell", panel);
  AddImage("Marking", "marking", cell->GetObject());  // a child: over its parent, under the parent's next sibling
  cell->GetObject()->AddComponent<Text>("7");          // a second component of the cell: right after its image
  AddImage("Hint", "hint", panel);
  AddImage("Top", "top");
  Object* moved = AddImage("Moved", "moved", panel)->GetObject();
  moved->SetSiblingIndex(0);  // now first under the panel
  scene.Step(kFrame);

  list.Build(scene);
  EXPECT_EQ(Labels(list), (std::vector<std::string>{"rect", "moved", "cell", "7", "marking", "hint", "top"}));
  EXPECT_EQ(list.Items()[0].kind, DrawItem::Kind::Rect);
  EXPECT_EQ(list.Items()[2].kind, DrawItem::Kind::Sprite);
  EXPECT_EQ(list.Items()[3].kind, DrawItem::Kind::Text);
}

// Inactivity and destruction take out the whole subtree, while a disabled component takes out only
// its own item.
TEST_F(RenderDrawList, InactiveDestroyedAndDisabledThingsAreLeftOutWithWhatIsUnderThem) {
  Object* hidden = AddImage("Hidden", "hidden")->GetObject();
  AddImage("UnderHidden", "under-hidden", hidden);
  Image* disabled = AddImage("Disabled", "disabled");
  AddImage("UnderDisabled", "under-disabled", disabled->GetObject());  // its object is still shown
  Object* going = AddImage("Going", "going")->GetObject();
  AddImage("UnderGoing", "under-going", going);
  Object::Create("Silent")->AddComponent<Text>("");  // an empty text draws nothing
  AddImage("Kept", "kept");
  scene.Step(kFrame);
  hidden->SetActive(false);
  disabled->SetEnabled(false);
  Object::Destroy(going);  // marked now, freed at the frame's end

  // No step has run since Destroy, so Going is only marked, and the list has to leave it out by
  // that mark.
  list.Build(scene);
  EXPECT_EQ(Labels(list), (std::vector<std::string>{"under-disabled", "kept"}));
}

// A turn of 30 degrees under the uneven scale (2, 3) gives a sheared matrix: before the leaf's own
// scale its columns are about (1.73, 1.5) and (-1, 2.6), which are not at right angles. An item
// therefore needs the full matrix; a position, angle and scale could not hold it.
TEST_F(RenderDrawList, EachItemCarriesItsObjectsWorldTransformAndRectangle) {
  Object* root = Object::Create("Root");
  root->SetLocalPosition({100, 40, 0});
  root->SetLocalScale({2, 3, 1});
  Object* mid = Object::Create("Mid", root);
  mid->SetLocalRotation(30);
  mid->SetLocalPosition({-5, 7, 0});
  Image* leaf = AddImage("Leaf", "leaf", mid);
  leaf->GetObject()->SetLocalScale({0.5f, 0.5f, 1});
  leaf->GetObject()->SetPivot({0, 1});
  leaf->SetColor({0.25f, 0.5f, 0.75f, 0.5f});
  scene.Step(kFrame);

  list.Build(scene);
  ASSERT_EQ(list.Items().size(), 1u);
  const DrawItem& item = list.Items()[0];
  const Object* o = leaf->GetObject();
  ExpectSameAffine(item.world, o->LocalToWorld(), "leaf");
  // The pivot is off the centre, so a list that took minus half the size for the corner would fail
  // here.
  EXPECT_FLOAT_EQ(item.min.x, o->RectMin().x);
  EXPECT_FLOAT_EQ(item.min.y, o->RectMin().y);
  // The size stays in the object's own units; the scaling is in the world matrix alone.
  EXPECT_FLOAT_EQ(item.size.x, 100);
  EXPECT_FLOAT_EQ(item.size.y, 50);
  EXPECT_FLOAT_EQ(item.color.b, 0.75f);
  EXPECT_FLOAT_EQ(item.color.a, 0.5f);
}

TEST_F(RenderDrawList, ParticlesAreSquaresInWorldOrInTheirObjectsSpace) {
  for (ParticleSystem::SimulationSpace space : {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
    // Each round has its own scene, so the second never meets the particles of the first.
    Scene local;
    Object* o = Object::Create("Burst");
    o->SetLocalPosition({300, 200, 0});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->simulationSpace = space;
    ps->burstCount = 3;
    // Equal ends leave speed and size nothing to vary.
    ps->startSpeedMin = ps->startSpeedMax = 0;
    ps->startSizeMin = ps->startSizeMax = 8;
    ps->Play();
    local.Step(kFrame);
    local.Step(kFrame);
    ASSERT_EQ(ps->ParticleCount(), 3u);

    list.Build(local);
    ASSERT_EQ(list.Items().size(), 3u);
    const bool world = space == ParticleSystem::SimulationSpace::World;
    for (std::size_t i = 0; i < 3; ++i) {
      const DrawItem& item = list.Items()[i];
      // Items and particles are paired by index, so the list has to keep the particle system's
      // order.
      const ParticleSystem::Particle& p = ps->Particles()[i];
      EXPECT_EQ(item.kind, DrawItem::Kind::Rect);
      EXPECT_FLOAT_EQ(item.size.x, p.size);
      // The position is the square's centre: at size 8 the lower corner lies 4 units below it on
      // both axes.
      EXPECT_FLOAT_EQ(item.min.x, p.position.x - p.size / 2);
      EXPECT_FLOAT_EQ(item.min.y, p.position.y - p.size / 2);
      // A world-space particle is where the simulation says; a local one moves with its object.
      EXPECT_FLOAT_EQ(item.world.tx, world ? 0.0f : 300.0f);
      EXPECT_FLOAT_EQ(item.world.ty, world ? 0.0f : 200.0f);
    }
    // Live particles change the picture every frame; once they are gone, nothing does.
    local.Step(kFrame);
    EXPECT_TRUE(list.Stale(local));
    // The cap keeps a burst that never ends from hanging the test; the assertion after the loop
    // fails instead.
    for (int i = 0; i < 60 && ps->IsAlive(); ++i) local.Step(kFrame);
    ASSERT_FALSE(ps->IsAlive());
    list.Build(local);
    EXPECT_TRUE(list.Items().empty());
    // A step with no live particles must leave the empty list current.
    local.Step(kFrame);
    EXPECT_FALSE(list.Stale(local));
  }
}

TEST_F(RenderDrawList, TheMainCameraAndTheRenderRequestsOfTargetCamerasAreNoted) {
  Object* off = Object::Create("Offscreen");
  auto* shooter = off->AddComponent<Camera>();
  // This camera is created before the main one, so taking the first camera found would give the
  // wrong answer.
  shooter->SetMain(false);
  auto target = std::make_shared<RenderTarget>();
  target->width = target->height = 16;
  shooter->SetTargetTexture(target);
  Camera* main = Object::Create("Main Camera")->AddComponent<Camera>();
  Camera* asleep = Object::Create("Asleep")->AddComponent<Camera>();
  asleep->SetMain(false);
  asleep->SetTargetTexture(target);
  asleep->RequestRender();
  asleep->SetEnabled(false);  // a disabled camera's request waits
  scene.Step(kFrame);

  list.Build(scene);
  EXPECT_EQ(list.MainCamera(), main);
  // Neither offscreen camera qualifies yet: one has a target but no request, the other has a
  // request but is disabled.
  EXPECT_TRUE(list.RenderRequests().empty());
  shooter->RequestRender();
  EXPECT_TRUE(list.Stale(scene)) << "a request is served by the next list built";
  list.Build(scene);
  ASSERT_EQ(list.RenderRequests().size(), 1u);
  EXPECT_EQ(list.RenderRequests()[0], shooter);
}

// The window builds no list while the draw stamp stands: every change that changes the picture
// must move it, and a still scene (or a value set to what it already was) must not.
TEST_F(RenderDrawList, AStillSceneKeepsItsSignatureAndStampAndEveryChangeToThePictureMovesBoth) {
  // Registered before the first build, because the end of the test registers another description
  // under the same name.
  SpriteLibrary::Register("sig-test-cell", SpriteDesc{});
  ASSERT_TRUE(Localization::LoadText("key\tEnglish\tJapanese\nBtnOk\tOK\tOK\n", "test table"));
  Camera* camera = Object::Create("Main Camera")->AddComponent<Camera>();
  Object* panel = Object::Create("Panel");
  Image* image = AddImage("Box", "sig-test-cell", panel);
  Object* box = image->GetObject();
  Text* label = Object::Create("Label", panel)->AddComponent<Text>("12");
  scene.Step(kFrame);
  // Rebuilds before reading, so each call also makes the list current for the next Stale check.
  auto signature = [&] {
    list.Build(scene);
    return list.Signature();
  };
  const std::uint64_t still = signature();
  scene.Step(kFrame);
  EXPECT_FALSE(list.Stale(scene));
  image->SetColor(image->GetColor());
  image->SetSprite("sig-test-cell");
  label->SetText("12");
  box->SetAnchoredPosition(box->AnchoredPosition());
  box->SetActive(true);
  camera->SetOrthographicSize(camera->OrthographicSize());
  EXPECT_FALSE(list.Stale(scene)) << "values set to what they were";
  EXPECT_EQ(signature(), still);

  struct Change {
    const char* what;
    std::function<void()> apply, undo;
  };
  // The lambdas capture by reference, so when the last row replaces label the variable they share
  // follows. The undo values repeat what the scene started with, partly defaults such as font size
  // 40 and orthographic size 5; if a default changes, the row must change too, or the signature
  // will not return to its first value.
  const Change changes[] = {
      {"colour", [&] { image->SetAlpha(0.5f); }, [&] { image->SetAlpha(1); }},
      {"sprite", [&] { image->SetSprite("other"); }, [&] { image->SetSprite("sig-test-cell"); }},
      {"position", [&] { box->SetAnchoredPosition({1, 0}); }, [&] { box->SetAnchoredPosition({0, 0}); }},
      {"size", [&] { box->SetSizeDelta({100, 51}); }, [&] { box->SetSizeDelta({100, 50}); }},
      {"scale of a parent", [&] { panel->SetLocalScale({2, 2, 1}); }, [&] { panel->SetLocalScale({1, 1, 1}); }},
      {"order", [&] { box->SetSiblingIndex(1); }, [&] { box->SetSiblingIndex(0); }},
      {"activity", [&] { box->SetActive(false); }, [&] { box->SetActive(true); }},
      {"enabled", [&] { image->SetEnabled(false); }, [&] { image->SetEnabled(true); }},
      {"text", [&] { label->SetText("13"); }, [&] { label->SetText("12"); }},
      {"font size", [&] { label->SetFontSize(41); }, [&] { label->SetFontSize(40); }},
      {"alignment", [&] { label->SetAlignment(Text::Alignment::Right); }, [&] { label->SetAlignment(Text::Alignment::Left); }},
      {"bold", [&] { label->SetBold(true); }, [&] { label->SetBold(false); }},
      {"text's language", [&] { label->SetLanguage("Japanese"); }, [&] { label->SetLanguage(""); }},
      // The same words in another language may be drawn with another face.
      {"current language", [&] { Localization::SetLanguage("Japanese"); }, [&] { Localization::SetLanguage("English"); }},
      {"background", [&] { camera->SetBackgroundColor({0.5f, 0, 0, 1}); }, [&] { camera->SetBackgroundColor({0, 0, 0, 1}); }},
      {"camera view", [&] { camera->SetOrthographicSize(6); }, [&] { camera->SetOrthographicSize(5); }},
      {"camera position", [&] { camera->GetObject()->SetLocalPosition({1, 0, 0}); },
       [&] { camera->GetObject()->SetLocalPosition({0, 0, 0}); }},
      {"a new drawable", [&] { Object::Create("Dot", panel)->AddComponent<Image>(); },
       [&] { Object::DestroyImmediate(panel->FindChild("Dot")); }},
      {"re-parented", [&] { box->SetParent(nullptr, false); },
       [&] {
         box->SetParent(panel, false);
         // The box was the panel's first child, ahead of Label, and the signature depends on that
         // order.
         box->SetAsFirstSibling();
       }},
      {"a drawable going", [&] { Object::Destroy(label); }, [&] {
         scene.Step(kFrame);  // the component goes at the frame's end
         label = Object::Create("Label", panel)->AddComponent<Text>("12");
       }},
  };
  // The signature call after each undo leaves the list current, which the next row's first
  // assertion requires. Stale must be true after the undo as well, since the list was built from
  // the changed scene. The equal signature then shows that it depends on the picture and not on
  // how many changes led to it.
  for (const Change& c : changes) {
    ASSERT_FALSE(list.Stale(scene)) << c.what;
    c.apply();
    EXPECT_TRUE(list.Stale(scene)) << c.what;
    EXPECT_NE(signature(), still) << c.what;
    c.undo();
    EXPECT_TRUE(list.Stale(scene)) << c.what << " undone";
    EXPECT_EQ(signature(), still) << c.what << " undone";
  }
  // A sprite drawn from a description that changed under the same name is a new picture.
  SpriteDesc bevelled;
  bevelled.bevel = true;
  SpriteLibrary::Register("sig-test-cell", bevelled);
  EXPECT_TRUE(list.Stale(scene));
  EXPECT_NE(signature(), still);
  // The library is reached without an instance, so the entry would otherwise outlast this test's
  // scene.
  SpriteLibrary::Remove("sig-test-cell");
}

}  // namespace

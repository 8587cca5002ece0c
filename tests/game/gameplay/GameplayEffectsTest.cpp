// The clearing effects on the real square play screen: each cleared cell shows a shrinking copy
// and a burst in its colour, both parked in the pools by name and reused, so that once warm a
// clear creates no object at all.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/media/ParticleSystem.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace Zorvik::Plenthor::Testing {
namespace {

class GameplayEffects : public GameplayWorld {
protected:
  // Row 4 full in RED but for (4, 6).
  void PrepareRow() {
    for (int c = 0; c < 10; ++c)
      if (c != 6) Fill(4, c, 0);
  }
  // Every particle of the burst started at the object (a burst plays in its own space).
  static void ExpectSprayFrom(const Engine::Object* burst, const Engine::Object* at) {
    ASSERT_NE(burst, nullptr);
    const auto* system = burst->GetComponent<Engine::ParticleSystem>();
    ASSERT_NE(system, nullptr);
    ASSERT_GT(system->ParticleCount(), 0u);
    EXPECT_NEAR(burst->WorldPosition().x, at->WorldPosition().x, 1e-4f);
    EXPECT_NEAR(burst->WorldPosition().y, at->WorldPosition().y, 1e-4f);
    for (const auto& p : system->Particles()) {
      const Engine::Vec3 start = burst->TransformPoint(p.startPosition);
      EXPECT_NEAR(start.x, at->WorldPosition().x, 1e-4f);
      EXPECT_NEAR(start.y, at->WorldPosition().y, 1e-4f);
    }
  }
  std::set<const Engine::Object*> Children(const Engine::Object* parent, const std::string& name) const {
    std::set<const Engine::Object*> out;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
      if (parent->Child(i)->Name() == name) out.insert(parent->Child(i));
    return out;
  }
};

TEST_F(GameplayEffects, ClearingBlocksShrinkForHalfASecondAndBurstsParkWhenSpentThenBothAreReused) {
  Open(GameMode::classic);
  play->upcomingBlockFillMode = UpcomingBlockFillMode::AddNewOnAllEmpty;  // no new pieces between the clears
  PutPiece(1, "Single", 0);
  PutPiece(2, "Single", 0);
  const std::string red = Look(0).Sprite;
  const std::string burstName = "Burst_RED_dark";
  Engine::Object* layer = play->sampleBlock->Parent();
  Engine::Object* zone = ParticleManager::Instance->particlePlayZone.Get();
  ASSERT_NE(zone, nullptr);

  PrepareRow();
  Drop(1, 4, 6);
  // The first cell's block, at the cell, in its image and colour; its burst in the play zone.
  ASSERT_EQ(Children(layer, red).size(), 1u);
  Engine::Object* first = layer->FindChild(red);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(first->GetComponent<Engine::Image>()->GetColor(), Look(0).SpriteColor);
  EXPECT_NEAR(first->WorldPosition().x, Cell(4, 0)->GetObject()->WorldPosition().x, 1e-4f);
  EXPECT_NEAR(first->WorldPosition().y, Cell(4, 0)->GetObject()->WorldPosition().y, 1e-4f);
  ASSERT_EQ(Children(zone, burstName).size(), 1u);
  ExpectSprayFrom(*Children(zone, burstName).begin(), Cell(4, 0)->GetObject());

  // Half way through the shrink the default ease has covered 1 − 2^−5 of it; z is left alone.
  Frames(15);
  EXPECT_NEAR(first->LocalScale().x, 0.03125f, 1e-5f);
  EXPECT_NEAR(first->LocalScale().y, 0.03125f, 1e-5f);
  EXPECT_FLOAT_EQ(first->LocalScale().z, 1);
  Frames(14);
  EXPECT_EQ(first->Parent(), layer);
  Frames(1);  // 0.5 s after it was shown
  EXPECT_EQ(first->Parent(), pools->BlocksAnimePool.Get());
  EXPECT_FALSE(first->ActiveSelf());

  Frames(90);  // every block shrunk, every burst spent
  const std::set<const Engine::Object*> blocks = Children(pools->BlocksAnimePool.Get(), red);
  const std::set<const Engine::Object*> bursts = Children(pools->ParticlePool.Get(), burstName);
  EXPECT_EQ(blocks.size(), 10u);
  EXPECT_EQ(bursts.size(), 10u);
  EXPECT_TRUE(Children(layer, red).empty());
  EXPECT_TRUE(Children(zone, burstName).empty());
  const std::size_t objects = scene->ObjectCount();

  // The same line again: the same objects come out of the pools, and nothing is made.
  PrepareRow();
  Drop(2, 4, 6);
  for (int f = 0; f < 14; ++f) {
    Frames(1);
    EXPECT_EQ(scene->ObjectCount(), objects) << f;
  }
  for (const Engine::Object* b : Children(layer, red)) EXPECT_TRUE(blocks.count(b)) << b->Name();
  for (const Engine::Object* b : Children(zone, burstName)) EXPECT_TRUE(bursts.count(b)) << b->Name();
  // The last cell's burst, taken from the pool, sprays from that cell.
  ExpectSprayFrom(ParticleManager::Instance->LastBurst(), Cell(4, 9)->GetObject());
  EXPECT_EQ(Children(layer, red).size(), 10u);
  Frames(120);
  EXPECT_EQ(scene->ObjectCount(), objects);
  EXPECT_EQ(Children(pools->BlocksAnimePool.Get(), red), blocks);
  EXPECT_EQ(Children(pools->ParticlePool.Get(), burstName), bursts);
}

TEST_F(GameplayEffects, AnImageOutsideTheThemesPaletteGetsNoBurst) {
  Open(GameMode::classic);
  // A light-theme cell image while the dark theme is on: not in the dark palette.
  const colorData& light = GameBlockColors::instance->LightThemeBlockColorData.at(0);
  Engine::Object* probe = Engine::Object::Create("probe", screen);
  probe->AddComponent<Engine::Image>(light.Sprite);
  ParticleManager* particles = ParticleManager::Instance.Get();
  particles->isTrash = 1;
  const std::size_t objects = scene->ObjectCount();
  particles->NewAnime(probe);
  EXPECT_EQ(scene->ObjectCount(), objects);
  EXPECT_EQ(particles->LastBurst(), nullptr);
  EXPECT_EQ(particles->isTrash, 0);  // cleared all the same
  // The dark one plays, at the object.
  probe->GetComponent<Engine::Image>()->SetSprite(Look(2).Sprite);
  probe->SetWorldPosition({1, 2, 0});
  particles->NewAnime(probe);
  ASSERT_NE(particles->LastBurst(), nullptr);
  EXPECT_EQ(particles->LastBurst()->Name(), "Burst_BLUE_dark");
  EXPECT_NEAR(particles->LastBurst()->WorldPosition().x, 1, 1e-4f);
  EXPECT_NEAR(particles->LastBurst()->WorldPosition().y, 2, 1e-4f);
}

}  // namespace
}  // namespace Zorvik::Plenthor::Testing

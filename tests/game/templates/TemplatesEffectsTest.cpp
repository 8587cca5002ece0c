/*
 * Checks the particle bursts that RegisterEffectTemplates adds to the resources. The fixture seeds
 * the random numbers and registers the templates before each test. The tests then look bursts up
 * by the path stored in the palette, create one under a parent object and follow its particles
 * while the scene is stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/media/ParticleSystem.h"
#include "game/templates/Effects.h"
#include "game/content/Palette.h"
#include "game/presentation/ColorEquality.h"

namespace Zorvik::Plenthor::Content::Testing {

using namespace Zorvik::Plenthor::Templates;
namespace {
class TemplatesEffectsTest : public ::testing::Test {
protected:
  // The fixed seed makes the burst repeatable, although its particle count is only checked as a
  // range.
  void SetUp() override {
    Engine::Random::Seed(11);
    RegisterEffectTemplates();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(1.0 / 60.0);
  }
  Engine::Scene scene;
};
}  // namespace

TEST_F(TemplatesEffectsTest, EveryBurstOfThePaletteHasATemplate) {
  const Palette& p = GamePalette();
  // Goes through both themes and both cell shapes, since each palette list names its own effects.
  for (const auto* list : {&p.dark, &p.light, &p.hexDark, &p.hexLight})
    for (const colorData& d : *list) EXPECT_TRUE(Engine::Resources::Has(d.Particle)) << d.Particle;
}

TEST_F(TemplatesEffectsTest, ABurstSpraysSquaresInItsColourAndStopsWithinSixTenthsOfASecond) {
  const colorData& yellowLight = GamePalette().light[static_cast<int>(BlockColorName::YELLOW)];
  Engine::Object* zone = Engine::Object::Create("Zone");
  Engine::Object* burst = Engine::Resources::Instantiate(yellowLight.Particle, zone);
  ASSERT_NE(burst, nullptr);
  auto* ps = burst->GetComponent<Engine::ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_FALSE(ps->looping);
  EXPECT_TRUE(ColorsEqual(ps->startColor, yellowLight.color));
  ASSERT_GE(ps->ParticleCount(), 12u);
  EXPECT_LE(ps->ParticleCount(), 20u);
  for (const auto& particle : ps->Particles()) EXPECT_TRUE(ColorsEqual(particle.color, yellowLight.color));

  // 18 steps of 1/60 second.
  Frames(18);  // 0.3 s: flying out and fading
  ASSERT_TRUE(ps->IsAlive());
  for (const auto& particle : ps->Particles()) {
    EXPECT_GT(particle.position.XY().Length(), 20.0f);  // in the burst's own units, from its centre
    EXPECT_LT(particle.color.a, 1.0f);
  }
  Frames(18);  // 0.6 s
  EXPECT_TRUE(ps->IsStopped());
}

TEST_F(TemplatesEffectsTest, RegisteringAgainKeepsOneTemplatePerPath) {
  // SetUp has registered the templates already, so the call below is the second one and must add
  // no new path.
  const std::size_t before = Engine::Resources::Paths().size();
  RegisterEffectTemplates();
  EXPECT_EQ(Engine::Resources::Paths().size(), before);
}

}  // namespace Zorvik::Plenthor::Content::Testing

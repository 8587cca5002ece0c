#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/media/ParticleSystem.h"

using namespace Engine;

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr float kTol = 1e-3f;

class MediaParticleSystemTest : public ::testing::Test {
protected:
  void SetUp() override { Random::Seed(7); }
  // A burst effect at (100, 200): 16 particles at 60 units/s living 0.8 s, emission over 0.6 s.
  // Configured while inactive, the way a pooled effect is set up before it is shown.
  ParticleSystem* MakeBurst(bool activate = true) {
    Object* obj = Object::Create("Burst");
    obj->SetLocalPosition({100, 200, 0});
    obj->SetActive(false);
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->startLifetimeMin = ps->startLifetimeMax = 0.8f;
    ps->startSpeedMin = ps->startSpeedMax = 60;
    ps->startSizeMin = 4;
    ps->startSizeMax = 8;
    if (activate) obj->SetActive(true);
    return ps;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kFrame);
  }
  Scene scene;
};

float Distance(Vec3 a, Vec3 b) { return (a - b).XY().Length(); }
}  // namespace

TEST_F(MediaParticleSystemTest, BurstEmitsMovesFadesAndStopsByItself) {
  ParticleSystem* ps = MakeBurst();
  ASSERT_EQ(ps->ParticleCount(), 16u);
  EXPECT_TRUE(ps->IsEmitting());
  for (const auto& p : ps->Particles()) {
    EXPECT_EQ(p.position, Vec3(100, 200, 0));
    EXPECT_FLOAT_EQ(p.color.a, 1.0f);
    EXPECT_GE(p.size, 4.0f);
    EXPECT_LE(p.size, 8.0f);
  }

  Frames(30);  // 0.5 s: 30 units out, alpha 1 - 0.5 / 0.8
  ASSERT_EQ(ps->ParticleCount(), 16u);
  for (const auto& p : ps->Particles()) {
    EXPECT_NEAR(Distance(p.position, {100, 200, 0}), 30.0f, kTol);
    EXPECT_NEAR(p.velocity.XY().Length(), 60.0f, kTol);
    EXPECT_NEAR(p.age, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.a, 0.375f, 1e-5f);
  }

  Frames(5);  // 35 frames: still within the 0.6 s of emission
  EXPECT_TRUE(ps->IsEmitting());
  Frames(1);  // 36 frames: 0.6 s
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsAlive());
  Frames(11);  // 47 frames
  EXPECT_EQ(ps->ParticleCount(), 16u);
  EXPECT_FALSE(ps->IsStopped());
  Frames(1);  // 48 frames: the particles' 0.8 s are over
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_TRUE(ps->IsStopped());
}

TEST_F(MediaParticleSystemTest, RateEmitsUntilDurationThenTheLastOnesPlayOut) {
  ParticleSystem* ps = MakeBurst(false);
  ps->burstCount = 0;
  ps->rateOverTime = 40;  // one every 0.025 s: between frames
  ps->GetObject()->SetActive(true);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  Frames(1);  // 1/30 s: the first one is 1/120 s old already, and as far out
  ASSERT_EQ(ps->ParticleCount(), 1u);
  EXPECT_NEAR(ps->Particles()[0].age, 1.0f / 120, 1e-5f);
  EXPECT_NEAR(Distance(ps->Particles()[0].position, {100, 200, 0}), 0.5f, kTol);
  Frames(34);  // 0.6 s: 24 emitted, none dead yet
  EXPECT_EQ(ps->ParticleCount(), 24u);
  EXPECT_FALSE(ps->IsEmitting());
  // The last one was born at 0.6 s and lives 0.8 s: the system stops at 1.4 s, frame 84.
  Frames(47);
  EXPECT_FALSE(ps->IsStopped());
  EXPECT_EQ(ps->ParticleCount(), 1u);
  Frames(1);
  EXPECT_TRUE(ps->IsStopped());
}

TEST_F(MediaParticleSystemTest, ReactivatingTheObjectRestartsIt) {
  ParticleSystem* ps = MakeBurst();
  Frames(20);
  ps->GetObject()->SetActive(false);  // back to the pool: cleared
  EXPECT_TRUE(ps->IsStopped());
  ps->GetObject()->SetActive(true);
  EXPECT_EQ(ps->ParticleCount(), 16u);
  EXPECT_FLOAT_EQ(ps->Particles()[0].age, 0.0f);

  Frames(48);
  ASSERT_TRUE(ps->IsStopped());
  // Shown again in the middle of a frame: it plays in full, from the next frame on.
  Object* obj = ps->GetObject();
  bool reshow = true;
  scene.AddHook(FramePhase::Input, [&] {
    if (!reshow) return;
    reshow = false;
    obj->SetActive(false);
    obj->SetActive(true);
  });
  Frames(1);
  ASSERT_EQ(ps->ParticleCount(), 16u);
  EXPECT_FLOAT_EQ(ps->Particles()[0].age, 0.0f);
  Frames(47);
  EXPECT_FALSE(ps->IsStopped());
  Frames(1);
  EXPECT_TRUE(ps->IsStopped());
}

TEST_F(MediaParticleSystemTest, MaxParticlesCapsBurstAndRate) {
  struct Case {
    int burst;
    float rate;
    int max;
    int frames;
    std::size_t expected;
  };
  const Case cases[] = {
      {50, 0, 20, 0, 20},   // burst larger than the cap
      {0, 60, 5, 30, 5},    // rate held at the cap
      {0, 60, 200, 30, 30},  // one a frame without a cap in the way
      {10, 0, 0, 5, 0},      // no room at all
      {-4, 0, 200, 5, 0},    // nonsense count
  };
  for (const Case& c : cases) {
    Scene local;
    ParticleSystem* ps = MakeBurst(false);
    ps->burstCount = c.burst;
    ps->rateOverTime = c.rate;
    ps->maxParticles = c.max;
    ps->startLifetimeMin = ps->startLifetimeMax = 10;
    ps->GetObject()->SetActive(true);
    for (int i = 0; i < c.frames; ++i) local.Step(kFrame);
    EXPECT_EQ(ps->ParticleCount(), c.expected) << c.burst << " / " << c.rate << " / " << c.max;
  }
}

TEST_F(MediaParticleSystemTest, SameSeedSameEffect) {
  auto run = [](std::uint32_t seed) {
    Scene local;
    Random::Seed(seed);
    Object* obj = Object::Create("Burst");
    obj->SetActive(false);
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->startSpeedMin = 20;
    ps->startSpeedMax = 80;
    ps->startLifetimeMin = 0.5f;
    ps->startLifetimeMax = 1.0f;
    obj->SetActive(true);
    for (int i = 0; i < 10; ++i) local.Step(kFrame);
    std::vector<float> out;
    for (const auto& p : ps->Particles()) out.insert(out.end(), {p.position.x, p.position.y, p.lifetime, p.size});
    return out;
  };
  const auto a = run(99);
  EXPECT_EQ(a.size(), 16u * 4);
  EXPECT_EQ(run(99), a);
  EXPECT_NE(run(100), a);
}

TEST_F(MediaParticleSystemTest, DirectionFollowsShapeAndRotationAndGravityPulls) {
  // One particle straight along the object's up: 100 units/s against a pull of 200 units/s².
  struct Case {
    float rotation;
    Vec2 position, velocity;  // after 0.5 s, relative to the emitter
  };
  const Case cases[] = {
      {0, {0, 25}, {0, 0}},       // up: 100·0.5 − ½·200·0.5²
      {-90, {50, -25}, {100, -100}},  // turned to the right
  };
  for (const Case& c : cases) {
    Scene local;
    ParticleSystem* ps = MakeBurst(false);
    ps->GetObject()->SetLocalRotation(c.rotation);
    ps->burstCount = 1;
    ps->shapeAngle = 0;
    ps->startSpeedMin = ps->startSpeedMax = 100;
    ps->gravity = 200;
    ps->shrink = true;
    ps->GetObject()->SetActive(true);
    for (int i = 0; i < 30; ++i) local.Step(kFrame);
    ASSERT_EQ(ps->ParticleCount(), 1u);
    const auto& p = ps->Particles()[0];
    EXPECT_NEAR(p.position.x - 100, c.position.x, kTol) << c.rotation;
    EXPECT_NEAR(p.position.y - 200, c.position.y, kTol) << c.rotation;
    EXPECT_NEAR(p.velocity.x, c.velocity.x, kTol) << c.rotation;
    EXPECT_NEAR(p.velocity.y, c.velocity.y, kTol) << c.rotation;
    EXPECT_NEAR(p.size, p.startSize * 0.375f, 1e-4f);
  }
}

TEST_F(MediaParticleSystemTest, NarrowSpreadStaysAroundUp) {
  ParticleSystem* ps = MakeBurst(false);
  ps->shapeAngle = 90;
  ps->burstCount = 100;
  ps->GetObject()->SetActive(true);
  Frames(1);
  for (const auto& p : ps->Particles()) EXPECT_GE(p.velocity.y + 1e-3f, std::fabs(p.velocity.x));
}

TEST_F(MediaParticleSystemTest, WorldParticlesStayBehindAMovingEmitterLocalOnesFollow) {
  ParticleSystem* world = MakeBurst();
  ParticleSystem* local = MakeBurst(false);
  local->simulationSpace = ParticleSystem::SimulationSpace::Local;
  local->GetObject()->SetActive(true);
  Frames(30);
  world->GetObject()->SetLocalPosition({0, 0, 0});
  local->GetObject()->SetLocalPosition({0, 0, 0});
  Frames(1);
  for (const auto& p : world->Particles()) EXPECT_NEAR(Distance(p.position, {100, 200, 0}), 31.0f, kTol);
  for (const auto& p : local->Particles()) EXPECT_NEAR(Distance(p.position, {0, 0, 0}), 31.0f, kTol);
}

TEST_F(MediaParticleSystemTest, StartDelayLoopingAndStop) {
  ParticleSystem* ps = MakeBurst(false);
  ps->startDelay = 0.24f;  // between frames
  ps->looping = true;
  ps->duration = 0.5f;
  ps->burstCount = 4;
  ps->startLifetimeMin = ps->startLifetimeMax = 0.2f;
  ps->GetObject()->SetActive(true);
  Frames(14);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_TRUE(ps->IsAlive());  // waiting is part of playing
  Frames(1);                   // 0.25 s
  ASSERT_EQ(ps->ParticleCount(), 4u);
  EXPECT_NEAR(ps->Particles()[0].age, 0.01f, 1e-5f);
  Frames(12);  // 0.45 s: the first burst is gone, the next is due at 0.74 s
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_TRUE(ps->IsEmitting());
  Frames(18);  // 0.75 s
  EXPECT_EQ(ps->ParticleCount(), 4u);

  ps->Stop();
  Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 4u);
  EXPECT_FALSE(ps->IsEmitting());
  ps->Stop(true);
  EXPECT_TRUE(ps->IsStopped());
  Frames(60);
  EXPECT_TRUE(ps->IsStopped());  // a stopped loop stays stopped
}

TEST_F(MediaParticleSystemTest, CopyOfAPlayingEffectStartsFresh) {
  ParticleSystem* original = MakeBurst();
  original->burstCount = 3;
  Frames(20);
  Object* copy = Object::Instantiate(original->GetObject());
  copy->SetLocalPosition({0, 0, 0});
  auto* ps = copy->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->burstCount, 3);
  EXPECT_EQ(ps->ParticleCount(), 3u);  // its own burst, not the original's 16 particles
  EXPECT_FLOAT_EQ(ps->Particles()[0].age, 0.0f);
  EXPECT_EQ(original->ParticleCount(), 16u);
}

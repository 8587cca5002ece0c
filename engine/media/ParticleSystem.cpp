#include "engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DrawStamp.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"

namespace Engine {
namespace {
constexpr double kEps = Time::kEpsilon;
constexpr int kHardParticleLimit = 10000;     // whatever the data says
constexpr double kMaxRate = 10000;            // particles per second
constexpr double kMinLoopDuration = 0.05;     // a looping cycle of 0 s would never end
constexpr int kMaxCyclesPerStep = 1000;
constexpr float kPi = 3.14159265358979323846f;

float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

void ParticleSystem::Play() {
  DrawStamp::Bump();
  run_.particles.clear();
  run_.emitting = true;
  run_.time = 0;
  run_.cycleStart = NonNegative(startDelay);
  run_.burstDone = false;
  run_.rateEmitted = 0;
  run_.playFrame = Time::frameCount();
  EmitDue();
}

void ParticleSystem::Stop(bool clear) {
  run_.emitting = false;
  if (clear && !run_.particles.empty()) {
    run_.particles.clear();
    DrawStamp::Bump();
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!std::isfinite(dt) || dt < 0) return;
  if (!IsAlive()) return;
  DrawStamp::Bump();  // live particles move every step
  run_.time += dt;
  auto& ps = run_.particles;
  ps.erase(std::remove_if(ps.begin(), ps.end(),
                          [this](const Particle& p) { return run_.time - p.birth >= p.lifetime - kEps; }),
           ps.end());
  for (Particle& p : ps) Age(p);
  if (run_.emitting) EmitDue();
}

void ParticleSystem::EmitDue() {
  const double cycle = looping ? std::max<double>(NonNegative(duration), kMinLoopDuration) : NonNegative(duration);
  const double rate = std::min<double>(NonNegative(rateOverTime), kMaxRate);
  // One pass handles one cycle, so a long step can finish several. The guard bounds the work when
  // cycles are very short compared with the step.
  for (int guard = 0; run_.emitting && guard < kMaxCyclesPerStep; ++guard) {
    const double now = run_.time;
    if (now < run_.cycleStart - kEps) return;  // still in the start delay
    if (!run_.burstDone) {
      run_.burstDone = true;
      const int count = std::min(std::max(burstCount, 0), kHardParticleLimit);
      for (int i = 0; i < count; ++i) Emit(run_.cycleStart);
    }
    // A non-looping system with duration 0 has no time to emit at a rate and gives only its burst.
    if (rate > 0 && cycle > 0) {
      // The k-th particle of a cycle (k from 1) is due k / rate seconds into it.
      const double into = std::min(now - run_.cycleStart, cycle);
      // With rate 10 and 0.25 s into the cycle, due is 2, so particles are born at 0.1 s and 0.2 s
      // and are already 0.15 s and 0.05 s old. Because the time is capped at the cycle's length, a
      // step that overshoots the end still emits exactly the cycle's share.
      const auto due = static_cast<long long>(std::floor((into + kEps) * rate));
      while (run_.rateEmitted < due) {
        ++run_.rateEmitted;
        Emit(run_.cycleStart + static_cast<double>(run_.rateEmitted) / rate);
      }
    }
    if (now < run_.cycleStart + cycle - kEps) return;
    if (!looping) {
      run_.emitting = false;
      return;
    }
    // Advancing by the cycle's length, not to the current time, carries the overshoot into the
    // next cycle, so the rhythm does not depend on frame length.
    run_.cycleStart += cycle;
    run_.burstDone = false;
    run_.rateEmitted = 0;
  }
  // A step longer than kMaxCyclesPerStep cycles: skip what is left, as it would have died anyway.
  if (run_.emitting && run_.time > run_.cycleStart + cycle) {
    run_.cycleStart += std::floor((run_.time - run_.cycleStart) / cycle) * cycle;
    run_.burstDone = true;
    run_.rateEmitted = static_cast<long long>(std::floor((std::min(run_.time - run_.cycleStart, cycle) + kEps) * rate));
  }
}

void ParticleSystem::Emit(double at) {
  // The picks are made even for a particle that is not kept, so that a cap or an odd lifetime
  // does not shift every later particle's numbers.
  const float spread = std::isfinite(shapeAngle) ? std::clamp(shapeAngle, 0.0f, 360.0f) : 360.0f;
  const float offset = Random::Range(-spread * 0.5f, spread * 0.5f);
  const float speed = Random::Range(Finite(startSpeedMin, 0), Finite(startSpeedMax, 0));
  const float size = Random::Range(NonNegative(startSizeMin), NonNegative(startSizeMax));
  const float lifetime = Random::Range(NonNegative(startLifetimeMin), NonNegative(startLifetimeMax));

  const int limit = std::min(std::max(maxParticles, 0), kHardParticleLimit);
  if (static_cast<int>(run_.particles.size()) >= limit) return;
  // In a long step a particle can be due and already dead: born at 1.0 s with a lifetime of 0.5 s,
  // it is never shown if the clock stands at 1.6 s.
  if (lifetime <= 0 || run_.time - at >= lifetime - kEps) return;

  const Object* obj = GetObject();
  if (!obj) return;
  const bool world = simulationSpace == SimulationSpace::World;
  const float g = Finite(gravity, 0);
  // 90 degrees is straight up, so a spread of 60 gives directions from 60 to 120. Only a world
  // system adds the object's rotation here; a local one gets it from the transform when drawn.
  float degrees = 90 + offset;
  Particle p;
  if (world) {
    degrees += obj->WorldRotation();
    p.startPosition = obj->WorldPosition();
    p.acceleration = Vec3(0, -g, 0);
  } else {
    // Gravity pulls down in the world, in the object's own units like every other setting of a
    // local system; which way is down there depends on the transform.
    const Affine toWorld = obj->LocalToWorld();
    Vec2 down{0, -1};
    if (std::fabs(toWorld.Determinant()) > 1e-12f) {
      // Taking world down through the inverse gives its local direction: for an object turned by
      // 90 degrees it is (-1, 0). Normalising removes the object's scale, so g keeps its size in
      // local units. A transform that cannot be inverted keeps plain (0, -1).
      const Vec2 d = toWorld.Inverse().ApplyVector({0, -1});
      if (const float length = d.Length(); length > 0) down = d * (1 / length);
    }
    p.acceleration = Vec3(down.x * g, down.y * g, 0);
  }
  const float rad = degrees * kPi / 180.0f;
  p.startVelocity = Vec3(std::cos(rad) * speed, std::sin(rad) * speed, 0);
  p.startSize = size;
  p.startColor = startColor;
  p.lifetime = lifetime;
  p.birth = at;
  Age(p);
  run_.particles.push_back(p);
}

void ParticleSystem::Age(Particle& p) const {
  // EmitDue works with a small tolerance, so a birth can lie a hair after the clock; the clamp
  // keeps such an age at 0.
  const double age = std::max(0.0, run_.time - p.birth);
  const float a = static_cast<float>(age);
  p.age = a;
  p.position = p.startPosition + p.startVelocity * a + p.acceleration * (0.5f * a * a);
  p.velocity = p.startVelocity + p.acceleration * a;
  // Emit refuses lifetimes of 0 or less, so this division is well defined. Halfway through its
  // life a particle has t = 0.5, which halves its alpha with fadeOut and its size with shrink.
  const float t = Clamp01(a / p.lifetime);
  p.size = shrink ? p.startSize * (1 - t) : p.startSize;
  p.color = p.startColor;
  if (fadeOut) p.color.a = p.startColor.a * (1 - t);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::AddDrawItems(DrawList& list, const Affine& world) {
  const Affine identity;
  DrawItem item;
  // World particles already hold world positions; applying the object's transform to them would
  // move them twice.
  item.world = simulationSpace == SimulationSpace::Local ? world : identity;
  for (const Particle& p : run_.particles) {
    if (!(p.size > 0)) continue;
    const float half = p.size * 0.5f;
    item.min = {p.position.x - half, p.position.y - half};
    item.size = {p.size, p.size};
    item.color = p.color;
    list.Add(item);
  }
}

void ParticleSystem::Update() {
  if (Time::frameCount() == run_.playFrame) return;
  Simulate(Time::deltaTime());
}

void ParticleSystem::OnDisable() { Stop(true); }

}  // namespace Engine

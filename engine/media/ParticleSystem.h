#pragma once
// A particle effect simulated by the engine and drawn by the renderer. Each play: a burst once the
// start delay is over, then `rateOverTime` particles a second until `duration`, then it stops
// emitting by itself unless looping (a loop repeats burst and rate; the delay only comes first).
// Particles fly straight from the emitter, pulled down by gravity, and die at the end of their
// lifetime. Random picks come from Engine::Random, so a fixed seed repeats an effect exactly.
//
// With playOnAwake the system restarts each time its object becomes active (pooled effects are
// reactivated to be played again); deactivation clears it. A system played in a frame first
// advances in the next one.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class ParticleSystem final : public Component {
public:
  enum class SimulationSpace { Local, World };

  struct Particle {
    Vec3 position;   // world space, or the object's local space (see Particles())
    Vec3 velocity;
    float size = 1;
    Color color;
    float age = 0;   // seconds since birth
    float lifetime = 1;
    // As emitted: the motion is evaluated from these, so it does not drift with the frame rate.
    Vec3 startPosition;
    Vec3 startVelocity;
    Vec3 acceleration;
    float startSize = 1;
    Color startColor;
    double birth = 0;  // on the system's own clock
  };

  // --- settings ---
  float duration = 0.6f;  // seconds of emission per cycle
  bool looping = false;
  float startDelay = 0;
  float startLifetimeMin = 0.5f, startLifetimeMax = 0.5f;
  float startSpeedMin = 100, startSpeedMax = 100;  // world units per second
  float startSizeMin = 10, startSizeMax = 10;
  Color startColor;
  float gravity = 0;        // per second², toward the world's down, in the simulation space's units
  int burstCount = 16;      // emitted at the start of each cycle
  float rateOverTime = 0;   // per second during the duration
  int maxParticles = 200;
  float shapeAngle = 360;   // spread in degrees, centred on the object's up direction
  bool fadeOut = true;      // alpha to 0 over each particle's life
  bool shrink = false;      // size to 0 over each particle's life
  bool playOnAwake = true;
  SimulationSpace simulationSpace = SimulationSpace::World;

  void Play();
  // Stops emitting; live particles play out unless `clear`.
  void Stop(bool clear = false);
  bool IsEmitting() const { return run_.emitting; }
  bool IsAlive() const { return run_.emitting || !run_.particles.empty(); }
  bool IsStopped() const { return !IsAlive(); }
  // Positions are in world space for a World system, else in the object's local space.
  const std::vector<Particle>& Particles() const { return run_.particles; }
  std::size_t ParticleCount() const { return run_.particles.size(); }
  // Advances the system by dt seconds (negative or non-finite steps are ignored).
  void Simulate(float dt);

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  // One square a particle, in world space or in the object's space as the simulation keeps them.
  void AddDrawItems(DrawList& list, const Affine& world) override;

private:
  // What a play has produced so far; a copied system starts without any of it.
  struct Run {
    std::vector<Particle> particles;
    bool emitting = false;
    double time = 0;          // since Play
    double cycleStart = 0;    // when the current cycle's burst is due
    bool burstDone = false;
    long long rateEmitted = 0;  // in the current cycle
    std::int64_t playFrame = -1;
    Run() = default;
    Run(const Run&) {}
    Run& operator=(const Run&) { return *this; }
  };

  void Emit(double at);
  void EmitDue();
  void Age(Particle& p) const;

  Run run_;
};

}  // namespace Engine

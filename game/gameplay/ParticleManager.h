#pragma once
// Plays the particle burst of a cleared cell (or of a piece dropped in the trash) in the colour of
// the cell's image. Bursts come from the pools when one of the right kind is idle there.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Object;
}

namespace Zorvik::Plenthor {

class ParticleManager : public Engine::Component {
public:
  static inline Engine::Handle<ParticleManager> Instance;

  Engine::Handle<Engine::Object> particlePlayZone;  // bursts play under it
  int isTrash = 0;  // 1: the next burst plays at the trash

  void Awake() override { Instance = this; }  // the latest one counts
  void RemapReferences(const Engine::CloneMap& map) override;

  // The burst for the image `obj` shows, at `obj` (or at the trash); none for an image the
  // current theme's palette does not know.
  void NewAnime(Engine::Object* obj);

  // The burst started last, or null.
  Engine::Object* LastBurst() const { return NewPS_.Get(); }

private:
  Engine::Handle<Engine::Object> NewPS_;
  std::string templateName_;  // the last burst's pool name, kept so that naming the next allocates nothing
};

}  // namespace Zorvik::Plenthor

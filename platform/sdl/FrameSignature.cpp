/*
 * Reduces a scene to one 64-bit number to be compared with an earlier one. Of feeds the root count
 * and then each root to Walk, which goes depth first and pushes what it finds into a single
 * Hasher. The state runs on from word to word, so order counts as well as content. A property that
 * is not pushed here can change unnoticed, so anything new that affects the picture must be added
 * to Walk.
 */
#include "platform/sdl/FrameSignature.h"

#include <cstring>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteDesc.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine::Sdl {
namespace {
// 64-bit mixing of words (the finaliser of SplitMix64 on a running sum): fast, and a one-bit
// change anywhere changes the result.
class Hasher {
public:
  void Word(std::uint64_t v) {
    state_ += v + 0x9e3779b97f4a7c15ull;
    state_ = (state_ ^ (state_ >> 30)) * 0xbf58476d1ce4e5b9ull;
    state_ = (state_ ^ (state_ >> 27)) * 0x94d049bb133111ebull;
    state_ ^= state_ >> 31;
  }
  void Float(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    // Hashes the bit pattern, not the value: 0.0 and -0.0 compare equal but give different words.
    Word(bits);
  }
  void Vec(Vec2 v) { Float(v.x), Float(v.y); }
  void Vec(Vec3 v) { Float(v.x), Float(v.y), Float(v.z); }
  void Colour(Color c) { Float(c.r), Float(c.g), Float(c.b), Float(c.a); }
  void Text(const std::string& s) {
    // The length separates texts whose packed bytes agree: "ab" and a zero byte followed by "ab"
    // both pack to 0x6162, but have sizes 2 and 3.
    Word(s.size());
    std::uint64_t w = 0;
    std::size_t i = 0;
    for (unsigned char c : s) {
      w = (w << 8) | c;
      if (++i % 8 == 0) Word(w), w = 0;
    }
    Word(w);
  }
  std::uint64_t Value() const { return state_; }

private:
  std::uint64_t state_ = 0x243f6a8885a308d3ull;
};

// The renderer's own walk: an object that is inactive or going is skipped with all under it.
void Walk(const Object* o, Hasher& h) {
  if (!o->ActiveSelf() || o->IsDestroying()) {
    // One word marks the object's place among its siblings, while changes beneath it leave the
    // hash alone until it is shown again.
    h.Word(0);
    return;
  }
  const Affine m = o->LocalMatrix();
  // The local matrix is enough: a moved parent has already put its own matrix into the hash.
  h.Float(m.a), h.Float(m.b), h.Float(m.c), h.Float(m.d), h.Float(m.tx), h.Float(m.ty);
  for (const auto& component : o->Components()) {
    const Component* c = component.get();
    if (!c || c->IsDestroying() || !c->Enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(c)) {
      // Each kind of component starts with its own number, 1 to 4, so that equal fields of
      // different kinds do not produce the same words.
      h.Word(1);
      h.Colour(image->color);
      h.Text(image->sprite);
      h.Vec(o->RectMin()), h.Vec(o->RectSize());
      // A sprite is drawn from its description, which may change under the same name.
      if (const SpriteDesc* d = image->sprite.empty() ? nullptr : SpriteLibrary::Find(image->sprite)) {
        h.Word(static_cast<std::uint64_t>(d->shape)), h.Word(static_cast<std::uint64_t>(d->marking)), h.Word(d->bevel);
        h.Colour(d->fill), h.Float(d->cornerRadius), h.Float(d->markingSize), h.Float(d->markingShade);
        h.Text(d->icon);
      }
    } else if (const auto* text = dynamic_cast<const Engine::Text*>(c)) {
      h.Word(2);
      h.Colour(text->color);
      h.Text(text->text);
      h.Word(static_cast<std::uint64_t>(text->fontSize)), h.Word(static_cast<std::uint64_t>(text->alignment));
      h.Vec(o->RectMin()), h.Vec(o->RectSize());
    } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(c)) {
      h.Word(3);
      h.Word(particles->Particles().size());
      for (const ParticleSystem::Particle& p : particles->Particles()) h.Vec(p.position), h.Float(p.size), h.Colour(p.color);
    } else if (const auto* camera = dynamic_cast<const Camera*>(c)) {
      h.Word(4);
      h.Colour(camera->backgroundColor);
      h.Float(camera->orthographicSize);
      h.Word(camera->isMain), h.Word(camera->RenderRequested());
    }
  }
  // The count marks where the components end and how many subtrees follow, so moving an object to
  // another level changes the sequence.
  h.Word(o->ChildCount());
  for (std::size_t i = 0; i < o->ChildCount(); ++i) Walk(o->Child(i), h);
}
}  // namespace

std::uint64_t FrameSignature::Of(const Scene& scene) {
  Hasher h;
  h.Word(scene.Roots().size());
  for (const auto& root : scene.Roots()) Walk(root.get(), h);
  return h.Value();
}

}  // namespace Engine::Sdl

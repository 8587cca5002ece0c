#include "engine/render/DrawList.h"

#include <cstring>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/Localization.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/ui/Camera.h"

namespace Engine {
namespace {
// 64-bit mixing of words (the finaliser of SplitMix64 on a running sum): fast, and a one-bit
// change anywhere changes the result. Successive words go to four lanes in turn, so that four
// mixing chains run side by side instead of one long one; the lanes are mixed together at the end.
class Hasher {
public:
  void Word(std::uint64_t v) {
    Mix(lanes_[next_], v);
    next_ = (next_ + 1) & 3u;
  }
  void Float(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Word(bits);
  }
  // Two floats a word: half the mixing of one each.
  void Floats(float x, float y) {
    std::uint32_t bx, by;
    std::memcpy(&bx, &x, sizeof bx);
    std::memcpy(&by, &y, sizeof by);
    Word((static_cast<std::uint64_t>(bx) << 32) | by);
  }
  void Text(const std::string& s) {
    Word(s.size());
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      std::uint64_t w;
      std::memcpy(&w, s.data() + i, sizeof w);
      Word(w);
    }
    std::uint64_t w = 0;
    for (; i < s.size(); ++i) w = (w << 8) | static_cast<unsigned char>(s[i]);
    Word(w);
  }
  std::uint64_t Value() const {
    std::uint64_t v = lanes_[0];
    for (std::size_t i = 1; i < 4; ++i) Mix(v, lanes_[i]);
    Mix(v, next_);
    return v;
  }

private:
  static void Mix(std::uint64_t& state, std::uint64_t v) {
    state += v + 0x9e3779b97f4a7c15ull;
    state = (state ^ (state >> 30)) * 0xbf58476d1ce4e5b9ull;
    state = (state ^ (state >> 27)) * 0x94d049bb133111ebull;
    state ^= state >> 31;
  }
  std::uint64_t lanes_[4] = {0x243f6a8885a308d3ull, 0x13198a2e03707344ull, 0xa4093822299f31d0ull, 0x082efa98ec4e6c89ull};
  std::uint32_t next_ = 0;
};

void Walk(Object* o, const Affine& parentWorld, DrawList& list) {
  if (!o->ActiveSelf() || o->IsDestroying()) return;
  const Affine world = parentWorld * o->LocalMatrix();
  for (const auto& component : o->Components()) {
    Component* c = component.get();
    if (c && !c->IsDestroying() && c->Enabled()) c->AddDrawItems(list, world);
  }
  for (std::size_t i = 0; i < o->ChildCount(); ++i) Walk(o->Child(i), world, list);
}
}  // namespace

void DrawList::Clear() {
  items_.clear();
  renderRequests_.clear();
  mainCamera_ = firstMainCamera_ = nullptr;
  scene_ = nullptr;
}

void DrawList::Build(Scene& scene) {
  Clear();
  scene_ = &scene;
  builtStamp_ = DrawStamp::Value();
  const Affine identity;
  for (const auto& root : scene.Roots()) Walk(root.get(), identity, *this);
  Camera* main = Camera::Main();
  mainCamera_ = main && main->GetObject() && main->GetObject()->GetScene() == &scene ? main : firstMainCamera_;
}

void DrawList::NoteCamera(Camera* camera) {
  if (camera->IsMain() && !firstMainCamera_) firstMainCamera_ = camera;
  if (camera->TargetTexture() && camera->RenderRequested()) renderRequests_.push_back(camera);
}

std::uint64_t DrawList::Signature() const {
  Hasher h;
  h.Word(SpriteLibrary::Generation());
  if (mainCamera_) {
    const Vec3 p = mainCamera_->Position();
    h.Floats(p.x, p.y);
    h.Float(mainCamera_->OrthographicSize());
    const Color bg = mainCamera_->BackgroundColor();
    h.Floats(bg.r, bg.g), h.Floats(bg.b, bg.a);
  }
  // Texts are drawn in the current language's letter forms, even where the words are the same.
  h.Text(Localization::CurrentLanguage());
  h.Word(items_.size());
  for (const DrawItem& item : items_) {
    const Affine& m = item.world;
    h.Word(static_cast<std::uint64_t>(item.kind));
    h.Floats(m.a, m.b), h.Floats(m.c, m.d), h.Floats(m.tx, m.ty);
    h.Floats(item.min.x, item.min.y), h.Floats(item.size.x, item.size.y);
    h.Floats(item.color.r, item.color.g), h.Floats(item.color.b, item.color.a);
    if (item.name) h.Text(*item.name);
    if (item.language) h.Text(*item.language);
    if (item.kind == DrawItem::Kind::Text)
      h.Word((static_cast<std::uint64_t>(static_cast<std::uint32_t>(item.fontSize)) << 8) |
             (static_cast<std::uint64_t>(item.bold) << 7) | static_cast<std::uint64_t>(item.alignment));
  }
  return h.Value();
}

}  // namespace Engine

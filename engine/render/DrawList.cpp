/*
 * Flattens a scene into draw items and picks the camera they are seen through. Build resets the
 * list, then Walk goes down the object tree while components call back into Add and NoteCamera, so
 * camera candidates are known only after the walk. Signature condenses the finished list into one
 * hash for comparing pictures.
 */
#include "engine/render/DrawList.h"

#include "engine/core/Hasher.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/Localization.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/ui/Camera.h"

namespace Engine {
namespace {
void Walk(Object* o, const Affine& parentWorld, DrawList& list) {
  if (!o->ActiveSelf() || o->IsDestroying()) return;
  // Transforms compose downwards, so a child needs its parent's finished world matrix. Components
  // go before children, which puts children on top.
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
  // Read before the walk: a stamp bumped while components add their items leaves the list stale,
  // so it gets rebuilt.
  builtStamp_ = DrawStamp::Value();
  const Affine identity;
  for (const auto& root : scene.Roots()) Walk(root.get(), identity, *this);
  Camera* main = Camera::Main();
  // Camera::Main() may have no object or belong to another scene; then the first main camera noted
  // during the walk is used.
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
    // Hashes the characters, not the pointer, so the same text at another address gives the same
    // signature.
    if (item.name) h.Text(*item.name);
    if (item.language) h.Text(*item.language);
    if (item.kind == DrawItem::Kind::Text)
      h.Word((static_cast<std::uint64_t>(static_cast<std::uint32_t>(item.fontSize)) << 8) |
             (static_cast<std::uint64_t>(item.bold) << 7) | static_cast<std::uint64_t>(item.alignment));
  }
  return h.Value();
}

}  // namespace Engine

#pragma once
// What a frame shows, in the order it is drawn (later items land on top), each item with its
// world transform: built from the scene once a frame, after the frame's step. A renderer only
// turns it into quads; the desktop's frame loop hashes it to skip pictures that would not change.
//
// Items point at strings owned by the scene's components (sprite names, texts): a list is good
// until the scene next changes. A frame loop rebuilds it only when the draw stamp
// (engine/core/DrawStamp.h) says the scene may have changed since it was built (Stale).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DrawStamp.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace Engine {

class Camera;
class Scene;

struct DrawItem {
  enum class Kind : std::uint8_t {
    Rect,    // a plain coloured rectangle (an image without a sprite, a particle)
    Sprite,  // a sprite by name stretched over the rectangle
    Text,    // text laid out in the rectangle
  };

  Kind kind = Kind::Rect;
  Affine world;  // the rectangle's space to world space
  Vec2 min;      // lower-left corner of the rectangle, in its own space
  Vec2 size;     // may be negative (a mirrored rectangle) or zero (nothing to see)
  Color color;
  const std::string* name = nullptr;  // Sprite: the sprite's name; Text: the UTF-8 text
  int fontSize = 0;                   // Text only
  Text::Alignment alignment = Text::Alignment::Left;
  bool bold = false;                  // Text only: the bold face
  const std::string* language = nullptr;  // Text only: Text::language when set, else null (current)
};

class DrawList {
public:
  // Walks the scene depth-first in child order: objects that are inactive or being destroyed
  // are left out with everything under them, and so are disabled components.
  void Build(Scene& scene);
  void Clear();
  // Whether a list built from `scene` now might differ from this one: it was built from another
  // scene (or not at all), or something that is drawn has changed since (the draw stamp moved).
  // False means a new list would be this very list, with the same signature.
  bool Stale(const Scene& scene) const { return scene_ != &scene || builtStamp_ != DrawStamp::Value(); }

  const std::vector<DrawItem>& Items() const { return items_; }
  // The camera the picture is seen through: Camera::Main() when it belongs to this scene, else the
  // scene's first enabled main camera in tree order; null when there is none.
  Camera* MainCamera() const { return mainCamera_; }
  // Cameras with an off-screen target and a render request pending, in tree order.
  const std::vector<Camera*>& RenderRequests() const { return renderRequests_; }

  // A hash of everything that decides the picture: the items, the main camera's view and
  // background, and the sprite descriptions (by SpriteLibrary's generation). Render requests are
  // not part of it: they ask for a render whatever the picture.
  std::uint64_t Signature() const;

  // --- for components, as the list is built ---
  void Add(const DrawItem& item) { items_.push_back(item); }
  void NoteCamera(Camera* camera);

private:
  std::vector<DrawItem> items_;
  std::vector<Camera*> renderRequests_;
  Camera* mainCamera_ = nullptr;
  Camera* firstMainCamera_ = nullptr;
  Scene* scene_ = nullptr;
  std::uint64_t builtStamp_ = 0;
};

}  // namespace Engine

#pragma once
// Templates by resource name ("UIScreens/GamePlay"): registered builders that fill a fresh root
// object. Instantiate builds the whole tree under an inactive root first, so that Awake and
// OnEnable of every component run once the tree is complete, in tree order, as for any copy.
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Object;

class Resources {
public:
  using Builder = std::function<void(Object& root)>;

  // `active` is the template root's own active flag, as the copy will have it.
  static void Register(const std::string& path, Builder build, bool active = true);
  static bool Has(const std::string& path);
  static void Unregister(const std::string& path);
  static void Clear();
  static std::vector<std::string> Paths();

  // A copy of the template under `parent` (or as a root), named "<last path part>(Clone)";
  // null, with an error line, when no template has that path.
  static Object* Instantiate(const std::string& path, Object* parent = nullptr);
};

}  // namespace Engine

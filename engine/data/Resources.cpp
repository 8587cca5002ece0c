/*
 * Keeps builder functions in one table keyed by path and runs them to make object trees.
 * Registering a path again replaces its entry. Instantiate builds under an inactive root, then
 * sets the final name and active flag.
 */
#include "engine/data/Resources.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace Engine {
namespace {
struct Entry {
  Resources::Builder build;
  bool active = true;
};
// Created on first use, so a Register made during static initialisation finds it ready.
std::map<std::string, Entry>& Table() {
  static std::map<std::string, Entry> table;
  return table;
}
}  // namespace

void Resources::Register(const std::string& path, Builder build, bool active) {
  Table()[path] = {std::move(build), active};
}
bool Resources::Has(const std::string& path) { return Table().count(path) != 0; }
void Resources::Unregister(const std::string& path) { Table().erase(path); }
void Resources::Clear() { Table().clear(); }

std::vector<std::string> Resources::Paths() {
  std::vector<std::string> out;
  for (const auto& [path, entry] : Table()) out.push_back(path);
  return out;
}

Object* Resources::Instantiate(const std::string& path, Object* parent) {
  auto it = Table().find(path);
  if (it == Table().end()) {
    Log::Error("no template named " + path);
    return nullptr;
  }
  const Entry entry = it->second;  // a builder may register templates itself
  const std::size_t slash = path.rfind('/');
  // "UIScreens/GamePlay" gives "GamePlay"; a path without a slash is used whole.
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  Object* root = Object::Create(name, parent);
  root->SetActive(false);
  // The root may be destroyed while the builder runs; the handle then tests false and the raw
  // pointer is not touched again.
  Handle<Object> h(root);
  Scene::SafeCall(("template " + path).c_str(), [&] { entry.build(*root); });
  if (!h) return nullptr;
  root->SetName(name + "(Clone)");
  root->SetActive(entry.active);
  return h.Get();
}

}  // namespace Engine

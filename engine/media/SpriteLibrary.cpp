#include "engine/media/SpriteLibrary.h"

#include <map>

#include "engine/core/DrawStamp.h"

namespace Engine {
namespace {
// A map: its nodes stay put, so pointers handed out survive later registrations.
std::map<std::string, SpriteDesc>& Sprites() {
  static std::map<std::string, SpriteDesc> sprites;
  return sprites;
}
std::uint64_t generation = 0;
// Pictures are drawn from the descriptions: a new one is a change to what is shown.
void NextGeneration() {
  ++generation;
  DrawStamp::Bump();
}
}  // namespace

void SpriteLibrary::Register(const std::string& name, const SpriteDesc& desc) {
  if (name.empty()) return;
  Sprites()[name] = desc;
  NextGeneration();
}

const SpriteDesc* SpriteLibrary::Find(const std::string& name) {
  auto it = Sprites().find(name);
  return it == Sprites().end() ? nullptr : &it->second;
}

bool SpriteLibrary::Has(const std::string& name) { return Sprites().count(name) != 0; }

std::vector<std::string> SpriteLibrary::Names() {
  std::vector<std::string> out;
  out.reserve(Sprites().size());
  for (const auto& [name, desc] : Sprites()) out.push_back(name);
  return out;
}

void SpriteLibrary::Remove(const std::string& name) {
  Sprites().erase(name);
  NextGeneration();
}
void SpriteLibrary::Clear() {
  Sprites().clear();
  NextGeneration();
}
std::uint64_t SpriteLibrary::Generation() { return generation; }
std::size_t SpriteLibrary::Count() { return Sprites().size(); }

}  // namespace Engine

#include "game/savegame/GameDataManager.h"

#include <cstdio>
#include <cstring>

#include <pugixml.hpp>

#include "engine/core/Object.h"
#include "engine/data/NumberText.h"
#include "game/gameplay/GamePlay.h"

namespace Zorvik::Plenthor {

namespace {
struct Fixed {
  const char* element;
  const char* attribute;
  const char* fresh;
};
constexpr Fixed kFixed[] = {
    {"trashNum", "trashNum", "0"},         {"totalScore", "score", ""},
    {"currentScore", "score", "0"},        {"timerValue", "time", ""},
    {"currentMode", "modeId", ""},         {"suggestedObject1", "objectName", ""},
    {"suggestedObject2", "objectName", ""}, {"suggestedObject3", "objectName", ""},
};

// The first child of the root named `name` whose row and col read exactly as given. Walks the
// nodes in place: this runs for every cell a placement or a clear writes.
Engine::XmlElement FindAt(const Engine::XmlDocument& doc, const char* name, int row, int col) {
  char r[16], c[16];
  std::snprintf(r, sizeof r, "%d", row);
  std::snprintf(c, sizeof c, "%d", col);
  for (pugi::xml_node n = doc.Root().Node().child(name); n; n = n.next_sibling(name))
    if (std::strcmp(n.attribute("row").value(), r) == 0 && std::strcmp(n.attribute("col").value(), c) == 0)
      return Engine::XmlElement(n);
  return {};
}
}  // namespace

void GameDataManager::Awake() {
  if (GameDataManager* live = instance.Get(); live && live != this) {
    Engine::Object::Destroy(GetObject());
    return;
  }
  instance = this;
}

void GameDataManager::OnEnable() { GameDoc = FreshDocument(); }

Engine::XmlDocument GameDataManager::FreshDocument() {
  auto doc = Engine::XmlDocument::CreateWithDeclaration("1.0", "UTF-16", "no");
  auto root = doc.AppendRoot("resources");
  for (const auto& f : kFixed) root.AppendChild(f.element).SetAttribute(f.attribute, f.fresh);
  return doc;
}

int GameDataManager::SpriteNumber(const std::vector<std::string>& table, const std::string& sprite) {
  int number = 99;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] == sprite) number = static_cast<int>(i);
  return number;
}

Engine::XmlElement GameDataManager::createBlockElement(int rowId, int columnId, const Engine::Color& blockColor,
                                                       const std::string& blockImage) {
  Engine::XmlElement root = GameDoc.Root();
  if (!root) return {};
  const GamePlay* play = GamePlay::instance.Get();
  static const std::vector<std::string> kNoTable;
  const std::string sn = std::to_string(SpriteNumber(play ? play->blockSprite : kNoTable, blockImage));
  Engine::XmlElement block = FindAt(GameDoc, "block", rowId, columnId);
  Engine::XmlElement color, sprite;
  if (block) {
    color = block.Child("color");
    sprite = block.Child("sprite");
  } else {
    block = root.AppendChild("block");
    block.SetAttribute("row", std::to_string(rowId));
    block.SetAttribute("col", std::to_string(columnId));
  }
  if (!color) color = block.AppendChild("color");
  if (!sprite) sprite = block.AppendChild("sprite");
  color.SetAttribute("r", Engine::NumberText::FormatGeneral(blockColor.r, 7));
  color.SetAttribute("g", Engine::NumberText::FormatGeneral(blockColor.g, 7));
  color.SetAttribute("b", Engine::NumberText::FormatGeneral(blockColor.b, 7));
  sprite.SetAttribute("sn", sn);
  return block;
}

Engine::XmlElement GameDataManager::createBombElement(int rowId, int columnId, int bomb) {
  Engine::XmlElement root = GameDoc.Root();
  if (!root) return {};
  Engine::XmlElement e = FindAt(GameDoc, "bomb", rowId, columnId);
  if (!e) {
    e = root.AppendChild("bomb");
    e.SetAttribute("row", std::to_string(rowId));
    e.SetAttribute("col", std::to_string(columnId));
  }
  e.SetAttribute("number", std::to_string(bomb));
  return e;
}

void GameDataManager::removeBombNode(int rowId, int columnId) {
  Engine::XmlElement root = GameDoc.Root();
  if (!root) return;
  while (Engine::XmlElement e = FindAt(GameDoc, "bomb", rowId, columnId)) root.RemoveChild(e);
}

void GameDataManager::SetFixed(const std::string& element, const std::string& attribute, const std::string& value) {
  Engine::XmlElement root = GameDoc.Root();
  if (!root) return;
  Engine::XmlElement e = root.Child(element);
  if (!e) e = root.AppendChild(element);
  e.SetAttribute(attribute, value);
}

std::string GameDataManager::GetFixed(const std::string& element, const std::string& attribute) const {
  Engine::XmlElement root = GameDoc.Root();
  if (!root) return {};
  Engine::XmlElement e = root.Child(element);
  return e ? e.Attribute(attribute) : std::string();
}

}  // namespace Zorvik::Plenthor

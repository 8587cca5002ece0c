/*
 * Reads and edits one element of a pugixml tree through a handle that is either null or an
 * element. The constructor enforces that, and the lookups skip text, comments and processing
 * instructions, so callers meet elements only. Methods that create elements or attributes check
 * the name first and log a bad one, while a null handle fails quietly.
 */
#include "engine/data/XmlElement.h"

#include "engine/core/Log.h"

namespace Engine {
namespace {
// Takes an unsigned char because plain char may be signed, which would make bytes from 0x80 up
// negative. UTF-8 letters pass byte by byte, without being decoded.
bool IsNameStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}
bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
}  // namespace

XmlElement::XmlElement(pugi::xml_node node)
    : node_(node.type() == pugi::node_element ? node : pugi::xml_node()) {}

// "a-1" passes; "1a" and "-a" fail on their first byte, "a b" on the space.
bool XmlElement::IsValidName(const std::string& name) {
  if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
  for (const char c : name)
    if (!IsNameChar(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string XmlElement::Name() const { return node_.name(); }

XmlElement XmlElement::Child(const std::string& name) const {
  // Not node_.child(): a processing instruction of the same name would hide the element.
  for (const pugi::xml_node child : node_.children(name.c_str()))
    if (child.type() == pugi::node_element) return XmlElement(child);
  return {};
}

// The result is a snapshot of handles, so the caller may add or remove children while going
// through it; handles to removed ones must not be used again.
std::vector<XmlElement> XmlElement::Children(const std::string& name) const {
  std::vector<XmlElement> out;
  for (const pugi::xml_node child : node_.children(name.c_str()))
    if (child.type() == pugi::node_element) out.emplace_back(child);
  return out;
}

std::vector<XmlElement> XmlElement::Children() const {
  std::vector<XmlElement> out;
  for (const pugi::xml_node child : node_.children())
    if (child.type() == pugi::node_element) out.emplace_back(child);
  return out;
}

XmlElement XmlElement::AppendChild(const std::string& name) {
  if (!node_) return {};
  if (!IsValidName(name)) {
    Log::Error("XmlElement: '" + name + "' is not a valid element name");
    return {};
  }
  return XmlElement(node_.append_child(name.c_str()));
}

bool XmlElement::RemoveChild(const XmlElement& child) {
  // Deeper descendants and elements of another document are refused. After a removal, child and
  // other handles into its subtree are dangling.
  if (!node_ || !child || child.node_.parent() != node_) return false;
  return node_.remove_child(child.node_);
}

bool XmlElement::HasAttribute(const std::string& name) const {
  return !node_.attribute(name.c_str()).empty();
}

std::string XmlElement::Attribute(const std::string& name, const std::string& fallback) const {
  const pugi::xml_attribute attribute = node_.attribute(name.c_str());
  // The fallback stands in for a missing attribute only; one that is present but empty gives "".
  return attribute ? std::string(attribute.value()) : fallback;
}

bool XmlElement::SetAttribute(const std::string& name, const std::string& value) {
  if (!node_) return false;
  if (!IsValidName(name)) {
    Log::Error("XmlElement: '" + name + "' is not a valid attribute name");
    return false;
  }
  // Looking for an existing attribute first avoids a duplicate, which XmlDocument::Parse would
  // refuse on reading the text back.
  pugi::xml_attribute attribute = node_.attribute(name.c_str());
  if (!attribute) attribute = node_.append_attribute(name.c_str());
  return attribute.set_value(value.c_str());
}

bool XmlElement::RemoveAttribute(const std::string& name) { return node_.remove_attribute(name.c_str()); }

std::vector<std::pair<std::string, std::string>> XmlElement::Attributes() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const pugi::xml_attribute attribute : node_.attributes())
    out.emplace_back(attribute.name(), attribute.value());
  return out;
}

// In <a>x<b/>y</a> the text is "x"; "y" is not included.
std::string XmlElement::Text() const { return node_.text().get(); }

void XmlElement::SetText(const std::string& text) {
  // Replaces the first text child, or appends one if there is none. Other children stay: setting
  // "z" on <a>x<b/>y</a> gives <a>z<b/>y</a>.
  if (node_) node_.text().set(text.c_str());
}

}  // namespace Engine

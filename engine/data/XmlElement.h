#pragma once
// A handle to one element of an XmlDocument (a thin layer over pugi::xml_node). Like the node it
// wraps it does not own anything: it stays valid while its document lives and the element is not
// removed. A null handle (a child that was not found) is false, reads as empty, and ignores edits.
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class XmlElement {
public:
  XmlElement() = default;
  // Anything but an element node gives a null handle.
  explicit XmlElement(pugi::xml_node node);

  explicit operator bool() const { return !node_.empty(); }
  bool operator==(const XmlElement& other) const { return node_ == other.node_; }
  bool operator!=(const XmlElement& other) const { return !(*this == other); }

  std::string Name() const;

  // First child element named `name`, or a null handle.
  XmlElement Child(const std::string& name) const;
  // Child elements named `name`, in document order.
  std::vector<XmlElement> Children(const std::string& name) const;
  // All child elements, in document order.
  std::vector<XmlElement> Children() const;
  // Appends a child element; a null handle if `name` is not a valid XML name.
  XmlElement AppendChild(const std::string& name);
  // Removes a direct child element; false if `child` is not one.
  bool RemoveChild(const XmlElement& child);

  bool HasAttribute(const std::string& name) const;
  std::string Attribute(const std::string& name, const std::string& fallback = "") const;
  // Sets an attribute: an existing one keeps its place, a new one goes last.
  // Returns false (and changes nothing) if `name` is not a valid XML name.
  bool SetAttribute(const std::string& name, const std::string& value);
  bool RemoveAttribute(const std::string& name);
  // Every attribute as (name, value), in document order.
  std::vector<std::pair<std::string, std::string>> Attributes() const;

  // The element's text: its first text or CDATA child.
  std::string Text() const;
  void SetText(const std::string& text);

  // The underlying node, for what this class does not cover.
  pugi::xml_node Node() const { return node_; }

  // Letters, '_' or ':' first (or any non-ASCII byte), then also digits, '-' and '.'.
  static bool IsValidName(const std::string& name);

private:
  pugi::xml_node node_;
};

}  // namespace Engine

#pragma once
// An XML document on pugixml: an optional declaration, one root element, and text in and out.
// Serialize leaves the declaration out (the text is UTF-8 whatever the declaration says); the
// declaration is kept in the document for whoever writes it to a file.
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "engine/data/XmlElement.h"

namespace Engine {

class XmlDocument {
public:
  XmlDocument() = default;
  // Copies are deep; element handles keep pointing into the document they came from.
  XmlDocument(const XmlDocument& other);
  XmlDocument& operator=(const XmlDocument& other);
  XmlDocument(XmlDocument&& other) noexcept;
  XmlDocument& operator=(XmlDocument&& other) noexcept;
  ~XmlDocument() = default;

  // An empty document with <?xml version=".." encoding=".." standalone=".."?>; empty arguments
  // are left out of the declaration.
  static XmlDocument CreateWithDeclaration(const std::string& version, const std::string& encoding,
                                           const std::string& standalone);

  // Parses UTF-8 text. Refuses text that is not well-formed, that has no root element or more
  // than one, or text outside the root; then returns nullopt and, if `error` is given, says why
  // and where ("line 3, column 7: ...").
  static std::optional<XmlDocument> Parse(const std::string& text, std::string* error = nullptr);

  bool HasDeclaration() const;
  // An attribute of the declaration ("version", "encoding", "standalone"); empty if absent.
  std::string DeclarationAttribute(const std::string& name) const;

  // Adds the root element. Null handle if there is a root already or the name is not valid.
  XmlElement AppendRoot(const std::string& name);
  // The root element, or a null handle.
  XmlElement Root() const;

  // The document as indented text without any declaration: two spaces per level, attributes in
  // double quotes, empty elements self-closing ("<a />"), a newline after each top-level node.
  std::string Serialize() const;
  // The same text written into `out` (its old contents replaced, its storage reused).
  void SerializeInto(std::string& out) const;

private:
  pugi::xml_node Declaration() const;
  pugi::xml_document doc_;
};

}  // namespace Engine

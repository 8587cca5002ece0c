#include "engine/data/XmlDocument.h"

#include <algorithm>
#include <sstream>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {
namespace {
// 1-based line and column of a byte offset, for error messages.
std::string Where(const std::string& text, std::ptrdiff_t offset) {
  const std::size_t end = offset < 0 ? 0 : std::min(static_cast<std::size_t>(offset), text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// pugixml places a node at its name; point at the '<' (or "<?") that opens it instead.
std::ptrdiff_t MarkupStart(const std::string& text, std::ptrdiff_t offset) {
  // Two steps back are enough for "<" and "<?". An offset with neither just before it, such as
  // that of plain text, comes back unchanged.
  for (std::ptrdiff_t back = 1; back <= 2 && offset - back >= 0; ++back)
    if (text[static_cast<std::size_t>(offset - back)] == '<') return offset - back;
  return offset;
}

bool IsBlank(const char* s) {
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
  return true;
}

// pugixml accepts a repeated attribute; XML does not. Walks the tree without recursion, since
// the nesting depth comes from the input.
pugi::xml_node FindRepeatedAttribute(pugi::xml_node root, std::string& name) {
  // The views point at names stored in the tree, so the tree must not change during the walk.
  std::unordered_set<std::string_view> seen;
  pugi::xml_node node = root;
  while (node) {
    if (node.type() == pugi::node_element) {
      // The same name on two different elements is fine, so each element starts with an empty set.
      seen.clear();
      for (const pugi::xml_attribute a : node.attributes())
        if (!seen.insert(a.name()).second) {
          name = a.name();
          return node;
        }
    }
    // Children come first, then siblings. With neither, the loop below climbs to the nearest
    // ancestor that has a next sibling.
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != root && !node.next_sibling()) node = node.parent();
    // Stopping at root before taking a sibling keeps the walk inside root's own subtree.
    if (!node || node == root) break;
    node = node.next_sibling();
  }
  return {};
}
}  // namespace

// A pugi::xml_document cannot be copied directly; reset with a source clones its nodes.
XmlDocument::XmlDocument(const XmlDocument& other) { doc_.reset(other.doc_); }

XmlDocument& XmlDocument::operator=(const XmlDocument& other) {
  // reset clears the target before it copies, so assigning a document to itself would empty it.
  if (this != &other) doc_.reset(other.doc_);
  return *this;
}

// pugixml moves documents only from 1.11 on; older builds get a deep copy and a cleared source.
XmlDocument::XmlDocument(XmlDocument&& other) noexcept
#ifdef PUGIXML_HAS_MOVE
    : doc_(std::move(other.doc_)){}
#else
{
  doc_.reset(other.doc_);
  // The copy has nodes of its own, so handles taken from the source dangle from here on.
  other.doc_.reset();
}
#endif

      XmlDocument
      &
      XmlDocument::operator=(XmlDocument&& other) noexcept {
  if (this != &other) {
#ifdef PUGIXML_HAS_MOVE
    doc_ = std::move(other.doc_);
#else
    doc_.reset(other.doc_);
    other.doc_.reset();
#endif
  }
  return *this;
}

XmlDocument XmlDocument::CreateWithDeclaration(const std::string& version, const std::string& encoding,
                                               const std::string& standalone) {
  XmlDocument document;
  // The document is still empty, so the declaration becomes its first node, and a root added later
  // follows it.
  pugi::xml_node declaration = document.doc_.append_child(pugi::node_declaration);
  if (!version.empty()) declaration.append_attribute("version").set_value(version.c_str());
  if (!encoding.empty()) declaration.append_attribute("encoding").set_value(encoding.c_str());
  if (!standalone.empty()) declaration.append_attribute("standalone").set_value(standalone.c_str());
  return document;
}

std::optional<XmlDocument> XmlDocument::Parse(const std::string& text, std::string* error) {
  // Writes the message only on failure; after a successful parse *error keeps its earlier content.
  const auto fail = [&](const std::string& why) -> std::optional<XmlDocument> {
    if (error) *error = why;
    return std::nullopt;
  };

  XmlDocument document;
  // As a fragment, so that pugixml keeps text outside the root where we can see and refuse it.
  const pugi::xml_parse_result result = document.doc_.load_buffer(
      text.data(), text.size(), pugi::parse_full | pugi::parse_fragment, pugi::encoding_utf8);
  if (!result) return fail(Where(text, result.offset) + ": " + result.description());

  const auto failAt = [&](std::ptrdiff_t offset, const std::string& why) {
    return fail(Where(text, MarkupStart(text, offset)) + ": " + why);
  };
  int roots = 0;
  // True for the first top-level node only. A comment before the declaration, or a second
  // declaration, is therefore refused.
  bool first = true;
  for (const pugi::xml_node node : document.doc_.children()) {
    switch (node.type()) {
      case pugi::node_element:
        if (++roots > 1)
          return failAt(node.offset_debug(), std::string("a second root element <") + node.name() + ">");
        break;
      case pugi::node_declaration:
        if (!first) return failAt(node.offset_debug(), "the XML declaration is not at the start");
        break;
      case pugi::node_doctype:
        if (roots > 0) return failAt(node.offset_debug(), "a document type after the root element");
        break;
      case pugi::node_pcdata:
        // Blank text between top-level nodes is harmless; a single other character is an error.
        if (!IsBlank(node.value())) return failAt(node.offset_debug(), "text outside the root element");
        break;
      case pugi::node_cdata:
        return failAt(node.offset_debug(), "CDATA outside the root element");
      default:
        break;  // comments and processing instructions may stand anywhere
    }
    first = false;
  }
  // There is no node to blame here, so the error points at the end of the text.
  if (roots == 0) return failAt(static_cast<std::ptrdiff_t>(text.size()), "no root element");

  std::string repeated;
  if (const pugi::xml_node element = FindRepeatedAttribute(document.doc_.document_element(), repeated))
    return failAt(element.offset_debug(),
                  "attribute '" + repeated + "' appears twice on <" + element.name() + ">");
  return document;
}

pugi::xml_node XmlDocument::Declaration() const {
  for (const pugi::xml_node node : doc_.children())
    if (node.type() == pugi::node_declaration) return node;
  return {};
}

bool XmlDocument::HasDeclaration() const { return !Declaration().empty(); }

std::string XmlDocument::DeclarationAttribute(const std::string& name) const {
  // Null pugixml handles can be chained, so a missing declaration, a missing attribute and an
  // empty value all give "".
  return Declaration().attribute(name.c_str()).value();
}

XmlElement XmlDocument::AppendRoot(const std::string& name) {
  if (Root()) {
    Log::Error("XmlDocument: cannot add root <" + name + ">, the document has <" + Root().Name() +
               "> already");
    return {};
  }
  // pugixml takes element names unchecked, so a bad one would end up in the printed text.
  if (!XmlElement::IsValidName(name)) {
    Log::Error("XmlDocument: '" + name + "' is not a valid element name");
    return {};
  }
  return XmlElement(doc_.append_child(name.c_str()));
}

XmlElement XmlDocument::Root() const { return XmlElement(doc_.document_element()); }

namespace {
// Appends to a string the caller keeps, so that writing into one of last time's size allocates
// nothing.
class StringWriter final : public pugi::xml_writer {
public:
  explicit StringWriter(std::string& out) : out_(out) {}
  void write(const void* data, std::size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
  std::string& out_;
};
}  // namespace

std::string XmlDocument::Serialize() const {
  std::string out;
  SerializeInto(out);
  return out;
}

void XmlDocument::SerializeInto(std::string& out) const {
  out.clear();
  StringWriter writer(out);
  // format_no_declaration only stops pugixml from adding a declaration of its own; an explicit
  // declaration node would still be printed, so it is skipped here.
  for (const pugi::xml_node node : doc_.children()) {
    if (node.type() == pugi::node_declaration) continue;
    node.print(writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  }
}

}  // namespace Engine

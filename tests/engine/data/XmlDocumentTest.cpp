/*
 * Checks an XML document class by building trees through element handles, turning them into text
 * and parsing text back. One sample tree and its exact expected text serve as the shared reference
 * for the formatting, round trip and copy tests. Failures come back as values: a refused edit or a
 * missing element gives something that tests false, and a failed Parse gives an empty result with
 * an optional reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/XmlDocument.h"

namespace Engine {
namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

class XmlDocumentTest : public ::testing::Test {
protected:
  // A small settings document as the game writes it.
  static XmlDocument Sample() {
    // The encoding is only a stored attribute here: Serialize returns ordinary char text and
    // leaves the declaration out.
    XmlDocument doc = XmlDocument::CreateWithDeclaration("1.0", "UTF-16", "no");
    XmlElement root = doc.AppendRoot("settings");
    root.SetAttribute("version", "2");
    XmlElement audio = root.AppendChild("audio");
    audio.SetAttribute("music", "1");
    audio.SetAttribute("sound", "0");
    root.AppendChild("empty");
    root.AppendChild("name").SetText("Tess & co <3>");
    // Two siblings share a name so that tests can tell Child, which finds the first, from
    // Children, which lists both.
    for (const char* id : {"a", "b"}) root.AppendChild("theme").SetAttribute("id", id);
    return doc;
  }
};

// This pins the layout to the byte: two spaces of indent, a space before "/>", text on one line
// with its tags, and a newline at the end. Sample must add its nodes in this same order.
const char* const kSampleText =
    "<settings version=\"2\">\n"
    "  <audio music=\"1\" sound=\"0\" />\n"
    "  <empty />\n"
    "  <name>Tess &amp; co &lt;3&gt;</name>\n"
    "  <theme id=\"a\" />\n"
    "  <theme id=\"b\" />\n"
    "</settings>\n";

TEST_F(XmlDocumentTest, DeclarationIsInTheDocumentButNotInSerialize) {
  const XmlDocument doc = Sample();
  ASSERT_TRUE(doc.HasDeclaration());
  EXPECT_EQ(doc.DeclarationAttribute("version"), "1.0");
  EXPECT_EQ(doc.DeclarationAttribute("encoding"), "UTF-16");
  EXPECT_EQ(doc.DeclarationAttribute("standalone"), "no");
  EXPECT_EQ(doc.Serialize(), kSampleText);
  EXPECT_EQ(doc.Serialize().find("<?xml"), std::string::npos);
}

TEST_F(XmlDocumentTest, ParsingTheSerialisationGivesTheSameSerialisation) {
  const std::string first = Sample().Serialize();
  std::string error;
  const auto parsed = XmlDocument::Parse(first, &error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(parsed->Serialize(), first);
  // The text comes back with its entities resolved, so callers never see "&amp;" or "&lt;".
  EXPECT_EQ(parsed->Root().Child("name").Text(), "Tess & co <3>");

  // A parsed declaration stays in the document and out of the text.
  const auto withDeclaration =
      XmlDocument::Parse("<?xml version=\"1.0\" encoding=\"utf-16\" standalone=\"no\"?>\n" + first, &error);
  ASSERT_TRUE(withDeclaration) << error;
  EXPECT_EQ(withDeclaration->DeclarationAttribute("encoding"), "utf-16");
  EXPECT_EQ(withDeclaration->Serialize(), first);
}

TEST_F(XmlDocumentTest, AttributesKeepInsertionOrderAndTheirPlaceWhenSet) {
  XmlDocument doc;
  XmlElement e = doc.AppendRoot("e");
  e.SetAttribute("z", "1");
  e.SetAttribute("a", "2");
  e.SetAttribute("m", "3");
  // Setting z again replaces 1 with 4 but leaves it in first place, so rewriting a setting does
  // not reorder the saved file.
  e.SetAttribute("z", "4");
  EXPECT_EQ(e.Attributes(), (Attributes{{"z", "4"}, {"a", "2"}, {"m", "3"}}));
  EXPECT_EQ(doc.Serialize(), "<e z=\"4\" a=\"2\" m=\"3\" />\n");
  EXPECT_TRUE(e.RemoveAttribute("a"));
  EXPECT_FALSE(e.RemoveAttribute("a"));
  EXPECT_FALSE(e.HasAttribute("a"));
  EXPECT_EQ(e.Attribute("a", "none"), "none");
  EXPECT_EQ(e.Attributes(), (Attributes{{"z", "4"}, {"m", "3"}}));
}

TEST_F(XmlDocumentTest, AttributeValuesSurviveEscaping) {
  // XML readers may turn a raw newline or tab inside an attribute into a space, so both are
  // included to show that they survive the round trip.
  const std::string value = "say \"hi\" & <bye>\n'tab'\t";
  XmlDocument doc;
  doc.AppendRoot("r").SetAttribute("v", value);
  const std::string text = doc.Serialize();
  // The first single quote in the output must be the one inside the value. Single-quoted
  // attributes would put an earlier one right after v=.
  EXPECT_EQ(text.find('\''), text.find("'tab'"));  // attribute quotes are double
  const auto parsed = XmlDocument::Parse(text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Root().Attribute("v"), value);
}

TEST_F(XmlDocumentTest, FindListAppendAndRemoveChildren) {
  XmlDocument doc = Sample();
  XmlElement root = doc.Root();
  EXPECT_EQ(root.Name(), "settings");
  EXPECT_FALSE(root.Child("missing"));
  // Reading through a null handle yields the fallback, so lookups can be chained without testing
  // each step.
  EXPECT_EQ(root.Child("missing").Attribute("x", "fallback"), "fallback");
  const std::vector<XmlElement> themes = root.Children("theme");
  ASSERT_EQ(themes.size(), 2u);
  EXPECT_EQ(themes[1].Attribute("id"), "b");
  EXPECT_EQ(root.Children().size(), 5u);

  // Removal goes by handle, not by name. With the first theme gone, Child("theme") finds "b".
  EXPECT_TRUE(root.RemoveChild(themes[0]));
  EXPECT_FALSE(root.RemoveChild(root.Child("audio").AppendChild("deep")));  // not a direct child
  EXPECT_FALSE(root.RemoveChild(XmlElement()));
  ASSERT_EQ(root.Children("theme").size(), 1u);
  EXPECT_EQ(root.Child("theme").Attribute("id"), "b");
}

TEST_F(XmlDocumentTest, InvalidNamesAndASecondRootAreRefused) {
  XmlDocument doc;
  XmlElement root = doc.AppendRoot("root");
  ASSERT_TRUE(root);
  EXPECT_FALSE(doc.AppendRoot("another"));
  // The refused second root leaves the first one in place.
  EXPECT_EQ(doc.Root(), root);
  // "1st" and "-x" use characters that are allowed later in a name but not at its start; the other
  // names are empty or hold a character that is not allowed at all.
  for (const char* bad : {"", "a b", "1st", "-x", "a<b", "a=b", "a\"b"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(root.AppendChild(bad));
    EXPECT_FALSE(root.SetAttribute(bad, "v"));
  }
  // Refused calls must leave no half-made element or attribute behind.
  EXPECT_TRUE(root.Children().empty());
  EXPECT_TRUE(root.Attributes().empty());
  EXPECT_TRUE(Log::Contains("not a valid", LogLevel::Error));
  // Edits through a null handle do nothing.
  XmlElement none = root.Child("none");
  EXPECT_FALSE(none.AppendChild("x"));
  EXPECT_FALSE(none.SetAttribute("x", "1"));
}

TEST_F(XmlDocumentTest, CopiesAreDeepAndMovesKeepTheContent) {
  const XmlDocument original = Sample();
  XmlDocument copy = original;
  // The edits go through handles of the copy. If the two documents shared nodes, the original's
  // text would change as well.
  copy.Root().SetAttribute("version", "3");
  copy.Root().RemoveChild(copy.Root().Child("audio"));
  EXPECT_EQ(original.Serialize(), kSampleText);
  EXPECT_NE(copy.Serialize(), kSampleText);
  EXPECT_TRUE(copy.HasDeclaration());

  XmlDocument assigned;
  assigned = original;
  EXPECT_EQ(assigned.Serialize(), kSampleText);

  XmlDocument moved = std::move(assigned);
  EXPECT_EQ(moved.Serialize(), kSampleText);
  EXPECT_EQ(moved.DeclarationAttribute("encoding"), "UTF-16");
  XmlDocument moveAssigned;
  moveAssigned = std::move(moved);
  EXPECT_EQ(moveAssigned.Serialize(), kSampleText);
}

TEST_F(XmlDocumentTest, MalformedTextIsRefusedWithAReason) {
  // The texts have no root or two, badly paired tags, content outside the root, repeated or
  // unquoted attributes, a bad name, a late declaration or an embedded zero byte. The last needs
  // its length of 8, or it would end after "<a>".
  const std::vector<std::string> malformed = {
      "",
      "   \n",
      "<?xml version=\"1.0\"?>",
      "<!-- only a comment -->",
      "<a>",
      "<a></b>",
      "<a><b></a></b>",
      "<a/><b/>",
      "text<a/>",
      "<a/>tail",
      "<![CDATA[x]]><a/>",
      "<a x='1' x='2'/>",
      "<a><b y=\"1\" y=\"2\"/></a>",
      "<a x=1/>",
      "<1a/>",
      "<a/><?xml version=\"1.0\"?>",
      std::string("<a>\0</a>", 8),
  };
  for (const std::string& text : malformed) {
    SCOPED_TRACE(text);
    // A fresh string per text proves that this very parse filled in the reason.
    std::string error;
    EXPECT_FALSE(XmlDocument::Parse(text, &error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(XmlDocument::Parse("<a/><b/>"));  // the error text is optional
}

TEST_F(XmlDocumentTest, ParseErrorsSayWhere) {
  std::string error;
  // Lines count from 1, and the closing tag that does not match is on the third.
  EXPECT_FALSE(XmlDocument::Parse("<root>\n  <a>\n  </b>\n</root>", &error));
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  EXPECT_FALSE(XmlDocument::Parse("<root/>\n<second/>", &error));
  EXPECT_NE(error.find("line 2, column 1"), std::string::npos) << error;
}

TEST_F(XmlDocumentTest, CommentsAndBlankTextAroundTheRootAreAccepted) {
  std::string error;
  // The three leading bytes are the UTF-8 byte order mark. It is accepted but not written back,
  // and blank text is replaced by the standard layout, while the comment before the root is kept.
  const auto doc = XmlDocument::Parse("\xEF\xBB\xBF<!-- saved -->\n<r>\n  <c />\n</r>\n\n", &error);
  ASSERT_TRUE(doc) << error;
  EXPECT_FALSE(doc->HasDeclaration());
  EXPECT_EQ(doc->Serialize(), "<!-- saved -->\n<r>\n  <c />\n</r>\n");
}

TEST_F(XmlDocumentTest, DeepNestingIsHandled) {
  std::string text;
  // Code that recursed once per level could run out of stack at 100,000 levels, whether parsing,
  // checking or freeing the tree.
  for (int i = 0; i < 100000; ++i) text += "<d>";
  for (int i = 0; i < 100000; ++i) text += "</d>";
  std::string error;
  EXPECT_TRUE(XmlDocument::Parse(text, &error)) << error;
  std::string bad = text;
  // An opening tag is 3 characters long, so this offset falls right after the 50,000th one. The
  // repeated attribute must be found at that depth too.
  bad.insert(50000 * 3, "<x a='1' a='2'/>");
  EXPECT_FALSE(XmlDocument::Parse(bad, &error));
  EXPECT_NE(error.find("appears twice"), std::string::npos) << error;
}

}  // namespace
}  // namespace Engine

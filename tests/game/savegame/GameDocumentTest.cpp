/*
 * Checks the text form of a saved game: which elements a fresh document has, and how cells and
 * bombs are written into it and removed. The data manager owns the document, and a play screen
 * component supplies the table that turns a sprite name into a number. A position identifies a
 * cell or a bomb, so writing to it again changes the existing element instead of adding another.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/XmlDocument.h"
#include "game/gameplay/GamePlay.h"
#include "game/savegame/GameDataManager.h"

using namespace Zorvik::Plenthor;

namespace {
class SavegameDocument : public ::testing::Test {
protected:
  void SetUp() override {
    data = Engine::Object::Create("GameDataManager")->AddComponent<GameDataManager>();
    auto* play = Engine::Object::Create("GamePlay")->AddComponent<GamePlay>();
    // "cell_red" stands at 0 and at 2 on purpose: a lookup that stops at the first match gives 0,
    // one that takes the last gives 2.
    play->blockSprite = {"cell_red", "cell_blue", "cell_red"};
  }
  Engine::Scene scene;
  GameDataManager* data = nullptr;
};
}  // namespace

TEST_F(SavegameDocument, FreshDocumentSerialisesToTheEightFixedElements) {
  // The declaration is checked by itself because the serialized text starts at the root element.
  EXPECT_EQ(data->GameDoc.DeclarationAttribute("encoding"), "UTF-16");
  EXPECT_EQ(data->GameDoc.DeclarationAttribute("standalone"), "no");
  EXPECT_EQ(data->GameDoc.Serialize(),
            "<resources>\n"
            "  <trashNum trashNum=\"0\" />\n"
            "  <totalScore score=\"\" />\n"
            "  <currentScore score=\"0\" />\n"
            "  <timerValue time=\"\" />\n"
            "  <currentMode modeId=\"\" />\n"
            "  <suggestedObject1 objectName=\"\" />\n"
            "  <suggestedObject2 objectName=\"\" />\n"
            "  <suggestedObject3 objectName=\"\" />\n"
            "</resources>\n");
  // The same text as every other fresh document, and it parses back to itself.
  EXPECT_EQ(GameDataManager::FreshDocument().Serialize(), data->GameDoc.Serialize());
  auto parsed = Engine::XmlDocument::Parse(data->GameDoc.Serialize());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Serialize(), data->GameDoc.Serialize());
}

TEST_F(SavegameDocument, WritingACellTwiceOverwritesItInPlace) {
  data->createBlockElement(0, 0, {0.77f, 0.82f, 0.87f, 1}, "cell_empty");
  data->createBlockElement(0, 1, {0.77f, 0.82f, 0.87f, 1}, "cell_empty");
  // The third write goes to the first cell's position, so two elements remain and their order is
  // kept.
  data->createBlockElement(0, 0, {1, 0.5f, 0.25f, 1}, "cell_red");
  const auto blocks = data->GameDoc.Root().Children("block");
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].Attribute("col"), "0");  // still first
  EXPECT_EQ(blocks[0].Child("color").Attribute("r"), "1");
  EXPECT_EQ(blocks[0].Child("color").Attribute("g"), "0.5");
  EXPECT_EQ(blocks[0].Child("sprite").Attribute("sn"), "2");  // the last entry of that name
  EXPECT_EQ(blocks[1].Child("sprite").Attribute("sn"), "99");  // not in the table
  const auto attrs = blocks[0].Attributes();
  // Still two attributes after the rewrite: row and col are matched, not appended again.
  ASSERT_EQ(attrs.size(), 2u);
  EXPECT_EQ(attrs[0].first, "row");
  EXPECT_EQ(attrs[1].first, "col");
}

TEST_F(SavegameDocument, ColoursAreWrittenWithSevenSignificantDigits) {
  struct Case {
    float value;
    const char* text;
  };
  // Rounding happens at the seventh significant digit, so 0.123456789 becomes 0.1234568, and
  // trailing zeros are dropped, so 1 stays "1".
  const Case cases[] = {{0.77f, "0.77"}, {1.0f, "1"}, {0.0f, "0"}, {0.123456789f, "0.1234568"}, {1.0f / 3.0f, "0.3333333"}};
  for (const auto& c : cases) {
    // Each pass writes to the same position, so the first block is the one just written.
    data->createBlockElement(5, 5, {c.value, 0, 0, 1}, "cell_red");
    EXPECT_EQ(data->GameDoc.Root().Children("block")[0].Child("color").Attribute("r"), c.text) << c.value;
  }
}

TEST_F(SavegameDocument, BombsAreWrittenOncePerPositionAndRemovedTogether) {
  data->createBombElement(4, 6, 7);
  // Same position as before: 7 is replaced by 3, which leaves two bombs after three writes.
  data->createBombElement(4, 6, 3);
  data->createBombElement(1, 2, 9);
  auto bombs = data->GameDoc.Root().Children("bomb");
  ASSERT_EQ(bombs.size(), 2u);
  EXPECT_EQ(bombs[0].Attribute("number"), "3");
  const auto attrs = bombs[0].Attributes();
  ASSERT_EQ(attrs.size(), 3u);
  EXPECT_EQ(attrs[2].first, "number");
  data->removeBombNode(4, 6);
  // Fetched again after the removal; the list from before it would still have two entries.
  bombs = data->GameDoc.Root().Children("bomb");
  ASSERT_EQ(bombs.size(), 1u);
  EXPECT_EQ(bombs[0].Attribute("row"), "1");
}

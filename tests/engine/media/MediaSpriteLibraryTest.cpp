/*
 * Exercises the process-wide sprite registry, plus the marking names and marking colour that go
 * with a sprite's description. Since other code may have registered sprites already, the registry
 * tests compare counts with a value read beforehand and look for their own names inside the full
 * list. The fixture removes both test names after each test, so one that stops at a failed
 * assertion leaves neither behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/media/SpriteLibrary.h"

using namespace Engine;

namespace {
// The library is process-wide: these tests use their own names and remove them again.
class MediaSpriteLibraryTest : public ::testing::Test {
protected:
  // Runs after tests that registered neither name too, so it needs Remove to accept a name that is
  // absent.
  void TearDown() override {
    for (const char* n : {"test_sprite_a", "test_sprite_b"}) SpriteLibrary::Remove(n);
  }
};
}  // namespace

TEST_F(MediaSpriteLibraryTest, RegistersFindsAndReplacesByName) {
  SpriteDesc a;
  a.shape = SpriteShape::Hexagon;
  a.fill = {0.5f, 0.25f, 1, 1};
  a.marking = SpriteMarking::Ring;
  const std::size_t before = SpriteLibrary::Count();
  SpriteLibrary::Register("test_sprite_a", a);
  ASSERT_TRUE(SpriteLibrary::Has("test_sprite_a"));
  const SpriteDesc* found = SpriteLibrary::Find("test_sprite_a");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->shape, SpriteShape::Hexagon);
  EXPECT_EQ(found->marking, SpriteMarking::Ring);
  EXPECT_EQ(found->fill, a.fill);

  // Another registration does not move the first one; a second one of the same name replaces it.
  SpriteLibrary::Register("test_sprite_b", SpriteDesc{});
  EXPECT_EQ(SpriteLibrary::Find("test_sprite_a"), found);
  a.icon = "bomb";
  a.shape = SpriteShape::Icon;
  SpriteLibrary::Register("test_sprite_a", a);
  // Three registrations used two names: the second test_sprite_a replaced the first and adds
  // nothing to the count.
  EXPECT_EQ(SpriteLibrary::Count(), before + 2);
  EXPECT_EQ(SpriteLibrary::Find("test_sprite_a")->icon, "bomb");

  const auto names = SpriteLibrary::Names();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_NE(std::find(names.begin(), names.end(), "test_sprite_b"), names.end());

  SpriteLibrary::Remove("test_sprite_a");
  EXPECT_FALSE(SpriteLibrary::Has("test_sprite_a"));
  EXPECT_EQ(SpriteLibrary::Find("test_sprite_a"), nullptr);
}

TEST_F(MediaSpriteLibraryTest, IgnoresNamelessSprites) {
  const std::size_t before = SpriteLibrary::Count();
  SpriteLibrary::Register("", SpriteDesc{});
  EXPECT_EQ(SpriteLibrary::Count(), before);
  EXPECT_FALSE(SpriteLibrary::Has(""));
}

TEST_F(MediaSpriteLibraryTest, MarkingNamesRoundTripAndUnknownOnesAreRefused) {
  for (SpriteMarking m : {SpriteMarking::None, SpriteMarking::Dot, SpriteMarking::HBar, SpriteMarking::Ring,
                          SpriteMarking::DiagonalStripe, SpriteMarking::Triangle, SpriteMarking::Cross}) {
    SpriteMarking parsed = SpriteMarking::None;
    EXPECT_TRUE(ParseSpriteMarking(SpriteMarkingName(m), parsed));
    EXPECT_EQ(parsed, m);
  }
  // Starts away from the None default, so a refused parse that cleared its output would show in
  // the check after the loop.
  SpriteMarking out = SpriteMarking::Cross;
  for (const char* bad : {"", "Dot", "dots", " dot"}) EXPECT_FALSE(ParseSpriteMarking(bad, out)) << bad;
  EXPECT_EQ(out, SpriteMarking::Cross);
}

TEST_F(MediaSpriteLibraryTest, MarkingColourIsADarkerShadeOfTheFill) {
  SpriteDesc d;
  d.fill = {1, 0.5f, 0.2f, 0.8f};
  d.markingShade = 0.5f;
  const Color m = d.MarkingColor();
  // Red, green and blue are multiplied by the shade, 0.2 * 0.5 = 0.1 for blue, while alpha stays
  // 0.8.
  EXPECT_FLOAT_EQ(m.r, 0.5f);
  EXPECT_FLOAT_EQ(m.g, 0.25f);
  EXPECT_FLOAT_EQ(m.b, 0.1f);
  EXPECT_FLOAT_EQ(m.a, 0.8f);
}

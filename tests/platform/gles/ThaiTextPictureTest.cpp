// A long Thai text without spaces, drawn by the renderer in a narrow label: with the dictionary it
// wraps between its words and stays inside the label; without it there is no place to break, and
// even at the smallest fit it runs out of the label. Set TESSERA_PICTURE_DIR to have both
// pictures written there (thai-words.png, thai-spaces.png) to look at.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/ui/Text.h"
#include "platform/gles/ThaiWords.h"
#include "platform/headless/PngFile.h"
#include "tests/platform/gles/GlesTestContext.h"

namespace Platform::Gles::Testing {
namespace {

class ThaiTextPicture : public GlesTestContext {
protected:
  struct Ink {
    int inside = 0, outside = 0;  // lit pixels in and out of the label's columns
    int top = -1000, bottom = 1000;  // the highest and lowest lit rows, canvas units
  };

  // Draws the text in a label 200 units wide and 240 tall at the centre and finds its ink.
  Ink DrawText(const std::string& picture) {
    Object* label = Object::Create("label", canvasObject);
    label->SetSizeDelta({200, 240});
    auto* text = label->AddComponent<Text>("ถ้าชอบเกมนี้ช่วยสละเวลาสักนิดให้คะแนนเกมขอบคุณ");
    text->SetFontSize(26);
    text->SetLanguage("Thai");
    text->SetAlignment(Text::Alignment::Center);
    text->SetColor({1, 1, 1, 1});
    Draw();
    if (const char* dir = std::getenv("TESSERA_PICTURE_DIR"); dir && *dir) {
      std::string error;
      EXPECT_TRUE(PngFile::Write((std::filesystem::path(dir) / picture).string(), kDrawable, kDrawable, pixels, &error))
          << error;
    }
    Ink ink;
    const int half = kDrawable / 2;
    for (int y = -half; y < half; ++y)
      for (int x = -half; x < half; ++x) {
        if (NearWithin(CanvasPixel(static_cast<float>(x), static_cast<float>(y)), Expected(background), 60)) continue;
        // A glyph's side bearing may reach a pixel past the label.
        (x >= -101 && x < 101 ? ink.inside : ink.outside) += 1;
        ink.top = std::max(ink.top, y);
        ink.bottom = std::min(ink.bottom, y);
      }
    return ink;
  }
};

TEST_F(ThaiTextPicture, ALongThaiTextWrapsBetweenWordsInsideItsLabel) {
  const Ink words = DrawText("thai-words.png");
  EXPECT_GT(words.inside, 500);
  EXPECT_EQ(words.outside, 0);
  EXPECT_GT(words.top - words.bottom, 3 * 26);  // several lines of a 26-unit text
  EXPECT_EQ(ThaiWords::Status(), ThaiWords::State::Read);
}

TEST_F(ThaiTextPicture, WithoutTheDictionaryTheSameTextRunsOutOfItsLabel) {
  ThaiWords::UseDictionary((std::filesystem::temp_directory_path() / "tessera-no-such-dictionary.tri").string());
  const Ink spaces = DrawText("thai-spaces.png");
  EXPECT_GT(spaces.outside, 100);
  EXPECT_LT(spaces.top - spaces.bottom, 2 * 26);  // one line
  EXPECT_EQ(ThaiWords::Status(), ThaiWords::State::Failed);
  EXPECT_TRUE(Log::Contains("wraps only at its spaces", LogLevel::Error));
}

}  // namespace
}  // namespace Platform::Gles::Testing

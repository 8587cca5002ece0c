// Thai lines break between words (libthai's dictionary), never inside a cluster, and only at
// spaces when the dictionary is missing or bad.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/gles/FontSet.h"
#include "platform/gles/Renderer.h"
#include "platform/gles/TextLayout.h"
#include "platform/gles/ThaiWords.h"
#include "tests/platform/gles/BuiltFonts.h"

namespace Platform::Gles {
namespace {

namespace fs = std::filesystem;
using Engine::Log;
using Engine::LogLevel;

// Where the breaker lets lines start, as the text with a '|' at each.
std::string Marked(const std::string& text) {
  const std::vector<std::uint32_t> cps = TextLayout::DecodeUtf8(text);
  std::vector<bool> starts(cps.size(), false);
  ThaiWords::MarkWordStarts(cps, starts);
  std::string out;
  std::size_t byte = 0;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (starts[i]) out += '|';
    const std::size_t len = cps[i] < 0x80 ? 1 : cps[i] < 0x800 ? 2 : cps[i] < 0x10000 ? 3 : 4;
    out += text.substr(byte, len);
    byte += len;
  }
  return out;
}

std::string Unmarked(std::string text) {
  std::erase(text, '|');
  return text;
}

TEST(ThaiWords, BreaksBetweenTheWordsOfTheGamesTexts) {
  // Each case is a text with '|' where its lines may start, and only there.
  const char* const cases[] = {
      "สวัสดี|ครับ",
      "เติม|บล็อก|ให้|เต็ม|แถว",                                    // leading vowels stay with their consonant
      "ทำ|คะแนน",                                                  // ำ stays with its syllable
      "แถว|และ|คอลัมน์|ที่|เต็ม|จะ|ถูก|ล้าง|และ|ได้|คะแนน",              // marks above and below
      "ถ้า|ชอบ|เกม|นี้|ช่วย|สละ|เวลา|สัก|นิด|ให้|คะแนน|เกม|ขอบคุณ",
      "ยินดี|ต้อนรับ เติม|บล็อก",                                     // a space breaks as before
      "เล่น Tessera สัก|สอง|สาม|นาที",                                // Latin words are left alone
      "สั้นๆ",                                                      // the repetition mark never starts a line
      "ก",                                                         // one letter
      "Tessera",                                                   // no Thai at all
      "",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    EXPECT_EQ(Marked(Unmarked(c)), c);
  }
  EXPECT_EQ(ThaiWords::Status(), ThaiWords::State::Read);
  EXPECT_FALSE(Log::Contains("Thai", LogLevel::Error));
}

TEST(ThaiWords, NoThaiTextOfTheTableBreaksInsideACluster) {
  std::ifstream table(std::string(TESSERA_SOURCE_DIR) + "/assets/localization.tsv");
  ASSERT_TRUE(table);
  std::string line;
  std::getline(table, line);
  std::vector<std::string> header;
  for (std::istringstream cells(line); std::getline(cells, line, '\t');) header.push_back(line);
  const auto thai = static_cast<std::size_t>(std::find(header.begin(), header.end(), "Thai") - header.begin());
  ASSERT_LT(thai, header.size());
  int texts = 0, breaks = 0;
  while (std::getline(table, line)) {
    std::vector<std::string> cells;
    for (std::istringstream row(line); std::getline(row, line, '\t');) cells.push_back(line);
    if (cells.size() <= thai) continue;
    const std::vector<std::uint32_t> cps = TextLayout::DecodeUtf8(cells[thai]);
    std::vector<bool> starts(cps.size(), false);
    ThaiWords::MarkWordStarts(cps, starts);
    ++texts;
    for (std::size_t i = 0; i < cps.size(); ++i) {
      if (!starts[i]) continue;
      ++breaks;
      SCOPED_TRACE(cells[0] + ": " + cells[thai] + " at " + std::to_string(i));
      ASSERT_GT(i, 0u);
      EXPECT_TRUE(ThaiWords::IsThai(cps[i]) && ThaiWords::IsThai(cps[i - 1]));
      const std::uint32_t c = cps[i], before = cps[i - 1];
      const bool mark = c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E);
      const bool following = c == 0x0E30 || c == 0x0E32 || c == 0x0E33 || c == 0x0E45 || c == 0x0E46;
      EXPECT_FALSE(mark || following);
      EXPECT_FALSE(before >= 0x0E40 && before <= 0x0E44);  // a leading vowel
    }
  }
  EXPECT_GT(texts, 50);
  EXPECT_GT(breaks, 100);  // the table's Thai has many words without a space between them
}

class ThaiWordsFallback : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tessera-thai-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  fs::path dir_;
};

TEST_F(ThaiWordsFallback, AMissingOrBadDictionaryIsLoggedOnceAndThaiBreaksOnlyAtSpaces) {
  std::ifstream real("/usr/share/libthai/thbrk.tri", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 1000u) << "Debian's libthai-data is needed";
  // The real one with a number changed at `at` (big-endian), as a damaged file would have it.
  auto damaged = [&](const char* name, std::size_t at, std::uint32_t value, int bytes = 4) {
    std::string copy = whole;
    for (int k = 0; k < bytes; ++k) copy[at + k] = static_cast<char>(value >> (8 * (bytes - 1 - k)));
    return Write(name, copy);
  };
  // Its blocks: the letters (one range) at 0, the cells at 16, the tails after the cells.
  // The file's number at `at`.
  auto number = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(whole[at + k]);
    return static_cast<std::int32_t>(v);
  };
  const auto cells = static_cast<std::size_t>(number(20));
  const std::size_t tails = 24 + 8 * (cells - 1);
  // A word's last cell, which holds minus its tail's number (tails count from 1).
  std::size_t wordEnd = 0;
  for (std::size_t at = 24 + 8 * 2; at < tails && !wordEnd; at += 8)
    if (number(at) < 0 && number(at + 4) >= 0) wordEnd = at;
  ASSERT_NE(wordEnd, 0u);
  const auto pastTheTails = static_cast<std::uint32_t>(-(number(tails + 8) + 1));
  struct Case {
    const char* what;
    std::string path;
    const char* says;  // what the log line says of it
  };
  const Case cases[] = {
      {"missing", (dir_ / "gone.tri").string(), "cannot be read"},
      {"empty", Write("empty.tri", ""), "(its letters)"},
      {"not a dictionary", Write("text.tri", "สวัสดีครับ, this is not a trie\n"), "(its letters)"},
      {"cut short", Write("half.tri", whole.substr(0, whole.size() / 2)), "(its cells)"},
      {"a folder", dir_.string(), "cannot be read"},
      {"more letters than a byte holds", damaged("letters.tri", 12, 0x10E01), "more letters than a byte holds"},
      {"more cells than the file has", damaged("cells.tri", 20, 0x7FFFFFFF), "(its cells)"},
      {"the first cell a tail", damaged("root.tri", 24 + 8, 0xFFFFFFFF), "(a cell)"},
      {"a cell past every number", damaged("cell.tri", 24 + 16, 0x80000000), "(a cell)"},
      {"a tail shorter than nothing", damaged("tail.tri", tails + 20, 0xFFFF, 2), "(a tail's length)"},
      {"a word's tail past the tails", damaged("end.tri", wordEnd, pastTheTails), "(a cell's tail past the tails)"},
  };
  const std::string text = "ยินดีต้อนรับ เติมบล็อกให้เต็มแถว";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::Clear();
    ThaiWords::UseDictionary(c.path);
    EXPECT_EQ(Marked(text), text);
    EXPECT_EQ(Marked(text), text);  // asked again: not read again, not logged again
    EXPECT_EQ(ThaiWords::Status(), ThaiWords::State::Failed);
    EXPECT_NE(ThaiWords::Problem().find(c.path), std::string::npos);
    const auto lines = Log::Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("wraps only at its spaces"), std::string::npos);
    EXPECT_NE(lines[0].text.find(c.says), std::string::npos) << lines[0].text;
  }
  // Named again, the real one is read and used.
  ThaiWords::UseDictionary("/usr/share/libthai/thbrk.tri");
  EXPECT_EQ(Marked(text), "ยินดี|ต้อนรับ เติม|บล็อก|ให้|เต็ม|แถว");
  EXPECT_EQ(ThaiWords::Status(), ThaiWords::State::Read);

  // Waiting for one (the page, before it has fetched it): spaces only, and nothing logged.
  Log::Clear();
  ThaiWords::WaitForDictionary();
  EXPECT_EQ(Marked(text), text);
  EXPECT_EQ(ThaiWords::Status(), ThaiWords::State::Waiting);
  EXPECT_TRUE(Log::Lines().empty());
}

class ThaiLines : public Testing::BuiltFonts {
protected:
  static LaidText Lay(const std::string& text, float width) {
    return TextLayout::Lay(*fonts, false, "Thai", text, 40, width);
  }
};

TEST_F(ThaiLines, ALongThaiTextWrapsBetweenItsWordsInsideItsWidth) {
  const std::vector<std::string> words = {"ถ้า", "ชอบ", "เกม", "นี้",   "ช่วย", "สละ", "เวลา",
                                          "สัก", "นิด", "ให้", "คะแนน", "เกม", "ขอบคุณ"};
  std::string text;
  std::vector<std::size_t> ends;  // glyphs up to the end of each word
  float widest = 0;
  for (const std::string& w : words) {
    text += w;
    const LaidText alone = Lay(w, 0);
    ends.push_back((ends.empty() ? 0 : ends.back()) + alone.lines[0].glyphs.size());
    widest = std::max(widest, alone.lines[0].width);
  }
  const float whole = Lay(text, 0).lines[0].width;
  for (const float width : {whole * 0.5f, whole * 0.3f, widest * 1.5f}) {
    SCOPED_TRACE(width);
    const LaidText laid = Lay(text, width);
    ASSERT_GT(laid.lines.size(), 1u);
    std::size_t glyphs = 0;
    for (const TextLine& line : laid.lines) {
      EXPECT_LE(line.width, width * 1.0001f);
      glyphs += line.glyphs.size();
      // Each line ends where a word ends.
      EXPECT_NE(std::find(ends.begin(), ends.end(), glyphs), ends.end()) << glyphs;
    }
    EXPECT_EQ(glyphs, ends.back());
  }
  // So narrow that every word could have a line: each has one, whole.
  EXPECT_EQ(Lay(text, 1).lines.size(), words.size());

  // Without the dictionary the same text has no place to break: one line, wider than asked.
  ThaiWords::UseDictionary((fs::temp_directory_path() / "tessera-no-such-dictionary.tri").string());
  const LaidText unbroken = Lay(text, whole * 0.5f);
  ASSERT_EQ(unbroken.lines.size(), 1u);
  EXPECT_GT(unbroken.lines[0].width, whole * 0.5f);
  EXPECT_EQ(Lay("ยินดีต้อนรับ เติมบล็อก", 1).lines.size(), 2u);  // its spaces still break it
}

TEST_F(ThaiLines, EachScriptBreaksWhereItDidBesideThai) {
  // So narrow that every place a line may start is taken: one line per piece.
  struct Case {
    const char* language;
    const char* text;
    std::size_t lines;
  };
  const Case cases[] = {
      {"English", "one two three", 3},        {"Korean", "블록을 채워 보세요", 3},  // Korean at spaces only
      {"Chinese", "填满的行。", 4},             {"Japanese", "ゲームオーバー", 4},  // not before ー
      {"Thai", "Tessera เติมบล็อก", 3},       {"Thai", "ok.เติม", 1},        // Latin touching Thai: no break
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextLayout::Lay(*fonts, false, c.language, c.text, 40, 1).lines.size(), c.lines);
  }
}

TEST_F(ThaiLines, TextThatDoesNotWrapNeverReadsTheDictionary) {
  ThaiWords::UseDictionary("");
  EXPECT_EQ(Lay("เติมบล็อกให้เต็มแถว", 0).lines.size(), 1u);
  EXPECT_EQ(ThaiWords::Status(), ThaiWords::State::Unread);
}

}  // namespace
}  // namespace Platform::Gles

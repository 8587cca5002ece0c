#include "platform/gles/TextLayout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/gles/FontFace.h"
#include "platform/gles/FontSet.h"
#include "platform/gles/ThaiWords.h"

namespace Platform::Gles {
namespace {

static_assert(sizeof(FriBidiChar) == sizeof(std::uint32_t) && sizeof(hb_codepoint_t) == sizeof(std::uint32_t));

// A paragraph longer than this is cut: far beyond any text of the game.
constexpr std::size_t kMaxParagraph = 1u << 16;

// Chinese and Japanese text breaks between characters: Han, kana, CJK punctuation, full-width forms.
bool BreaksAround(std::uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}
// Never at the start of a line: closing marks, small kana, the long vowel mark.
bool NoBreakBefore(std::uint32_t c) {
  constexpr std::u32string_view kClosers = U"、。，．：；？！）」』】〕〉》ー々ゝゞぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ・.,:;?!)]}%";
  return kClosers.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}
// Never at the end of a line: opening marks.
bool NoBreakAfter(std::uint32_t c) {
  constexpr std::u32string_view kOpeners = U"（「『【〔〈《([{";
  return kOpeners.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

// Marks, joiners and variation selectors belong to the letter before them.
bool JoinsPrevious(hb_unicode_funcs_t* unicode, std::uint32_t c) {
  if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)) return true;
  const hb_unicode_general_category_t cat = hb_unicode_general_category(unicode, c);
  return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// The script a letter's run goes by: shared punctuation and digits take their neighbour's, and
// kana go with Han, so a Japanese sentence is drawn with one face.
hb_script_t RunScript(hb_unicode_funcs_t* unicode, std::uint32_t c) {
  const hb_script_t s = hb_unicode_script(unicode, c);
  if (s == HB_SCRIPT_HIRAGANA || s == HB_SCRIPT_KATAKANA || s == HB_SCRIPT_BOPOMOFO) return HB_SCRIPT_HAN;
  if (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN) return HB_SCRIPT_INVALID;
  return s;
}

// The language's tag, so that a face draws the forms its readers expect (Serbian, Vietnamese,
// Catalan and Turkish letters, Chinese and Japanese punctuation); null for a name the game lacks.
const char* LanguageTag(const std::string& language) {
  static const std::pair<const char*, const char*> kTags[] = {
      {"English", "en"},    {"French", "fr"},    {"Spanish", "es"},     {"Italian", "it"},  {"German", "de"},
      {"Korean", "ko"},     {"Chinese", "zh-Hans"}, {"Japanese", "ja"}, {"Russian", "ru"},  {"Portuguese", "pt"},
      {"Polish", "pl"},     {"Bengali", "bn"},   {"Bosnian", "bs"},     {"Catalan", "ca"},  {"Czech", "cs"},
      {"Welsh", "cy"},      {"Danish", "da"},    {"Finnish", "fi"},     {"Hindi", "hi"},    {"Croatian", "hr"},
      {"Hungarian", "hu"},  {"Indonesian", "id"}, {"Dutch", "nl"},      {"Slovak", "sk"},   {"Albanian", "sq"},
      {"Serbian", "sr"},    {"Swedish", "sv"},   {"Swahili", "sw"},     {"Tamil", "ta"},    {"Thai", "th"},
      {"Turkish", "tr"},    {"Vietnamese", "vi"}, {"Arabic", "ar"},     {"ChineseTW", "zh-Hant"}};
  for (const auto& [name, tag] : kTags)
    if (language == name) return tag;
  return nullptr;
}

struct ShapedGlyph {
  int glyph;
  std::size_t cluster;  // the paragraph's character it starts at
  float advance, dx, dy;
};

struct Run {
  std::size_t begin, end;  // characters
  int face;
  FriBidiLevel level;
  std::vector<ShapedGlyph> glyphs;  // in drawing order (reversed for a right-to-left run)
};

class ParagraphLayout {
public:
  ParagraphLayout(const FontSet& fonts, const std::vector<int>& order, const std::string& language, float fontSize,
                  std::vector<bool>& used)
      : fonts_(fonts), order_(order), fontSize_(fontSize), used_(used) {
    if (const char* tag = LanguageTag(language)) language_ = hb_language_from_string(tag, -1);
  }

  void Lay(const std::vector<std::uint32_t>& p, float maxWidth, std::vector<TextLine>& lines) {
    const std::size_t n = p.size();
    if (n == 0) {
      lines.emplace_back();
      return;
    }
    const bool rtl = Levels(p);
    Faces(p);
    Shape(p);
    // Widths come from the shaped advances, each counted at the character its cluster starts at.
    std::vector<float> prefix(n + 1, 0);
    {
      std::vector<float> advance(n, 0);
      for (const Run& r : runs_)
        for (const ShapedGlyph& g : r.glyphs) advance[g.cluster] += g.advance;
      for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + advance[i];
    }
    auto trimmed = [&](std::size_t a, std::size_t b) {
      while (b > a && p[b - 1] == ' ') --b;
      return b;
    };
    auto width = [&](std::size_t a, std::size_t b) { return prefix[trimmed(a, b)] - prefix[a]; };

    // Where a line may start: after spaces, between Chinese or Japanese characters, and between
    // Thai words (only looked up when the text may wrap).
    std::vector<bool> thaiWords(n, false);
    if (maxWidth > 0) ThaiWords::MarkWordStarts(p, thaiWords);
    std::vector<std::size_t> breaks;
    for (std::size_t i = 1; i < n; ++i) {
      const std::uint32_t before = p[i - 1], here = p[i];
      if (before == ' ' && here != ' ') breaks.push_back(i);
      else if (thaiWords[i]) breaks.push_back(i);
      else if (before != ' ' && here != ' ' && (BreaksAround(before) || BreaksAround(here)) && !NoBreakBefore(here) &&
               !NoBreakAfter(before) && !JoinsPrevious(unicode_, here))
        breaks.push_back(i);
    }
    breaks.push_back(n);

    std::size_t start = 0, fits = 0;  // fits: the furthest break that keeps the line inside the width
    for (std::size_t at : breaks) {
      if (maxWidth <= 0 || width(start, at) <= maxWidth * 1.0001f || fits == 0) {
        fits = at;
        continue;
      }
      lines.push_back(Line(start, trimmed(start, fits), rtl));
      start = fits;
      fits = at;
    }
    lines.push_back(Line(start, trimmed(start, n), rtl));
  }

private:
  // The paragraph's embedding levels; true when it reads right to left.
  bool Levels(const std::vector<std::uint32_t>& p) {
    const auto len = static_cast<FriBidiStrIndex>(p.size());
    const auto* chars = reinterpret_cast<const FriBidiChar*>(p.data());
    std::vector<FriBidiCharType> types(p.size());
    std::vector<FriBidiBracketType> brackets(p.size());
    levels_.assign(p.size(), 0);
    fribidi_get_bidi_types(chars, len, types.data());
    fribidi_get_bracket_types(chars, len, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels_.data())) {
      std::fill(levels_.begin(), levels_.end(), FriBidiLevel{0});
      return false;
    }
    return FRIBIDI_IS_RTL(base);
  }

  // Each character's face: per run of one script, the first face that has the most of its letters;
  // a letter that face lacks from the first face that has it.
  void Faces(const std::vector<std::uint32_t>& p) {
    const std::size_t n = p.size();
    scripts_.assign(n, HB_SCRIPT_INVALID);
    hb_script_t last = HB_SCRIPT_INVALID;
    for (std::size_t i = 0; i < n; ++i) {
      const hb_script_t s = RunScript(unicode_, p[i]);
      scripts_[i] = s == HB_SCRIPT_INVALID ? last : s;
      if (s != HB_SCRIPT_INVALID) last = s;
    }
    // Leading shared characters take the first script after them.
    hb_script_t first = HB_SCRIPT_COMMON;
    for (hb_script_t s : scripts_)
      if (s != HB_SCRIPT_INVALID) {
        first = s;
        break;
      }
    for (hb_script_t& s : scripts_) {
      if (s != HB_SCRIPT_INVALID) break;
      s = first;
    }

    faces_.assign(n, order_.front());
    for (std::size_t a = 0; a < n;) {
      std::size_t b = a + 1;
      while (b < n && scripts_[b] == scripts_[a]) ++b;
      int best = order_.front();
      std::size_t bestCount = 0;
      for (int face : order_) {
        std::size_t count = 0;
        for (std::size_t i = a; i < b; ++i) count += fonts_.Face(face).GlyphIndex(p[i]) != 0 ? 1 : 0;
        if (count > bestCount) best = face, bestCount = count;
        if (count == b - a) break;
      }
      for (std::size_t i = a; i < b; ++i) {
        faces_[i] = best;
        if (fonts_.Face(best).GlyphIndex(p[i]) != 0) continue;
        if (i > a && JoinsPrevious(unicode_, p[i])) {
          faces_[i] = faces_[i - 1];
          continue;
        }
        for (int face : order_)
          if (fonts_.Face(face).GlyphIndex(p[i]) != 0) {
            faces_[i] = face;
            break;
          }
      }
      a = b;
    }
  }

  // Runs of one level, face and script, shaped with the whole paragraph as context.
  void Shape(const std::vector<std::uint32_t>& p) {
    const std::size_t n = p.size();
    runs_.clear();
    hb_buffer_t* buffer = hb_buffer_create();
    for (std::size_t a = 0; a < n;) {
      std::size_t b = a + 1;
      while (b < n && levels_[b] == levels_[a] && faces_[b] == faces_[a] && scripts_[b] == scripts_[a]) ++b;
      Run run{a, b, faces_[a], levels_[a], {}};
      const FontFace& face = fonts_.Face(run.face);
      const float scale = face.ScaleForEm(fontSize_);
      hb_buffer_clear_contents(buffer);
      hb_buffer_add_codepoints(buffer, p.data(), static_cast<int>(n), static_cast<unsigned>(a), static_cast<int>(b - a));
      hb_buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
      hb_buffer_set_script(buffer, scripts_[a]);
      if (language_) hb_buffer_set_language(buffer, language_);
      hb_buffer_guess_segment_properties(buffer);
      hb_shape(face.Shaper(), buffer, nullptr, 0);
      unsigned count = 0;
      const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
      const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
      run.glyphs.reserve(count);
      for (unsigned i = 0; i < count; ++i) {
        const std::size_t cluster = std::min<std::size_t>(std::max<std::size_t>(info[i].cluster, a), b - 1);
        run.glyphs.push_back({static_cast<int>(info[i].codepoint), cluster, static_cast<float>(pos[i].x_advance) * scale,
                              static_cast<float>(pos[i].x_offset) * scale, static_cast<float>(pos[i].y_offset) * scale});
      }
      runs_.push_back(std::move(run));
      a = b;
    }
    hb_buffer_destroy(buffer);
  }

  // Characters [a, e) as one line, its runs in visual order (the bidirectional algorithm's L2).
  TextLine Line(std::size_t a, std::size_t e, bool rtl) {
    TextLine line;
    line.rightToLeft = rtl;
    struct Piece {
      FriBidiLevel level;
      const Run* run;
    };
    std::vector<Piece> pieces;
    int highest = 0, lowestOdd = FRIBIDI_BIDI_MAX_EXPLICIT_LEVEL + 2;
    for (const Run& r : runs_) {
      if (r.end <= a || r.begin >= e) continue;
      pieces.push_back({r.level, &r});
      highest = std::max(highest, static_cast<int>(r.level));
      if (r.level & 1) lowestOdd = std::min(lowestOdd, static_cast<int>(r.level));
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level)
      for (std::size_t i = 0; i < pieces.size();) {
        if (pieces[i].level < level) {
          ++i;
          continue;
        }
        std::size_t j = i;
        while (j < pieces.size() && pieces[j].level >= level) ++j;
        std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
      }
    float pen = 0;
    for (const Piece& piece : pieces)
      for (const ShapedGlyph& g : piece.run->glyphs) {
        if (g.cluster < a || g.cluster >= e) continue;
        line.glyphs.push_back({piece.run->face, g.glyph, pen + g.dx, g.dy});
        pen += g.advance;
        used_[static_cast<std::size_t>(piece.run->face)] = true;
      }
    line.width = pen;
    return line;
  }

  const FontSet& fonts_;
  const std::vector<int>& order_;
  float fontSize_;
  std::vector<bool>& used_;
  hb_unicode_funcs_t* unicode_ = hb_unicode_funcs_get_default();
  hb_language_t language_ = nullptr;
  std::vector<FriBidiLevel> levels_;
  std::vector<hb_script_t> scripts_;
  std::vector<int> faces_;
  std::vector<Run> runs_;
};

}  // namespace

std::vector<std::uint32_t> TextLayout::DecodeUtf8(const std::string& text) {
  constexpr std::uint32_t kReplacement = 0xFFFD;
  std::vector<std::uint32_t> out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra = 0;
    // `min` is the smallest value that needs this many bytes: C0 80 decodes to 0, below 0x80, and
    // is rejected as overlong.
    std::uint32_t cp = 0, min = 0;
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1, cp = b0 & 0x1Fu, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, cp = b0 & 0x0Fu, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, cp = b0 & 0x07u, min = 0x10000;
    } else {
      out.push_back(kReplacement);  // a stray continuation byte or an invalid lead byte
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= n || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3Fu);
    }
    if (!ok) {
      out.push_back(kReplacement);
      i = j;  // resume at the byte that broke the sequence
      continue;
    }
    // Overlong forms, surrogates and values past Unicode are malformed too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    out.push_back(cp);
    i = j;
  }
  return out;
}

LaidText TextLayout::Lay(const FontSet& fonts, bool bold, const std::string& language, const std::string& text,
                         float fontSize, float maxWidth) {
  LaidText out;
  if (!fonts.Loaded() || !(fontSize > 0) || !std::isfinite(fontSize)) return out;
  const std::vector<int> order = fonts.Order(bold, language);
  const float width = std::isfinite(maxWidth) && maxWidth > 0 ? maxWidth : 0.0f;
  std::vector<bool> used(fonts.FaceCount(), false);
  ParagraphLayout layout(fonts, order, language, fontSize, used);
  std::vector<std::uint32_t> paragraph;
  for (std::uint32_t cp : DecodeUtf8(text)) {
    if (cp == '\n') {
      layout.Lay(paragraph, width, out.lines);
      paragraph.clear();
      continue;
    }
    if (cp == '\t') cp = ' ';
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;  // other control characters draw nothing
    if (paragraph.size() < kMaxParagraph) paragraph.push_back(cp);
  }
  layout.Lay(paragraph, width, out.lines);
  out.fontSize = fontSize;

  // The lines are as tall as the tallest face drawn in them (the first one's when none is).
  bool any = false;
  for (std::size_t i = 0; i < used.size(); ++i) any = any || used[i];
  for (std::size_t i = 0; i < used.size(); ++i) {
    if (any ? !used[i] : static_cast<int>(i) != order.front()) continue;
    const FontFace& face = fonts.Face(static_cast<int>(i));
    const float scale = face.ScaleForEm(fontSize);
    out.ascent = std::max(out.ascent, static_cast<float>(face.Ascent()) * scale);
    out.descent = std::max(out.descent, -static_cast<float>(face.Descent()) * scale);
    out.lineHeight = std::max(out.lineHeight, static_cast<float>(face.Ascent() - face.Descent() + face.LineGap()) * scale);
  }
  return out;
}

std::string TextLayout::LanguageTagOf(const std::string& language) {
  const char* tag = LanguageTag(language);
  return tag ? tag : "";
}

float TextLayout::BlockHeight(const LaidText& laid) {
  if (laid.lines.empty()) return 0;
  return static_cast<float>(laid.lines.size() - 1) * laid.lineHeight + laid.ascent + laid.descent;
}

bool TextLayout::Fits(const LaidText& laid, float width, float height) {
  constexpr float kSlack = 0.5f;  // rounding of positions
  if (width > 0)
    for (const TextLine& line : laid.lines)
      if (line.width > width + kSlack) return false;
  return !(height > 0 && laid.lines.size() > 1 && BlockHeight(laid) > height + kSlack);
}

LaidText TextLayout::Fit(const FontSet& fonts, bool bold, const std::string& language, const std::string& text,
                         float fontSize, float width, float height) {
  LaidText laid = Lay(fonts, bold, language, text, fontSize, width);
  int step = 1;  // the next step down: its size is (1 - 0.05 step) of the size asked
  for (; !Fits(laid, width, height); ++step) {
    const float factor = 1.0f - 0.05f * static_cast<float>(step);
    if (factor < kSmallestFit - 1e-4f) return laid;
    laid = Lay(fonts, bold, language, text, fontSize * factor, width);
  }
  const std::size_t lines = laid.lines.size();
  if (lines < 2 || !(width > 0) || laid.lines.back().width >= kShortLastLine * width ||
      text.find('\n') != std::string::npos)
    return laid;
  // One line fewer, a little smaller.
  for (;; ++step) {
    const float factor = 1.0f - 0.05f * static_cast<float>(step);
    if (factor < kFewerLinesFit - 1e-4f) break;
    LaidText fewer = Lay(fonts, bold, language, text, fontSize * factor, width);
    if (fewer.lines.size() < lines && Fits(fewer, width, height)) return fewer;
  }
  // Even lines at this size: the narrowest width that still takes no more lines.
  LaidText even = laid;
  float narrow = 0, wide = width;
  for (int i = 0; i < 12; ++i) {
    const float middle = (narrow + wide) / 2;
    LaidText trial = Lay(fonts, bold, language, text, laid.fontSize, middle);
    if (trial.lines.size() == lines && Fits(trial, width, height)) {
      even = std::move(trial);
      wide = middle;
    } else {
      narrow = middle;
    }
  }
  return even;
}

}  // namespace Platform::Gles

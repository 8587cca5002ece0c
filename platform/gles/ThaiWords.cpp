#include "platform/gles/ThaiWords.h"

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/core/Log.h"

namespace Platform::Gles {
namespace {

struct BreakerDeleter {
  void operator()(ThBrk* brk) const { th_brk_delete(brk); }
};

struct Words {
  std::string path;  // "" : libthai's own place
  ThaiWords::State state = ThaiWords::State::Unread;
  std::string problem;
  std::unique_ptr<ThBrk, BreakerDeleter> breaker;
};

Words& Shared() {
  static Words words;
  return words;
}

// Where the breaker finds the words of `text`, as positions inside it.
std::vector<int> FindBreaks(ThBrk* brk, const std::uint32_t* text, std::size_t n) {
  std::vector<thwchar_t> wide(text, text + n);
  wide.push_back(0);
  std::vector<int> pos(n + 1, 0);
  const int found = th_brk_wc_find_breaks(brk, wide.data(), pos.data(), pos.size());
  pos.resize(found > 0 ? static_cast<std::size_t>(found) : 0);
  return pos;
}

// A phrase every Thai dictionary splits in two: สวัสดี|ครับ.
bool BreaksAPlainPhrase(ThBrk* brk) {
  constexpr std::uint32_t kPhrase[] = {0x0E2A, 0x0E27, 0x0E31, 0x0E2A, 0x0E14, 0x0E35, 0x0E04, 0x0E23, 0x0E31, 0x0E1A};
  return FindBreaks(brk, kPhrase, std::size(kPhrase)) == std::vector<int>{6};
}

ThBrk* Breaker() {
  Words& w = Shared();
  if (w.state == ThaiWords::State::Read) return w.breaker.get();
  if (w.state != ThaiWords::State::Unread) return nullptr;
  const std::string where = w.path.empty() ? "libthai's own dictionary" : "the dictionary " + w.path;
  w.breaker.reset(th_brk_new(w.path.empty() ? nullptr : w.path.c_str()));
  if (!w.breaker)
    w.problem = where + " cannot be read";
  else if (!BreaksAPlainPhrase(w.breaker.get()))
    w.problem = where + " does not find Thai words";
  if (!w.problem.empty()) {
    w.breaker.reset();
    w.state = ThaiWords::State::Failed;
    Engine::Log::Error("Thai text: " + w.problem +
                       "; it wraps only at its spaces (Debian: apt install libthai-data, or name the folder "
                       "of thbrk.tri with $LIBTHAI_DICTDIR)");
    return nullptr;
  }
  w.state = ThaiWords::State::Read;
  return w.breaker.get();
}

// Letters a line never starts with: the marks above and below a letter, the vowels written after
// their syllable's consonant, the repetition mark and the abbreviation sign.
bool ClingsToPrevious(std::uint32_t c) {
  return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) || c == 0x0E30 || c == 0x0E32 ||
         c == 0x0E33 || c == 0x0E45 || c == 0x0E46 || c == 0x0E2F;
}
// The vowels written before their consonant: a line never ends with one.
bool LeadingVowel(std::uint32_t c) { return c >= 0x0E40 && c <= 0x0E44; }

}  // namespace

void ThaiWords::UseDictionary(const std::string& path) {
  Words& w = Shared();
  w.breaker.reset();
  w.path = path;
  w.problem.clear();
  w.state = State::Unread;
}

void ThaiWords::WaitForDictionary() {
  UseDictionary("");
  Shared().state = State::Waiting;
}

void ThaiWords::Reset() { UseDictionary(""); }

ThaiWords::State ThaiWords::Status() { return Shared().state; }
const std::string& ThaiWords::Dictionary() { return Shared().path; }
const std::string& ThaiWords::Problem() { return Shared().problem; }

void ThaiWords::MarkWordStarts(const std::vector<std::uint32_t>& text, std::vector<bool>& starts) {
  const std::size_t n = std::min(text.size(), starts.size());
  for (std::size_t a = 0; a < n;) {
    if (!IsThai(text[a])) {
      ++a;
      continue;
    }
    std::size_t b = a + 1;
    while (b < n && IsThai(text[b])) ++b;
    if (b - a >= 2) {
      ThBrk* brk = Breaker();
      if (!brk) return;
      for (int at : FindBreaks(brk, text.data() + a, b - a)) {
        const std::size_t i = a + static_cast<std::size_t>(at);
        if (i > a && i < b && !ClingsToPrevious(text[i]) && !LeadingVowel(text[i - 1])) starts[i] = true;
      }
    }
    a = b;
  }
}

}  // namespace Platform::Gles

#include "platform/gles/ThaiWords.h"

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Whether the file is a dictionary libthai may be given: its reader (libdatrie's) trusts the
// counts and lengths in the file, and its walker the cells, so a damaged one could send them past
// their arrays. The file is three blocks of big-endian numbers: the letters (ranges of code
// points), the double array's cells (base, check) and the tails (the words' last letters).
bool WellFormed(const std::string& path, std::string& why) {
  constexpr std::uintmax_t kLargest = 16u << 20;  // Debian's is 0.6 MB
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return why = "cannot be read (" + ec.message() + ")", false;
  if (size > kLargest) return why = "is too large for a dictionary", false;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return why = "cannot be read", false;
  std::size_t at = 0;
  auto left = [&] { return bytes.size() - at; };
  auto int32 = [&](std::int32_t& v) {
    if (left() < 4) return false;
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u = (u << 8) | static_cast<unsigned char>(bytes[at++]);
    v = static_cast<std::int32_t>(u);
    return true;
  };
  auto bad = [&](const char* what) { return why = std::string("is not a word dictionary (") + what + ")", false; };
  std::int32_t v = 0, count = 0;

  if (!int32(v) || static_cast<std::uint32_t>(v) != 0xD9FCD9FCu || !int32(count) || count < 0 || count > 256)
    return bad("its letters");
  std::int64_t letters = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t begin = 0, end = 0;
    if (!int32(begin) || !int32(end) || begin < 1 || end > 0x10FFFF || begin > end) return bad("a range of letters");
    letters += std::int64_t{end} - begin + 1;
  }
  if (letters > 255) return bad("more letters than a byte holds");

  if (!int32(v) || static_cast<std::uint32_t>(v) != 0xDAFCDAFCu || !int32(count) || count < 3 ||
      static_cast<std::uint64_t>(count - 1) * 8 > left())
    return bad("its cells");
  // The largest tail number a cell in use points to: the walker takes it without a look at the
  // tails' count (a number past them is a null suffix it reads).
  std::int64_t lastTail = 0;
  for (std::int32_t i = 1; i < count; ++i) {
    std::int32_t base = 0, check = 0;
    // A base is the cell a letter is added to, or minus a tail's or a free cell's number; every
    // word is walked from cell 2, which is no tail. A cell in use has its parent (or, the root,
    // 0) as its check; a free cell has minus the next free one.
    if (!int32(base) || !int32(check) || base == INT32_MIN || base > INT32_MAX - 256 || check == INT32_MIN ||
        (i == 2 && base < 0))
      return bad("a cell");
    if (check >= 0 && base < 0) lastTail = std::max(lastTail, -std::int64_t{base});
  }

  if (!int32(v) || static_cast<std::uint32_t>(v) != 0xDFFCDFFCu || !int32(v) || !int32(count) || count < 0 ||
      static_cast<std::uint64_t>(count) * 10 > left())
    return bad("its tails");
  // Tails are numbered from 1.
  if (lastTail > count) return bad("a cell's tail past the tails");
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t next = 0, data = 0;
    if (!int32(next) || !int32(data) || left() < 2) return bad("a tail");
    const auto length = static_cast<std::int16_t>((static_cast<unsigned char>(bytes[at]) << 8) |
                                                  static_cast<unsigned char>(bytes[at + 1]));
    at += 2;
    if (length < 0 || static_cast<std::size_t>(length) > left()) return bad("a tail's length");
    at += static_cast<std::size_t>(length);
  }
  return true;
}

// Where libthai itself looks: $LIBTHAI_DICTDIR, else Debian's folder.
std::string OwnPlace() {
  const char* dir = std::getenv("LIBTHAI_DICTDIR");
  if (dir && *dir) {
    const std::string there = std::string(dir) + "/thbrk.tri";
    std::error_code ec;
    if (std::filesystem::is_regular_file(there, ec)) return there;
  }
  return "/usr/share/libthai/thbrk.tri";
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
  const std::string file = w.path.empty() ? OwnPlace() : w.path;
  std::string why;
  if (!WellFormed(file, why))
    w.problem = "the dictionary " + file + " " + why;
  else if (w.breaker.reset(th_brk_new(file.c_str())); !w.breaker)
    w.problem = "the dictionary " + file + " cannot be read";
  else if (!BreaksAPlainPhrase(w.breaker.get()))
    w.problem = "the dictionary " + file + " does not find Thai words";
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

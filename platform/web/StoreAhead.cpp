/*
 * Copies a store file and its journal into one line-based text record and puts such a record back
 * into the folder when it is newer than what the folder has. Record reads both files, raises the
 * generation, writes that number to a file beside the store and returns the encoded text. Recover
 * decodes a record, compares its generation with the folder's and replaces the files only when the
 * record's is higher. Recover is where the folder's generation is loaded, so it belongs before the
 * first Record. Failures come back as text in a problem or note, and file replacements go through
 * a temporary file and a rename.
 */
#include "platform/web/StoreAhead.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

namespace Platform::Web {
namespace {
namespace fs = std::filesystem;

// Decode compares the whole first line with this, so changing it makes records written earlier
// unreadable.
constexpr std::string_view kHeader = "tessera store ahead 1";
constexpr std::string_view kGenerationHeader = "tessera store generation ";
// The length is given because the sixteenth byte is a NUL, at which a view made from the literal
// alone would stop.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

// Used in both directions: ToBase64 indexes it by six-bit value, and FromBase64 builds its reverse
// table from it.
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ToBase64(const std::string& bytes) {
  std::string out;
  // Rounds up to whole groups: 16 bytes need (16 + 2) / 3 * 4 = 24 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                            static_cast<unsigned char>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kDigits[(v >> shift) & 63];
  }
  // One or two bytes left over still fill a group of four. The single byte 0x41 gives v =
  // 0x410000, whose top two six-bit parts are both 16, so it becomes "QQ==".
  if (const std::size_t left = bytes.size() - i; left > 0) {
    std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left == 2) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += left == 2 ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Nullopt for anything but canonical, padded base64.
std::optional<std::string> FromBase64(std::string_view text) {
  static const std::array<int, 256> values = [] {
    std::array<int, 256> v{};
    v.fill(-1);
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kDigits[i])] = i;
    return v;
  }();
  // Empty text passes and gives empty bytes, so a file of no bytes survives the round trip.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    // Padding is looked for in the last group only; an "=" anywhere else has the value -1 in the
    // table and is refused.
    const bool last = i + 4 == text.size();
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    if (pad == 1 && text[i + 2] == '=') return std::nullopt;  // "x=y=" is no padding
    std::uint32_t v = 0;
    for (int k = 0; k < 4 - pad; ++k) {
      const int d = values[static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)])];
      if (d < 0) return std::nullopt;
      v |= static_cast<std::uint32_t>(d) << (18 - 6 * k);
    }
    // Each padding character takes away one byte: "QQ==" has pad 2 and yields 0x41 alone.
    out += static_cast<char>((v >> 16) & 0xff);
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xff);
    if (pad < 1) out += static_cast<char>(v & 0xff);
  }
  return out;
}

// FNV-1a: the record's check that its bytes are the bytes it was written with.
std::uint64_t Checksum(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  // The cast keeps the sum the same whether char is signed or not, and the multiplication wraps
  // modulo 2^64 as unsigned arithmetic does.
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

std::string Hex(std::uint64_t v) {
  // Sixteen digits and the terminating NUL. The zero padding matters, since Decode refuses a
  // checksum of any other length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// Takes the text only if all of it is one number: "12x" stops before the end, and a value too
// large for Number sets ec, so both fail.
template <typename Number>
bool ParseNumber(std::string_view text, Number& out, int base = 10) {
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  return ec == std::errc() && end == text.data() + text.size();
}

// The next whole line of `text` from `at` (without its newline); false at the end, and for a
// last line without its newline (a record cut short).
bool NextLine(std::string_view text, std::size_t& at, std::string_view& line) {
  const std::size_t end = at < text.size() ? text.find('\n', at) : std::string_view::npos;
  if (end == std::string_view::npos) return false;
  line = text.substr(at, end - at);
  at = end + 1;
  return true;
}

// Nullopt when the file is not there; `problem` set when it is but cannot be read.
std::optional<std::string> ReadFile(const fs::path& path, std::string& problem) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  if (!fs::is_regular_file(path, ec)) {
    problem = path.filename().string() + " is not a file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened has its fail bit set, so it is reported here instead of
  // passing for an empty one.
  if (!in.good() && !in.eof()) {
    problem = path.filename().string() + " could not be read";
    return std::nullopt;
  }
  return bytes;
}

// Beside it first, then in its place: the folder never holds half a file.
bool WriteFile(const fs::path& path, const std::string& bytes, std::string& problem) {
  fs::path temporary = path;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, because buffered bytes may reach the disk only now and a failure
    // then shows in the stream's state.
    out.close();
    if (!out) {
      problem = path.filename().string() + " could not be written";
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) {
    problem = path.filename().string() + " could not be replaced: " + ec.message();
    // This overwrites ec, which is why the message was built from it first.
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}
}  // namespace

StoreAhead::StoreAhead(fs::path storePath) : store_(std::move(storePath)) {
  journal_ = store_;
  // Appended to the name without a separator, the way SQLite names its rollback journal: "a.db"
  // has "a.db-journal".
  journal_ += "-journal";
  generationFile_ = store_;
  generationFile_ += ".generation";
}

// Files are written in the order given, and Decode accepts the store first and its journal second.
// A name may hold no space or newline, as those separate the fields and lines.
std::string StoreAhead::Encode(const Contents& contents) {
  std::string text(kHeader);
  text += "\ngeneration " + std::to_string(contents.generation) + "\n";
  for (const File& f : contents.files) {
    text += "file " + f.name + " " + std::to_string(f.bytes.size()) + " " + Hex(Checksum(f.bytes)) + "\n";
    text += ToBase64(f.bytes) + "\n";
  }
  text += "end\n";
  return text;
}

// Returns contents only when the entire record has passed; a refusal sets `problem` to a phrase
// about the record.
std::optional<StoreAhead::Contents> StoreAhead::Decode(const std::string& text, const std::string& storeName,
                                                       std::string& problem) {
  const auto refuse = [&problem](std::string why) -> std::optional<Contents> {
    problem = std::move(why);
    return std::nullopt;
  };
  std::size_t at = 0;
  std::string_view line;
  if (!NextLine(text, at, line) || line != kHeader) return refuse("it is not a copy of this game's store");
  Contents contents;
  // Zero is refused because ReadGeneration uses it for a folder without a generation. The order of
  // the tests matters: substr(11) is reached only once the prefix has matched, so the line is long
  // enough.
  if (!NextLine(text, at, line) || line.substr(0, 11) != "generation " ||
      !ParseNumber(line.substr(11), contents.generation) || contents.generation == 0)
    return refuse("its generation cannot be read");
  const std::string journalName = storeName + "-journal";
  bool ended = false;
  while (NextLine(text, at, line)) {
    if (line == "end") {
      ended = true;
      break;
    }
    // file NAME SIZE CHECKSUM, then the bytes
    if (line.substr(0, 5) != "file ") return refuse("a line of it cannot be read");
    const std::string_view fields = line.substr(5);
    // For "a.db 3 " followed by sixteen digits, a is 4 and b is 6: the size is the one character
    // between them, and the 16 characters after b are the checksum. A third space is refused.
    const std::size_t a = fields.find(' '), b = a == std::string_view::npos ? a : fields.find(' ', a + 1);
    if (b == std::string_view::npos || fields.find(' ', b + 1) != std::string_view::npos)
      return refuse("a file line of it cannot be read");
    const std::string name(fields.substr(0, a));
    std::size_t size = 0;
    std::uint64_t sum = 0;
    if (!ParseNumber(fields.substr(a + 1, b - a - 1), size) || fields.size() - b - 1 != 16 ||
        !ParseNumber(fields.substr(b + 1), sum, 16))
      return refuse("the size or checksum of " + name + " cannot be read");
    // The name must be exactly the one expected at this position, so a record holds at most the
    // store and then its journal, and no other file name gets through.
    if (contents.files.size() >= 2 || name != (contents.files.empty() ? storeName : journalName))
      return refuse("it holds a file that is not the store's (" + name + ")");
    if (size > kMaxFileBytes) return refuse(name + " is too large");
    std::string_view encoded;
    if (!NextLine(text, at, encoded)) return refuse("it is cut short");
    std::optional<std::string> bytes = FromBase64(encoded);
    if (!bytes) return refuse("the bytes of " + name + " are not base64");
    if (bytes->size() != size || Checksum(*bytes) != sum) return refuse("the bytes of " + name + " are damaged");
    contents.files.push_back({name, std::move(*bytes)});
  }
  if (!ended) return refuse("it is cut short");
  // After the end line `at` stands just behind its newline, so even one more byte is refused.
  if (at != text.size()) return refuse("it goes on after its end");
  if (contents.files.empty()) return refuse("it holds no store");
  const std::string& store = contents.files.front().bytes;
  // A store shorter than the 16 bytes compares unequal too, so an empty one is refused here.
  if (store.compare(0, kSqliteMagic.size(), kSqliteMagic) != 0) return refuse("its store is not a database");
  return contents;
}

// A missing, unreadable or damaged file counts as generation 0, which makes any decoded record
// newer; `note` is set only in the last two cases.
std::uint64_t StoreAhead::ReadGeneration(std::string& note) const {
  std::string problem;
  const std::optional<std::string> text = ReadFile(generationFile_, problem);
  std::uint64_t generation = 0;
  if (!text) {
    if (!problem.empty()) note = problem;
    return 0;
  }
  std::string_view line(*text);
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (line.substr(0, kGenerationHeader.size()) != kGenerationHeader ||
      !ParseNumber(line.substr(kGenerationHeader.size()), generation)) {
    note = "the store's generation file is damaged";
    return 0;
  }
  return generation;
}

bool StoreAhead::WriteGeneration(std::uint64_t generation, std::string& problem) const {
  return WriteFile(generationFile_, std::string(kGenerationHeader) + std::to_string(generation) + "\n", problem);
}

StoreAhead::Recovery StoreAhead::Recover(const std::string& record) {
  Recovery r;
  // Set even when there is no record or it is refused, so that Record counts on from the folder's
  // own number.
  r.kept = generation_ = ReadGeneration(r.note);
  if (record.empty()) return r;
  std::string problem;
  std::optional<Contents> contents = Decode(record, store_.filename().string(), problem);
  if (!contents) {
    r.kind = Recovery::Kind::Refused;
    r.note = problem;
    return r;
  }
  r.record = contents->generation;
  // With 5 kept, record 5 or 4 changes nothing and record 6 is applied. Writing an older one would
  // undo later changes to the store.
  if (contents->generation <= r.kept) {
    r.kind = Recovery::Kind::AlreadyKept;
    return r;
  }
  // Any old journal goes first (one left beside the new store would be played back over it),
  // then the store, its journal when it had one, and the generation that says the folder has them.
  std::error_code ec;
  // A journal that does not exist is no error to remove, so ec is set only when one could not be
  // taken away.
  fs::remove(journal_, ec);
  bool ok = !ec;
  if (ec) problem = "the store's old journal could not be removed: " + ec.message();
  if (ok) ok = WriteFile(store_, contents->files.front().bytes, problem);
  if (ok && contents->files.size() > 1) ok = WriteFile(journal_, contents->files.back().bytes, problem);
  // Written last: if an earlier step fails or the run stops in between, the folder keeps its old
  // number and the same record still counts as newer at the next Recover.
  if (ok) ok = WriteGeneration(contents->generation, problem);
  if (!ok) {
    r.kind = Recovery::Kind::Refused;
    r.note = problem;
    return r;
  }
  generation_ = contents->generation;
  r.kind = Recovery::Kind::Applied;
  return r;
}

// Returns empty text with `problem` set when no record could be made.
std::string StoreAhead::Record(std::string& problem) {
  problem.clear();
  Contents contents;
  std::optional<std::string> store = ReadFile(store_, problem);
  if (!store) {
    if (problem.empty()) problem = "there is no store file";
    return {};
  }
  if (store->size() > kMaxFileBytes) {
    problem = "the store is too large to copy";
    return {};
  }
  contents.files.push_back({store_.filename().string(), std::move(*store)});
  // A missing journal leaves `problem` empty and the record holds the store alone; one that cannot
  // be read sets it, and the check below gives up the whole record.
  if (std::optional<std::string> journal = ReadFile(journal_, problem)) {
    if (journal->size() > kMaxFileBytes) problem = "the store's journal is too large to copy";
    contents.files.push_back({journal_.filename().string(), std::move(*journal)});
  }
  if (!problem.empty()) return {};
  contents.generation = generation_ + 1;
  // The folder gets the new number before the record is handed out, so Recover on this folder
  // finds the record already kept, while a folder still at the previous number takes it. On
  // failure generation_ stays, and the next call tries the same number again.
  if (!WriteGeneration(contents.generation, problem)) return {};
  generation_ = contents.generation;
  return Encode(contents);
}

}  // namespace Platform::Web

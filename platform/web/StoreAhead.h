#pragma once
// The page's copy of the store kept ahead of IndexedDB. A write-through to IndexedDB cannot block
// the frame, so a browser killed within milliseconds of a move would lose it; the page therefore
// also keeps, synchronously at the end of every frame that wrote the store, a copy of the store's
// files in the browser's localStorage (the store is small), as a record of the next generation.
// The same generation goes into a small file beside the store, so that IndexedDB's copy of the
// folder says which generation it holds. At the next start, after the folder was read back from
// IndexedDB and before the store is opened, a record newer than that copy is written over it;
// once IndexedDB has a generation as new as the record, the page removes the record.
//
// A record is outside input: one that is damaged, cut short, of another layout or of files that
// are not the store's is not used (the caller logs why and keeps IndexedDB's copy). The store's
// own file format is untouched: the record holds its bytes as they are. Plain C++ on the files of
// a folder (Emscripten's in the page), so it is tested natively.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Web {

class StoreAhead {
public:
  // A store file larger than this is not copied (the store is tens of kilobytes; localStorage
  // holds a few megabytes in all).
  static constexpr std::size_t kMaxFileBytes = std::size_t{2} << 20;

  // `storePath`: the store's file. Its rollback journal (storePath-journal) is copied with it when
  // there is one; the generation file is storePath.generation.
  explicit StoreAhead(std::filesystem::path storePath);

  struct Recovery {
    enum class Kind {
      None,         // no record
      Applied,      // the record was newer and is now the store's files
      AlreadyKept,  // IndexedDB's copy is as new as the record or newer
      Refused,      // the record cannot be used (see note)
    };
    Kind kind = Kind::None;
    std::uint64_t record = 0;  // the record's generation, when it could be read
    std::uint64_t kept = 0;    // the generation of the folder's copy
    std::string note;          // why a record was refused; a damaged generation file
  };
  // At the start, before the store is opened: `record` (empty when there is none) goes over the
  // store's files when it is newer than them.
  Recovery Recover(const std::string& record);

  // The store's files as they are now, as the record of the next generation, which the generation
  // file beside them then says too. Empty, with `problem`, when they cannot be read or the
  // generation cannot be written.
  std::string Record(std::string& problem);

  // The newest generation the folder holds.
  std::uint64_t Generation() const { return generation_; }

  // The record's text (ASCII: a header line, the generation, each file's name, size and checksum
  // followed by its bytes in base64, an end line) and back.
  struct File {
    std::string name;
    std::string bytes;
  };
  struct Contents {
    std::uint64_t generation = 0;
    std::vector<File> files;  // the store's file first
  };
  static std::string Encode(const Contents& contents);
  // Nullopt, with `problem`, for a record that is not a whole record of the store named
  // `storeName` (its file and at most its journal).
  static std::optional<Contents> Decode(const std::string& text, const std::string& storeName, std::string& problem);

private:
  // The generation in the generation file: 0 when there is none; 0 with `note` when it is damaged.
  std::uint64_t ReadGeneration(std::string& note) const;
  bool WriteGeneration(std::uint64_t generation, std::string& problem) const;

  std::filesystem::path store_, journal_, generationFile_;
  std::uint64_t generation_ = 0;
};

}  // namespace Platform::Web

// Moves on the real classic play screen, inside the running app: a placement that clears six
// lines, from the release to the end of its score count-up; the fit test of three tray pieces over
// a nearly full board; and the heap allocations per frame of a clear once the pools are warm.
// See docs/performance.md for the recorded figures.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/app/App.h"
#include "app/driver/Driver.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/Block.h"
#include "game/board/BlockData.h"
#include "game/board/BlockManager.h"
#include "game/board/BlockTrayManager.h"
#include "game/gameplay/BlockMove.h"
#include "game/gameplay/GameMode.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Recover.h"
#include "game/presentation/GameBlockColors.h"
#include "game/savegame/GameDataManager.h"
#include "game/screens/ScreenLoader.h"
#include "platform/headless/HeadlessClock.h"

// --- heap allocation counting ---
// Every allocation through the global operator new and through pugixml (the game document),
// counted only while `counting` is on.
namespace {
std::atomic<bool> counting{false};
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> allocatedBytes{0};

void CountAllocation(std::size_t size) {
  if (!counting.load(std::memory_order_relaxed)) return;
  allocations.fetch_add(1, std::memory_order_relaxed);
  allocatedBytes.fetch_add(size, std::memory_order_relaxed);
}

void* XmlAllocate(std::size_t size) {
  CountAllocation(size);
  return std::malloc(size);
}
void XmlDeallocate(void* p) { std::free(p); }
}  // namespace

// Only the plain forms are replaced: the array and nothrow forms call these by their default
// behaviour, so they are counted too. The over-aligned forms keep the library's own pair.
// Kept out of line: inlined into this file, free() on what operator new returned reads to the
// compiler as a mismatched pair.
[[gnu::noinline]] void* operator new(std::size_t size) {
  CountAllocation(size);
  for (;;) {
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    const std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t /*size*/) noexcept { std::free(p); }

namespace {

using namespace Zorvik::Plenthor;

constexpr double kFrame = Platform::Headless::HeadlessClock::kFrame;
constexpr int kSettleFrames = 120;   // bursts, clearing blocks and the tray's slide end well within
constexpr int kMaxMoveFrames = 600;  // a placement that runs longer than this has gone wrong

struct Counts {
  std::uint64_t allocations = 0, bytes = 0;
};

Counts CountsNow() { return {allocations.load(), allocatedBytes.load()}; }

Counts operator-(Counts a, Counts b) { return {a.allocations - b.allocations, a.bytes - b.bytes}; }

// The classic play screen in the app as the front ends run it (in-memory store, quiet device),
// with what a move needs: painting the board as placements leave it, putting a piece in a slot
// and driving the pointer through the event system.
class PlayRig {
public:
  PlayRig() {
    Engine::Log::SetEcho(false);
    // Both sides stay malloc and free, so a document made before the switch is freed alike.
    pugi::set_memory_management_functions(XmlAllocate, XmlDeallocate);
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsBackend>());
    Engine::Input::Reset();
    app_ = std::make_unique<Tessera::App>(Tessera::AppOptions{{}, 424242u, {}});
    app_->Start();
    app_->Step(kFrame);
    OpenPlayScreen(GameMode::classic);
    Frames(40);  // the tray's slide-in settles
    if (Engine::Object* screen = FindPlayScreen()) {
      play_ = screen->GetComponent<GamePlay>();
      pools_ = screen->GetComponent<Recover>();
      board_ = screen->GetComponentInChildren<BlockManager>();
      tray_ = screen->GetComponentInChildren<BlockTrayManager>();
    }
    camera_ = Engine::Camera::Main();
  }
  ~PlayRig() {
    app_->Kill();
    app_.reset();
    Engine::Input::Reset();
    Engine::Prefs::Close();
  }
  PlayRig(const PlayRig&) = delete;
  PlayRig& operator=(const PlayRig&) = delete;

  bool Ok() const {
    const GameBlockColors* colors = GameBlockColors::instance.Get();
    return play_ && pools_ && board_ && tray_ && camera_ && play_->txtScore && colors &&
           colors->DarkThemeBlockColorData.size() >= 2 && board_->BlockList.size() == 100;
  }

  GamePlay& Play() const { return *play_.Get(); }
  BlockManager& Board() const { return *board_.Get(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->Step(kFrame);
  }

  // Every cell as a placed piece (palette look 0) or a clear leaves it, game document included.
  template <typename Filled>
  void PaintBoard(Filled filled) {
    const GamePlay& play = Play();
    const colorData& look = GameBlockColors::instance->DarkThemeBlockColorData[0];
    GameDataManager* data = GameDataManager::instance.Get();
    for (BlockData& d : Board().BlockList) {
      Engine::Image* image = d.block.Get();
      if (!image) continue;
      d.isFilled = filled(d.rowId, d.columnId);
      image->SetSprite(d.isFilled ? look.Sprite : play.blockImage);
      image->SetColor(d.isFilled ? look.SpriteColor : play.blockColor);
      if (data) data->createBlockElement(d.rowId, d.columnId, image->GetColor(), image->GetSprite());
    }
  }

  int FilledCount() const {
    int n = 0;
    for (const BlockData& d : Board().BlockList) n += d.isFilled ? 1 : 0;
    return n;
  }

  // Puts a copy of the named template in slot s (1..3), resting as the tray rests its pieces, in
  // palette look 1. The piece it replaces goes to the pool, and a pooled copy is used when there
  // is one, as the tray does, so that the pools stay the same size over the iterations.
  Block* PutPiece(int s, const std::string& name) {
    BlockTrayManager& tray = *tray_.Get();
    Engine::Object* slot = tray.Slot(s);
    Engine::Object* templ = tray.FindTemplate(name);
    if (!slot || !templ) return nullptr;
    while (Engine::Object* old = tray.PieceIn(s)) pools_->SetPieceInPool(old);
    Engine::Object* piece = Recover::Take(pools_->BlocksPool.Get(), name);
    if (!piece) piece = Engine::Object::Instantiate(templ, slot);
    piece->SetParent(slot, true);
    BlockTrayManager::RestInSlot(piece);
    piece->SetName(name);
    piece->SetActive(true);
    const Engine::Handle<Engine::Object> kept(piece);
    Frames(1);  // started: the piece has painted itself once
    Block* block = kept ? kept->GetComponent<Block>() : nullptr;
    if (!block) return nullptr;
    block->DarkColorData = GameBlockColors::instance->DarkThemeBlockColorData[1];
    block->ThemeManager_OnThemeChangedEvent(true);
    return block;
  }

  // Presses on slot s; false when the press picked nothing up.
  bool Press(int s) {
    const Engine::Object* slot = tray_->Slot(s);
    if (!slot) return false;
    Queue(Engine::PointerAction::Down, ScreenOf(slot->WorldPosition()));
    Frames(1);
    return Play().SelectedObject() != nullptr;
  }

  // Where the pointer must be for the held piece's probe point to lie on cell (r, c).
  bool PointerOver(int r, int c, Engine::Vec2& out) const {
    const Engine::Object* piece = Play().SelectedObject();
    const Block* block = piece ? piece->GetComponent<Block>() : nullptr;
    const Engine::Object* anchor = block ? block->ObjectDetails.ColliderObject.Get() : nullptr;
    const BlockData* cell = board_->FindBlock(r, c);
    if (!anchor || !cell || !cell->block) return false;
    const Engine::Vec3 probe = anchor->WorldPosition(), pieceAt = piece->WorldPosition();
    const Engine::Vec3 target = cell->block->GetObject()->WorldPosition();
    // The held piece rides above the pointer by the lift.
    const Engine::Vec2 lift = BlockMove::HeldLift(*piece);
    const Engine::Vec2 under = ScreenOf({target.x - (probe.x - pieceAt.x) - lift.x, target.y - (probe.y - pieceAt.y) - lift.y, 0});
    out = under;
    return true;
  }

  // One frame that moves the pointer to `to`.
  void MoveTo(Engine::Vec2 to) {
    Queue(Engine::PointerAction::Move, to);
    Frames(1);
  }

  // Presses on slot s and drags in four frames so that the piece's probe point ends on cell
  // (r, c); false when the press picked nothing up.
  bool PressAndDrag(int s, int r, int c) {
    if (!Press(s)) return false;
    return DragOver(r, c);
  }

  // Four frames of moves that bring the held piece's probe point onto cell (r, c).
  bool DragOver(int r, int c) {
    Engine::Vec2 end;
    if (!PointerOver(r, c, end)) return false;
    const Engine::Vec2 from = pointer_;
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i) MoveTo(from + (end - from) * (static_cast<float>(i) / static_cast<float>(kSteps)));
    return true;
  }

  // Sends the pieces of slots `from` to 3 to the pool, so that the next placement empties the tray.
  void EmptySlotsFrom(int from) {
    for (int s = from; s <= 3; ++s)
      while (Engine::Object* old = tray_->PieceIn(s)) pools_->SetPieceInPool(old);
  }

  BlockTrayManager& Tray() const { return *tray_.Get(); }
  Tessera::App& GetApp() const { return *app_; }

  // Releases where the pointer is and runs the frame that delivers it.
  void Release() {
    Queue(Engine::PointerAction::Up, pointer_);
    Frames(1);
  }

  // The placement, its clear and every count-up have ended: the label shows the final score at
  // its resting size (each count-up enlarges it while it runs).
  bool Settled() const {
    const GamePlay& play = Play();
    const Engine::Text* label = play.txtScore.Get();
    return !play.IsPlacementRunning() && label && label->GetText() == std::to_string(play.Score) &&
           label->GetObject()->LocalScale() == Engine::Vec3::One();
  }

  // The six-line setup: rows 0-2 and columns 0-2 full but for their shared 3 x 3 corner, and a
  // 3 x 3 square in slot 1, picked up and held over the corner. The score starts from zero so
  // that every iteration counts up the same way.
  bool PrepareSixLines() { return PaintSixLines() && PressAndDrag(1, 0, 0); }

  // The six-line board and the square in slot 1, nothing held yet.
  bool PaintSixLines() {
    Frames(kSettleFrames);
    PaintBoard([](int r, int c) { return (r < 3) != (c < 3); });
    if (!PutPiece(1, "Square3")) return false;
    Play().Score = 0;
    Play().txtScore->SetText(std::to_string(Play().Score));
    return true;
  }

  // What the six lines leave: an empty board and 90 + 2,100 points.
  bool ClearedSixLines() const { return FilledCount() == 0 && Play().Score == 90 + 2100; }

  // One whole placement without timing or counting, so that the pools hold what a clear takes.
  bool Warm() {
    if (!PrepareSixLines()) return false;
    Release();
    for (int f = 1; !Settled(); ++f) {
      if (f > kMaxMoveFrames) return false;
      Frames(1);
    }
    return ClearedSixLines();
  }

private:
  Engine::Vec2 ScreenOf(Engine::Vec3 world) const { return camera_->WorldToScreenPoint(world).XY(); }
  void Queue(Engine::PointerAction action, Engine::Vec2 at) {
    Engine::Input::QueuePointer({action, at, 0});
    pointer_ = at;
  }

  std::unique_ptr<Tessera::App> app_;
  Engine::Handle<GamePlay> play_;
  Engine::Handle<Recover> pools_;
  Engine::Handle<BlockManager> board_;
  Engine::Handle<BlockTrayManager> tray_;
  Engine::Handle<Engine::Camera> camera_;
  Engine::Vec2 pointer_;
};

// From the release of a piece that completes three rows and three columns to the end of the
// score count-up, every frame of it. The board, the piece, the press and the drag are set up
// with the timing paused.
void BM_MoveSixLines(benchmark::State& state) {
  PlayRig rig;
  if (!rig.Ok() || !rig.Warm()) {
    state.SkipWithError("the play screen could not be set up for a six-line placement");
    return;
  }
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!rig.PrepareSixLines()) {
      state.SkipWithError("the piece could not be picked up and dragged over the corner");
      break;
    }
    state.ResumeTiming();
    rig.Release();
    int f = 1;
    for (; !rig.Settled() && f <= kMaxMoveFrames; ++f) rig.Frames(1);
    state.PauseTiming();
    if (f > kMaxMoveFrames || !rig.ClearedSixLines()) {
      state.SkipWithError("the placement did not clear six lines and count up");
      break;
    }
    frames += f;
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoveSixLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// The board without the ten empty cells: a 2 x 2 hole, a run of three in a row and three single
// cells. Of the pieces below, the 2 x 2 square fits the hole, the bar of three fits the run and
// the large corner fits nowhere.
bool NearlyFull(int r, int c) {
  static constexpr int kEmpty[][2] = {{4, 4}, {4, 5}, {5, 4}, {5, 5}, {8, 1}, {8, 2}, {8, 3}, {0, 9}, {2, 0}, {9, 7}};
  for (const auto& e : kEmpty)
    if (e[0] == r && e[1] == c) return false;
  return true;
}

// The fit test of the whole tray: each of three pieces with its anchor on each of the 100 cells
// of a board with 90 filled, through the two-argument form that leaves the dragged piece alone.
void BM_FitSweep(benchmark::State& state) {
  PlayRig rig;
  const char* const names[] = {"Square2", "Line3H", "CornerL_TL"};
  std::vector<Engine::Handle<Block>> kept;
  if (rig.Ok()) {
    rig.PaintBoard(NearlyFull);
    for (int s = 1; s <= 3; ++s)
      if (Block* b = rig.PutPiece(s, names[s - 1])) kept.emplace_back(b);
  }
  // No frame runs from here on, so the objects stay as they are.
  std::vector<const Block*> pieces;
  for (const auto& h : kept)
    if (const Block* b = h.Get()) pieces.push_back(b);
  if (pieces.size() != 3 || rig.FilledCount() != 90) {
    state.SkipWithError("the play screen could not be set up with 90 filled cells and three pieces");
    return;
  }
  std::vector<Engine::Object*> cells;
  for (const BlockData& d : rig.Board().BlockList)
    if (const Engine::Image* image = d.block.Get()) cells.push_back(image->GetObject());
  GamePlay& play = rig.Play();
  int fits = 0;
  for (auto _ : state) {
    int n = 0;
    for (const Block* piece : pieces)
      for (Engine::Object* cell : cells) n += play.CheckForEmptyBlocks(cell, *piece) ? 1 : 0;
    benchmark::DoNotOptimize(n);
    fits = n;
  }
  state.counters["tests"] = static_cast<double>(pieces.size() * cells.size());
  state.counters["fits"] = fits;
}
BENCHMARK(BM_FitSweep)->Unit(benchmark::kMicrosecond);

// Heap allocations in the frames of a six-line placement (the release frame, the 60 cleared
// cells and the count-ups), after one whole placement has filled the pools.
void BM_AllocPerClearFrame(benchmark::State& state) {
  PlayRig rig;
  if (!rig.Ok() || !rig.Warm()) {
    state.SkipWithError("the play screen could not be set up for a six-line placement");
    return;
  }
  std::int64_t frames = 0, laterFrames = 0;
  Counts total, release;
  for (auto _ : state) {
    state.PauseTiming();
    if (!rig.PrepareSixLines()) {
      state.SkipWithError("the piece could not be picked up and dragged over the corner");
      break;
    }
    state.ResumeTiming();
    const Counts start = CountsNow();
    counting = true;
    rig.Release();
    const Counts afterRelease = CountsNow();
    int f = 1;
    for (; !rig.Settled() && f <= kMaxMoveFrames; ++f) rig.Frames(1);
    counting = false;
    const Counts end = CountsNow();
    state.PauseTiming();
    if (f > kMaxMoveFrames || !rig.ClearedSixLines()) {
      state.SkipWithError("the placement did not clear six lines and count up");
      break;
    }
    frames += f;
    laterFrames += f - 1;
    const Counts all = end - start, first = afterRelease - start;
    total.allocations += all.allocations;
    total.bytes += all.bytes;
    release.allocations += first.allocations;
    release.bytes += first.bytes;
    state.ResumeTiming();
  }
  if (frames == 0 || laterFrames == 0) return;
  const auto perFrame = [](std::uint64_t n, std::int64_t f) { return static_cast<double>(n) / static_cast<double>(f); };
  const auto iterations = static_cast<std::int64_t>(state.iterations());
  state.counters["allocs_per_frame"] = perFrame(total.allocations, frames);
  state.counters["bytes_per_frame"] = perFrame(total.bytes, frames);
  state.counters["release_allocs"] = perFrame(release.allocations, iterations);
  state.counters["later_allocs_per_frame"] = perFrame(total.allocations - release.allocations, laterFrames);
  state.counters["frames"] = perFrame(static_cast<std::uint64_t>(frames), iterations);
}
BENCHMARK(BM_AllocPerClearFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// --- heap allocations per kind of frame ---

// What one kind of frame allocated, over the frames of that kind.
struct KindTally {
  std::uint64_t allocations = 0, bytes = 0;
  std::int64_t frames = 0;
  void Add(Counts c) {
    allocations += c.allocations;
    bytes += c.bytes;
    ++frames;
  }
  double PerFrame() const { return frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0; }
};

// Runs one frame with the counter on and returns what it allocated.
template <class Step>
Counts CountedFrame(Step step) {
  const Counts start = CountsNow();
  counting = true;
  step();
  counting = false;
  return CountsNow() - start;
}

void ReportKinds(benchmark::State& state, const std::vector<std::pair<const char*, KindTally>>& kinds) {
  std::uint64_t total = 0;
  for (const auto& [name, tally] : kinds) {
    state.counters[std::string(name) + "_allocs_per_frame"] = tally.PerFrame();
    state.counters[std::string(name) + "_frames"] = static_cast<double>(tally.frames);
    total += tally.allocations;
  }
  state.counters["allocs_total"] = static_cast<double>(total);
}

// A whole round of steady play, every frame counted and sorted by what ran in it: the press of
// the square in slot 1, a drag of 32 frames across the empty part of the board (each move over a
// new cell, so each shows a new hint) and onto the corner of the six-line board, the release, the
// clear with its 51 bursts, the frame that deals a new hand (the square was the tray's last
// piece), the count-up frames after the clear, and 60 idle frames on the play screen. 150 rounds
// (450 pieces dealt) run first, uncounted, so that the pools hold what steady play leaves in them:
// every piece a new hand deals then comes from the piece pool, its names fitting the storage
// they had. With a single warm round the refill frame still made copies of shapes not yet seen.
constexpr int kWarmRounds = 150;

void BM_AllocPerFrameKind(benchmark::State& state) {
  PlayRig rig;
  if (!rig.Ok() || !rig.Warm()) {
    state.SkipWithError("the play screen could not be set up for a six-line placement");
    return;
  }
  KindTally press, drag, release, clear, refill, countUp, idle;
  auto frame = [&rig] { rig.Frames(1); };
  bool warm = false;
  for (auto _ : state) {
    for (int round = warm ? kWarmRounds : 0; round <= kWarmRounds; ++round, warm = true) {
      const bool counted = round == kWarmRounds;
      if (!rig.PaintSixLines()) {
        state.SkipWithError("the six-line board could not be painted");
        return;
      }
      rig.EmptySlotsFrom(2);
      const Counts pressed = CountedFrame([&] { rig.Press(1); });
      if (!rig.Play().SelectedObject()) {
        state.SkipWithError("the press picked nothing up");
        return;
      }
      if (counted) press.Add(pressed);
      for (int i = 0; i < 28; ++i) {
        Engine::Vec2 to;
        if (!rig.PointerOver(3 + i % 7, 3 + (i * 3) % 7, to)) break;
        const Counts c = CountedFrame([&] { rig.MoveTo(to); });
        if (counted) drag.Add(c);
      }
      Engine::Vec2 over;
      if (!rig.PointerOver(0, 0, over)) return;
      const Engine::Vec2 from = Engine::Input::LastPointerPosition();
      for (int i = 1; i <= 4; ++i) {
        const Counts c = CountedFrame([&] { rig.MoveTo(from + (over - from) * (static_cast<float>(i) / 4.0f)); });
        if (counted) drag.Add(c);
      }
      const Counts released = CountedFrame([&] { rig.Release(); });
      if (counted) release.Add(released);
      int f = 0;
      for (; !rig.Settled() && f < kMaxMoveFrames; ++f) {
        const bool clearing = rig.Play().IsClearRunning();
        const bool handEmpty = rig.Tray().PieceIn(1) == nullptr;
        const Counts c = CountedFrame(frame);
        if (!counted) continue;
        const bool dealt = handEmpty && rig.Tray().PieceIn(1) != nullptr;
        const Engine::Text* label = rig.Play().txtScore.Get();
        const bool countingUp = label && (label->GetText() != std::to_string(rig.Play().Score) ||
                                        label->GetObject()->LocalScale() != Engine::Vec3::One());
        if (dealt) refill.Add(c);
        else if (clearing) clear.Add(c);
        if (countingUp && !clearing && !dealt) countUp.Add(c);
      }
      if (f >= kMaxMoveFrames || !rig.ClearedSixLines()) {
        state.SkipWithError("the placement did not clear six lines and count up");
        return;
      }
      for (int i = 0; i < 60; ++i) {
        const Counts c = CountedFrame(frame);
        if (counted) idle.Add(c);
      }
    }
  }
  ReportKinds(state, {{"press", press}, {"drag", drag}, {"release", release}, {"clear", clear}, {"refill", refill},
                      {"countup", countUp}, {"idle_play", idle}});
}
BENCHMARK(BM_AllocPerFrameKind)->Unit(benchmark::kMillisecond)->Iterations(5);

// A frame of a drag on the play screen: the pointer moves the held square over a new cell of the
// board, and the hint follows. Everything of the frame: the input step, the event system's
// raycast, the piece's move, the probe for the cell under it and the hint.
void BM_DragFrame(benchmark::State& state) {
  PlayRig rig;
  if (!rig.Ok() || !rig.PaintSixLines() || !rig.Press(1)) {
    state.SkipWithError("the square could not be picked up");
    return;
  }
  std::vector<Engine::Vec2> path;
  for (int i = 0; i < 49; ++i) {
    Engine::Vec2 to;
    if (!rig.PointerOver(3 + i % 7, 3 + (i * 3) % 7, to)) break;
    path.push_back(to);
  }
  if (path.size() != 49) {
    state.SkipWithError("the board's cells could not be found under the pointer");
    return;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    rig.MoveTo(path[i]);
    i = (i + 1) % path.size();
  }
  state.counters["hints_shown"] = static_cast<double>(rig.Play().HintCells().size());
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMicrosecond);

// Idle frames on each kind of screen, the app as the driver runs it: after 2 s for the screen to
// settle, 60 frames in which nothing is touched. The screens are reached through the driver's
// commands (their own allocations are not counted).
void BM_AllocIdleScreens(benchmark::State& state) {
  Engine::Log::SetEcho(false);
  struct Screen {
    const char* name;
    std::vector<std::string> commands;
  };
  const std::vector<Screen> screens = {
      {"main", {"start"}},
      {"quit_dialog", {"key back"}},
      {"play_classic", {"key back", "play classic"}},
      {"play_hexa", {"play hexa"}},
      {"game_over", {"play classic", "end-game"}},
  };
  std::vector<KindTally> tallies(screens.size());
  for (auto _ : state) {
    Tessera::Driver driver{Tessera::Driver::Options{}};
    for (std::size_t i = 0; i < screens.size(); ++i) {
      for (const std::string& command : screens[i].commands) {
        if (command == "end-game") {
          if (GamePlay* play = GamePlay::instance.Get()) play->EndGame("bench");
          continue;
        }
        if (!driver.Run(command).value("ok", false)) {
          state.SkipWithError(("driver command failed: " + command).c_str());
          return;
        }
      }
      driver.Run("wait 4");
      Tessera::App* app = driver.GetApp();
      for (int f = 0; f < 60; ++f) tallies[i].Add(CountedFrame([app] { app->Step(kFrame); }));
    }
  }
  std::vector<std::pair<const char*, KindTally>> kinds;
  for (std::size_t i = 0; i < screens.size(); ++i) kinds.emplace_back(screens[i].name, tallies[i]);
  ReportKinds(state, kinds);
}
BENCHMARK(BM_AllocIdleScreens)->Unit(benchmark::kMillisecond)->Iterations(2);

// What the window does every frame of a still picture to know that it need not draw: the draw
// list of the classic play screen at rest built from the scene, and its signature. Split in two.
void BM_DrawListOfAStillFrame(benchmark::State& state) {
  PlayRig rig;
  Engine::Scene* scene = rig.Ok() ? rig.GetApp().GetScene() : nullptr;
  if (!scene) {
    state.SkipWithError("the play screen could not be set up");
    return;
  }
  rig.Frames(kSettleFrames);
  Engine::DrawList list;
  const bool signatureOnly = state.range(0) == 1;
  list.Build(*scene);
  for (auto _ : state) {
    if (!signatureOnly) list.Build(*scene);
    benchmark::DoNotOptimize(list.Signature());
  }
  state.counters["items"] = static_cast<double>(list.Items().size());
  state.SetLabel(signatureOnly ? "signature" : "build + signature");
}
BENCHMARK(BM_DrawListOfAStillFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

// Laying out one label's text with the game's fonts, as the renderer does the first time it draws
// a text (later frames find it laid out): a short button word and a wrapped sentence, in scripts
// that shape and break differently; and the one read of the Thai dictionary. See
// docs/performance.md for the recorded figures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/gles/FontSet.h"
#include "platform/gles/Renderer.h"
#include "platform/gles/TextLayout.h"
#include "platform/gles/ThaiWords.h"

namespace {

using Platform::Gles::FontSet;
using Platform::Gles::TextLayout;

const FontSet& Fonts() {
  static FontSet* fonts = [] {
    auto* set = new FontSet;
    std::string error;
    if (!set->Load(Platform::Gles::Renderer::DefaultFontDir(), &error)) Engine::Log::Error(error);
    return set;
  }();
  return *fonts;
}

struct Sample {
  const char* language;
  const char* word;
  const char* sentence;
};

const Sample kSamples[] = {
    {"English", "Settings", "Welcome. Fill a row or a column with blocks to clear it and score points."},
    {"Arabic", "الإعدادات", "أهلًا بك. املأ صفًا أو عمودًا بالمكعبات لتمسحه وتكسب النقاط."},
    {"Hindi", "सेटिंग्स", "स्वागत है। किसी पंक्ति या कॉलम को ब्लॉकों से भरें, वह साफ़ होगा और अंक मिलेंगे।"},
    {"Japanese", "設定", "ようこそ。横か縦の列をブロックで埋めると消えて得点になります。"},
    {"Thai", "การตั้งค่า", "ยินดีต้อนรับ เติมบล็อกให้เต็มแถว หรือเต็มคอลัมน์ เพื่อล้างและรับคะแนน"},
};

void BM_LayOutWord(benchmark::State& state) {
  const Sample& s = kSamples[state.range(0)];
  state.SetLabel(s.language);
  for (auto _ : state) benchmark::DoNotOptimize(TextLayout::Lay(Fonts(), false, s.language, s.word, 52, 640));
}
BENCHMARK(BM_LayOutWord)->DenseRange(0, 4);

void BM_LayOutWrappedSentence(benchmark::State& state) {
  const Sample& s = kSamples[state.range(0)];
  state.SetLabel(s.language);
  for (auto _ : state) benchmark::DoNotOptimize(TextLayout::Lay(Fonts(), false, s.language, s.sentence, 56, 900));
}
BENCHMARK(BM_LayOutWrappedSentence)->DenseRange(0, 4);

// The first Thai text that wraps reads libthai's dictionary (once a run).
void BM_ReadThaiDictionary(benchmark::State& state) {
  const std::vector<std::uint32_t> text = TextLayout::DecodeUtf8("เติมบล็อกให้เต็มแถว");
  std::vector<bool> starts(text.size());
  for (auto _ : state) {
    Platform::Gles::ThaiWords::UseDictionary("");
    Platform::Gles::ThaiWords::MarkWordStarts(text, starts);
    benchmark::DoNotOptimize(starts);
  }
  Platform::Gles::ThaiWords::Reset();
}
BENCHMARK(BM_ReadThaiDictionary)->Unit(benchmark::kMillisecond);

}  // namespace

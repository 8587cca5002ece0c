// Laying out one label's text with the game's fonts, as the renderer does the first time it draws
// a text (later frames find it laid out): a short button word and a wrapped sentence, in scripts
// that shape differently. See docs/performance.md for the recorded figures.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "platform/gles/FontSet.h"
#include "platform/gles/Renderer.h"
#include "platform/gles/TextLayout.h"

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
};

void BM_LayOutWord(benchmark::State& state) {
  const Sample& s = kSamples[state.range(0)];
  state.SetLabel(s.language);
  for (auto _ : state) benchmark::DoNotOptimize(TextLayout::Lay(Fonts(), false, s.language, s.word, 52, 640));
}
BENCHMARK(BM_LayOutWord)->DenseRange(0, 3);

void BM_LayOutWrappedSentence(benchmark::State& state) {
  const Sample& s = kSamples[state.range(0)];
  state.SetLabel(s.language);
  for (auto _ : state) benchmark::DoNotOptimize(TextLayout::Lay(Fonts(), false, s.language, s.sentence, 56, 900));
}
BENCHMARK(BM_LayOutWrappedSentence)->DenseRange(0, 3);

}  // namespace

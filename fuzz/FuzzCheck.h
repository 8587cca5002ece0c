#pragma once
// What every fuzz target shares: quiet logs, and a check that stops the run with a message when
// one of the game's promises is broken (the fuzzer keeps the input that did it).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace Tessera::Fuzz {

inline void Quiet() {
  Engine::Log::SetEcho(false);
  Engine::Log::Clear();
}

inline void Check(bool held, const std::string& promise) {
  if (held) return;
  std::fprintf(stderr, "broken: %s\n", promise.c_str());
  std::abort();
}

inline std::string Text(const unsigned char* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace Tessera::Fuzz

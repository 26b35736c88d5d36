#pragma once
// Finding the next byte of a text that needs a look of its own. Nearly every
// byte a door writes is plain (letters, box drawing, the bytes of escape
// sequences), and the few that are not are a handful of fixed values; so
// sixteen bytes are compared with all of them at once, and the answer has
// no branch per byte for the processor to guess wrong.
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace doorkit::internal {

// The first index from `from` on (below n) whose byte is one of Stops, or n.
template <uint8_t... Stops>
size_t FindAnyOf(const uint8_t* d, size_t from, size_t n) {
  size_t at = from;
#if defined(__SSE2__)
  while (at + 16 <= n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + at));
    const __m128i hits = (_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(Stops))) | ...);
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(hits));
    if (found != 0) return at + static_cast<size_t>(__builtin_ctz(found));
    at += 16;
  }
#endif
  while (at < n && ((d[at] != Stops) && ...)) ++at;
  return at;
}

}  // namespace doorkit::internal

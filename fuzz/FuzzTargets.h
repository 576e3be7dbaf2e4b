#pragma once

#include <cstddef>
#include <cstdint>

// The fuzz targets. Each takes any byte string, drives one entry surface of
// the module with it and aborts (FUZZ_CHECK) when an invariant breaks; the
// result is always 0, as libFuzzer expects.

// The polygon-clipping layer: the four Boolean operations and the tristrip.
namespace fuzz_gpc {
int fuzzOne(const std::uint8_t* data, std::size_t size);
}

// The byte-form readers: point arrays, the line family, knot vectors and
// NURBS curves, through the length-checked entries.
namespace fuzz_bytes {
int fuzzOne(const std::uint8_t* data, std::size_t size);
}

// The kvclip scene loader, then the scene played through the clip renderer.
namespace fuzz_scene {
int fuzzOne(const std::uint8_t* data, std::size_t size);
}

// The clip renderer driven by a decoded sequence of calls.
namespace fuzz_renderer {
int fuzzOne(const std::uint8_t* data, std::size_t size);
}

// Name and entry of every target, for the replay test; the name is also the
// directory of its seed and regression corpora (fuzz/corpus/<name>,
// fuzz/regressions/<name>) and the libFuzzer program fuzz_<name>.
struct FuzzTargetEntry {
    const char* name;
    int (*fuzzOne)(const std::uint8_t*, std::size_t);
};

inline constexpr FuzzTargetEntry kFuzzTargets[] = {
    {"gpc", fuzz_gpc::fuzzOne},
    {"bytes", fuzz_bytes::fuzzOne},
    {"scene", fuzz_scene::fuzzOne},
    {"renderer", fuzz_renderer::fuzzOne},
};

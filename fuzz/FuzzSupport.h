#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/GrTypes.h"

// What every fuzz target shares: a reader that turns the fuzzer's bytes into
// small values, and the check that stops the run when an invariant breaks.
//
// A target is a plain function int fuzzOne(const std::uint8_t*, std::size_t)
// in its own namespace, so that libFuzzer (through LibFuzzerEntry.cpp) and
// the ordinary replay test call the same code.

// Reads the input front to back. Past the end every read gives zero, so any
// byte string decodes to some complete sequence of calls. Callers take one
// value per statement (never two reads in one call's arguments), for the
// same reason as u16.
class FuzzBytes {
  public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : at_(data), end_(data + size) {}

    bool empty() const { return at_ >= end_; }
    std::size_t left() const { return static_cast<std::size_t>(end_ - at_); }

    std::uint8_t u8() { return empty() ? 0 : *at_++; }
    bool flag() { return (u8() & 1) != 0; }
    // Multi-byte values read their bytes in sequenced statements: the order
    // of operands and arguments is unspecified in C++, and a crash found
    // with one compiler must decode the same with the other.
    std::uint16_t u16() {
        const unsigned lo = u8();
        const unsigned hi = u8();
        return static_cast<std::uint16_t>(lo | (hi << 8));
    }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(u8()) << (8 * i);
        return v;
    }
    std::int32_t i32() {
        const std::uint32_t u = u32();
        std::int32_t v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }
    // Any bit pattern, NaNs and infinities included.
    double f64() {
        std::uint64_t u = 0;
        for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(u8()) << (8 * i);
        double v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }
    // A value in [0, bound), bound >= 1.
    unsigned below(unsigned bound) { return bound <= 256 ? u8() % bound : u16() % bound; }

  private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

// The input being run, when the caller names it (the replay test does), so
// that a failure says which file it came from.
inline const char*& fuzzCurrentInput() {
    static const char* name = nullptr;
    return name;
}

// Set by a person chasing a finding: the targets then print what they do.
inline bool& fuzzTrace() {
    static bool on = false;
    return on;
}

inline void fuzzTracePoints(const char* what, const tagPOINT* pts, long count) {
    if (!fuzzTrace()) return;
    std::fprintf(stderr, "%s %ld:", what, count);
    for (long i = 0; pts != nullptr && i < count && i < 64; ++i)
        std::fprintf(stderr, " (%d,%d)", pts[i].x, pts[i].y);
    std::fprintf(stderr, "\n");
}

[[noreturn]] inline void fuzzFail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz invariant broken: %s (%s:%d)%s%s\n", what, file, line,
                 fuzzCurrentInput() ? " on input " : "",
                 fuzzCurrentInput() ? fuzzCurrentInput() : "");
    std::abort();
}

// Aborts with the failed condition: libFuzzer keeps the input as a crash, the
// replay test fails on it.
#define FUZZ_CHECK(cond)                                  \
    do {                                                  \
        if (!(cond)) fuzzFail(#cond, __FILE__, __LINE__); \
    } while (0)

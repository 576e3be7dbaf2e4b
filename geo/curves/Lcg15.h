#pragma once

#include <cstdint>

// The classic 15-bit linear congruential generator (state * 214013 +
// 2531011, output bits 16..30). The adaptive linearization draws its sample
// positions from one of these, seeded 0 at every call, so its output is the
// same on every platform and run and no process-wide generator is touched.
class Lcg15 {
  public:
    static constexpr int kMax = 0x7FFF;  // largest value Next() returns

    explicit Lcg15(std::uint32_t seed = 0) : m_state(seed) {}

    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }

  private:
    std::uint32_t m_state;  // wraps modulo 2^32 by design
};

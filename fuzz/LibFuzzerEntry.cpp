// libFuzzer's entry point around one target; the build names the target's
// namespace in KV_FUZZ_TARGET.
#include "fuzz/FuzzTargets.h"

#ifndef KV_FUZZ_TARGET
#error "KV_FUZZ_TARGET must name the target's namespace"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return KV_FUZZ_TARGET::fuzzOne(data, size);
}

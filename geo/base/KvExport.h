#pragma once

// The module is built with hidden visibility; classes and functions that
// callers of libKvClipRender.so may use are marked KV_API.
#define KV_API __attribute__((visibility("default")))

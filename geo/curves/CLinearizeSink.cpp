/*
 * Holds the out-of-line defaulted destructor of the abstract point sink for curve linearization.
 */
#include "geo/curves/CLinearizeSink.h"

CLinearizeSink::~CLinearizeSink() = default;

/*
 * Holds only the out-of-line destructor of the array bookkeeping base.
 */
#include "geo/base/CGeoArray.h"

CGeoArray::~CGeoArray() = default;

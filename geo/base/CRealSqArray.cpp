/*
 * Defines only the out-of-line destructor of the abstract square matrix.
 */
#include "geo/base/CRealSqArray.h"

CRealSqArray::~CRealSqArray() = default;

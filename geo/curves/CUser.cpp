/*
 * Provides the out-of-line defaulted destructor of the empty CUser base.
 */
#include "geo/curves/CUser.h"

CUser::~CUser() = default;

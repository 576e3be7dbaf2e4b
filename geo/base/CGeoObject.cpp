/*
 * Defines the virtual destructor of the geometry root out of line; the class has no other code.
 */
#include "geo/base/CGeoObject.h"

CGeoObject::~CGeoObject() = default;

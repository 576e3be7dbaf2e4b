#pragma once

#include <cstddef>

#include "geo/base/C3Point.h"
#include "geo/base/KvExport.h"

// The plane an operation works in, as its normal direction. A missing
// normal (null pointer) means the xy plane seen from +z, (0, 0, 1).
// Promises: the three components are copied as given; no normalisation.
class KV_API CNormal {
  public:
    double x;  // first component
    double y;  // second component
    double z;  // third component

    CNormal() : x(0.0), y(0.0), z(1.0) {}
    CNormal(std::nullptr_t) : CNormal() {}
    // Null: (0, 0, 1).
    explicit CNormal(const C3Point* p) : CNormal() {
        if (p) {
            x = p->x;
            y = p->y;
            z = p->z;
        }
    }
    // Three consecutive doubles (for example a C3Vector's data); null: (0, 0, 1).
    explicit CNormal(const double* p) : CNormal() {
        if (p) {
            x = p[0];
            y = p[1];
            z = p[2];
        }
    }

    C3Point AsPoint() const { return C3Point(x, y, z); }
};

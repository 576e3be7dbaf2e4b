#pragma once

#include <vector>

#include "host/GrTypes.h"

// Cutting drawn geometry at the picture's frame, so that a coordinate near
// the end of the 32-bit range neither reaches the SVG renderer (some work in
// fixed point and wrap far out) nor spills over the legend.

// An axis-parallel box in device coordinates, x0 <= x1 and y0 <= y1.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool contains(const tagPOINT& p) const {
        return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
    }
    // True when every point lies in the box.
    bool containsAll(const std::vector<tagPOINT>& points) const {
        for (const tagPOINT& p : points)
            if (!contains(p)) return false;
        return true;
    }
};

using DPath = std::vector<tagDPoint>;

// The pieces of an open polyline inside the box, in order.
std::vector<DPath> clipLineToBox(const std::vector<tagPOINT>& points, const Box& box);

// A closed ring cut to the box (Sutherland-Hodgman): its inside, as far as
// the even-odd fill goes, is the ring's inside within the box. Empty when
// nothing of it is in the box.
DPath clipRingToBox(const std::vector<tagPOINT>& ring, const Box& box);

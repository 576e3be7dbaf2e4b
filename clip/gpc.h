#pragma once

// A polygon-clipping layer with the records and functions of the General
// Polygon Clipper interface (the variant with per-contour hole flags). The
// clip region engine is written against that interface; the work is done by
// two engines that are installed as ordinary packages:
//
// - Boolean operations: Clipper 6 (libpolyclipping). Both operands are read
//   by the even-odd rule over all their contours; input hole flags do not
//   decide what is inside. Coordinates are multiplied by 1024 and rounded to
//   Clipper's 64-bit integer grid, so every computed vertex lies on a grid of
//   1/1024 units: an intersection vertex stays within about 0.0007 units of
//   the exact crossing (at a scale of 1 it could slide up to 9 units along
//   nearly parallel edges). Inputs that are whole numbers (device
//   coordinates) are represented exactly, and so are the outputs on the way
//   back (the scale is a power of two). Where long, nearly horizontal (or
//   vertical) edges cross, Clipper's rounding of the crossing to its grid can
//   move it along them by tens of units within the device range and by
//   hundreds farther out; every result vertex is kept inside the box where a
//   true result lies (both operands' boxes for an intersection, the
//   subject's for a difference, either's otherwise). Accepted coordinates are finite with a
//   magnitude below 2^52; a contour holding any other vertex is ignored as if it were absent.
//   Result contours of fewer than 3 vertices or of zero area are dropped; a hole flag of 1 marks a
//   hole of the result. A result contour may touch itself or others at a vertex, and where a
//   crossing was rounded to the grid it may cross itself by less than a grid step; read by the
//   even-odd rule it still covers the result.
//
// - Triangulation: CGAL's constrained Delaunay triangulation with exact
//   predicates and, where contours cross, exact constructions (tried first
//   without any construction; contours that need one are triangulated again
//   with exact crossings, so the result is the same). Every contour is a constraint; a
//   face is inside when the number of constraint crossings on a walk from
//   outside is odd (the even-odd rule, also for contours that share edges).
//   Each triangle comes back as a strip of exactly three vertices,
//   counter-clockwise. Vertices where constraints cross are computed exactly
//   and rounded to the nearest doubles on output (so a nearly flat triangle
//   there may come out flat or slightly clockwise).
//
// Memory: every record handed out is allocated with malloc and released by
// gpc_free_polygon / gpc_free_tristrip. An allocation failure throws
// std::bad_alloc after releasing what was partly built; the layer never ends
// the process. Results are written into the output record, whose previous
// contents are not released (pass an empty record).

// A vertex in double precision.
struct gpc_vertex {
    double x;  // abscissa
    double y;  // ordinate
};

// A contour (or a strip): a closed ring of vertices, or in a tristrip a strip
// of triangles.
struct gpc_vertex_list {
    int num_vertices;    // number of entries in vertex
    gpc_vertex* vertex;  // malloc-allocated array of num_vertices vertices
};

// A polygon: a set of contours read together by the even-odd rule.
struct gpc_polygon {
    int num_contours;          // number of contours
    int* hole;                 // malloc-allocated hole flag per contour (1: hole)
    gpc_vertex_list* contour;  // malloc-allocated array of num_contours contours
};

// A set of triangle strips.
struct gpc_tristrip {
    int num_strips;          // number of strips
    gpc_vertex_list* strip;  // malloc-allocated array of num_strips strips
};

// The Boolean operation of gpc_polygon_clip.
enum gpc_op {
    GPC_DIFF,  // subject minus clip
    GPC_INT,   // intersection
    GPC_XOR,   // exclusive or
    GPC_UNION  // union
};

// result = subject <op> clip. Null operands count as empty polygons; a null
// result does nothing. An empty result has 0 contours and null arrays.
void gpc_polygon_clip(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result);

// Breaks the area of polygon (even-odd over all its contours) into
// triangles, each a strip of three vertices. Contours with fewer than 3
// vertices or a non-finite vertex are ignored. Empty or collinear input gives
// 0 strips and a null array.
void gpc_polygon_to_tristrip(gpc_polygon* polygon, gpc_tristrip* tristrip);

// Releases every array of the polygon and leaves it empty (0, null, null).
// Safe on an empty or partly built polygon whose unset pointers are null.
void gpc_free_polygon(gpc_polygon* polygon);

// Releases every array of the strip set and leaves it empty.
void gpc_free_tristrip(gpc_tristrip* tristrip);

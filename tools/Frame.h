#pragma once

#include <cstddef>
#include <optional>

#include "tools/BoxClip.h"
#include "tools/Scene.h"
#include "tools/SceneOutcome.h"

// The part of the device plane a picture shows and how it maps to pixels.
struct Frame {
    Box device;         // the shown part, in device coordinates
    double scale = 1;   // pixels per device unit, the same both ways
    double width = 0;   // drawing area, pixels
    double height = 0;  // drawing area, pixels

    // Pixels from the drawing area's top left corner; device y grows
    // downward, as in SVG.
    tagDPoint toPixel(const tagDPoint& p) const {
        return tagDPoint{(p.x - device.x0) * scale, (p.y - device.y0) * scale};
    }
};

// Pixel width of every picture; its drawing area is as high as the frame's
// shape asks, within these bounds.
constexpr double kPictureWidth = 800;
constexpr double kMinDrawingHeight = 240;
constexpr double kMaxDrawingHeight = 1000;

// The frame: the given view, or the box of the region's rings and of what
// reached the next renderer with a margin around it (the input's box when
// both are empty). Widened, if need be, to the drawing area's shape.
Frame frameFor(const Scene& scene, const SceneOutcome& outcome, const std::optional<Box>& view);

// What reaches beyond a frame and is cut at its edge.
struct BeyondFrame {
    std::size_t inputCalls = 0;   // point, polyline and polygon calls
    std::size_t regionRings = 0;  // rings of the initial region and of region calls
    std::size_t marks = 0;        // what reached the next renderer
};
BeyondFrame beyondFrame(const Scene& scene, const SceneOutcome& outcome, const Box& frame);

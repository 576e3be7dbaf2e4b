/*
 * Chooses the device rectangle a picture shows and its pixel scale, and counts what reaches past
 * it. frameFor takes the given view, or has fittedBox grow a BoxFitter over the region's rings,
 * the region calls' rings and the marks, then pads the box with a margin. The drawing height
 * follows the box's shape within fixed bounds. widenTo then grows the box to exactly the drawing
 * area's shape, so that one scale serves both axes. beyondFrame is separate and takes whatever box
 * the caller passes, normally the frame's device box.
 */
#include "tools/Frame.h"

#include <algorithm>
#include <limits>

namespace {

// Room around the fitted box, as a share of its larger side; the smallest
// side a fitted frame has (a region of one point still gets a picture).
constexpr double kMarginShare = 0.15;
constexpr double kMinFrameSide = 10;

// A box that grows around the points added to it.
class BoxFitter {
  public:
    void add(const tagPOINT& p) {
        box_.x0 = std::min(box_.x0, double(p.x));
        box_.y0 = std::min(box_.y0, double(p.y));
        box_.x1 = std::max(box_.x1, double(p.x));
        box_.y1 = std::max(box_.y1, double(p.y));
    }
    void add(const std::vector<tagPOINT>& points) {
        for (const tagPOINT& p : points) add(p);
    }
    // The box starts inverted, so x0 > x1 holds only until the first add.
    bool empty() const { return box_.x0 > box_.x1; }
    const Box& box() const { return box_; }

  private:
    // Lowest and highest starting values let the first point set all four sides through min and
    // max.
    Box box_{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
             std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
};

Box fittedBox(const Scene& scene, const SceneOutcome& outcome) {
    BoxFitter fit;
    for (const auto& ring : scene.region) fit.add(ring);
    for (const SceneCall& c : scene.calls)
        for (const auto& ring : c.rings) fit.add(ring);
    for (const Mark& m : outcome.marks) fit.add(m.points);
    // Input points count only when neither the region nor the output gave a point, so a scene with
    // output is framed around the region and what came out.
    if (fit.empty())
        for (const SceneCall& c : scene.calls) fit.add(c.points);
    if (fit.empty()) fit.add(tagPOINT{0, 0});
    const Box& b = fit.box();
    // Example: points (0,0) and (100,40) give w 100, h 40, margin 15, centre (50,20) and box
    // (-15,-15)-(115,55). A single point gets a 13 by 13 box around it.
    const double w = std::max(b.x1 - b.x0, kMinFrameSide), h = std::max(b.y1 - b.y0, kMinFrameSide);
    const double margin = kMarginShare * std::max(w, h);
    const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    return Box{cx - w / 2 - margin, cy - h / 2 - margin, cx + w / 2 + margin, cy + h / 2 + margin};
}

// Widens the box's shorter side, about its middle, to the given shape.
void widenTo(Box& b, double heightPerWidth) {
    const double w = b.x1 - b.x0, h = b.y1 - b.y0;
    // Example: ratio 0.5 on a 100 by 20 box: 20 < 50, so y grows by 15 on each side and the box
    // becomes 100 by 50.
    if (h < w * heightPerWidth) {
        const double grow = (w * heightPerWidth - h) / 2;
        b.y0 -= grow;
        b.y1 += grow;
    } else {
        const double grow = (h / heightPerWidth - w) / 2;
        b.x0 -= grow;
        b.x1 += grow;
    }
}

}  // namespace

Frame frameFor(const Scene& scene, const SceneOutcome& outcome, const std::optional<Box>& view) {
    Frame frame;
    frame.device = view ? *view : fittedBox(scene, outcome);
    const double w = frame.device.x1 - frame.device.x0, h = frame.device.y1 - frame.device.y0;
    frame.width = kPictureWidth;
    // Example: a 1000 by 100 device box asks for 80 pixels, which is clamped to 240. widenTo then
    // grows the box to 1000 by 300, so the scale is 0.8 in both directions.
    frame.height = std::clamp(kPictureWidth * h / w, kMinDrawingHeight, kMaxDrawingHeight);
    widenTo(frame.device, frame.height / frame.width);
    frame.scale = frame.width / (frame.device.x1 - frame.device.x0);
    return frame;
}

BeyondFrame beyondFrame(const Scene& scene, const SceneOutcome& outcome, const Box& frame) {
    BeyondFrame beyond;
    // Adding the bool counts each ring with at least one point outside. An empty ring counts as
    // inside.
    for (const auto& ring : scene.region) beyond.regionRings += !frame.containsAll(ring);
    for (const SceneCall& c : scene.calls) {
        for (const auto& ring : c.rings) beyond.regionRings += !frame.containsAll(ring);
        // A call with no points, such as one carrying only rings, adds nothing here.
        beyond.inputCalls += !frame.containsAll(c.points);
    }
    for (const Mark& m : outcome.marks) beyond.marks += !frame.containsAll(m.points);
    return beyond;
}

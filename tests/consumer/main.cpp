// A program outside the project that uses the installed package: the
// entry points, the host-side types and the exported geometry classes.
#include <geo/Geometry.h>
#include <host/KvGrBaseRenderer.h>
#include <render/KvClipRender.h>

#include <cstdio>

namespace {

// Counts the polygons that reach it.
class Counter : public KvGrBaseRenderer {
  public:
    int polygons = 0;
    bool polygonOut(const tagPOINT*, long, bool) override {
        ++polygons;
        return true;
    }
};

}  // namespace

int main() {
    Counter next;
    KvGrRenderer* clip = nullptr;
    CreateRender(&clip, &next);
    if (!clip) return 1;
    CGrPolygonRegion region{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
    clip->setClipRgn(&region);
    const tagPOINT square[] = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
    const bool drawn = clip->polygonOut(square, 4, true);
    ReleaseRender(clip);

    CPolyLine line;
    line.Add(C3Point(0, 0, 0));
    line.Add(C3Point(3, 4, 0));
    double length = 0;
    if (!drawn || next.polygons != 1 || line.Length(length) != 0 || length != 5.0) return 1;
    std::puts("consumer ok");
    return 0;
}

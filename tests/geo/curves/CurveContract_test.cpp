// One contract every curve class passes. Each row of ContractRows() is a
// curve instance; every test below runs on every row. A new curve class adds
// its rows there (and nowhere else): a factory, the slots it refuses by
// design, the slots whose defaults are still to be built, and its byte-form
// round trip when it has a reader of its own.
//
// The invariants: evaluation at the domain's ends gives the end points; a
// clone and the byte form give the same curve back; reversing twice restores
// the curve and reversing once swaps the ends; the length agrees with the
// linearisation's length; the extents contain dense samples; the nearest
// point of a sampled point is that point; a transformed curve's samples are
// the transformed samples; trimming keeps the geometry of the kept range; and
// exactly the listed slots answer GEO_NOT_SUPPORTED.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "geo/base/C3Point.h"
#include "geo/base/C3Vector.h"
#include "geo/base/CAffine.h"
#include "geo/base/CControlPoints.h"
#include "geo/base/CExtents.h"
#include "geo/base/CLinearFunction.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"
#include "geo/curves/CCompositeCurve.h"
#include "geo/curves/CCurve.h"
#include "geo/curves/CCurveVisitor.h"
#include "geo/curves/CGap.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CMappedCurve.h"
#include "geo/curves/CPolyLine.h"
#include "geo/curves/CRay.h"
#include "geo/curves/CSpeed.h"
#include "geo/curves/CTransformedCurve.h"
#include "geo/curves/CUnboundedLine.h"
#include "geo/freeform/CEllipArc.h"
#include "geo/freeform/CEllipse.h"
#include "geo/freeform/CKnots.h"
#include "geo/freeform/CNURBS.h"
#include "geo/freeform/COffsetCurve.h"
#include "support/CurveChains.h"
#include "support/TestCurves.h"

namespace {

using CurvePtr = std::unique_ptr<CCurve>;
using SlotSet = std::set<std::string>;

// Writes the curve's byte form and reads it back through its bounded reader.
using ByteRoundTrip = std::function<CurvePtr(const CCurve&)>;

struct ContractRow {
    std::string name;                // test-name suffix
    std::function<CurvePtr()> make;  // a fresh instance
    SlotSet refused;                 // GEO_NOT_SUPPORTED by design
    SlotSet notYet;                  // GEO_NOT_SUPPORTED until its default is built
    ByteRoundTrip bytes;             // null: no reader of its own
    bool nearestPoint = true;        // false: never reported as a nearest point
    bool trimDeletes = false;        // true: a successful Trim deletes the curve
};

// Every operation probed here answers GEO_NOT_SUPPORTED or not at all.
bool Unsupported(const ContractRow& row, const std::string& slot) {
    return row.refused.count(slot) != 0 || row.notYet.count(slot) != 0;
}

// ---- Byte forms. ----

// The line family writes user data, a 32-bit zero and the two points; its
// readers take the same without the zero.
template <class Line>
CurvePtr LineFormRoundTrip(const CCurve& curve) {
    std::vector<unsigned char> written(static_cast<std::size_t>(curve.SerializedSize()));
    unsigned char* w = written.data();
    if (curve.Serialize(w) != GEO_OK || w != written.data() + written.size()) return nullptr;
    std::vector<unsigned char> form(written.begin(), written.begin() + 4);
    form.insert(form.end(), written.begin() + 8, written.end());
    unsigned char* cursor = form.data();
    long status = GEO_OK;
    CurvePtr read(new Line(cursor, form.data() + form.size(), status));
    if (status != GEO_OK || cursor != form.data() + form.size()) return nullptr;
    return read;
}

// A polyline's vertices travel as a point array (count, then the points).
CurvePtr PolylineFormRoundTrip(const CCurve& curve) {
    const auto& polyline = dynamic_cast<const CPolyLine&>(curve);
    std::vector<char> form(static_cast<std::size_t>(polyline.GetStreamSize()));
    char* w = form.data();
    if (polyline.Write(w) != GEO_OK) return nullptr;
    const char* cursor = form.data();
    long status = GEO_OK;
    const CPointArray vertices(cursor, form.data() + form.size(), status);
    if (status != GEO_OK || cursor != form.data() + form.size()) return nullptr;
    auto read = std::make_unique<CPolyLine>();
    if (read->Append(vertices, 0, vertices.Size()) != GEO_OK) return nullptr;
    return read;
}

// The elliptical arcs write user data, start, end, centre and both axes;
// CEllipArc's reader reads the same (an ellipse comes back as an arc).
CurvePtr ArcFormRoundTrip(const CCurve& curve) {
    std::vector<unsigned char> form(static_cast<std::size_t>(curve.SerializedSize()));
    unsigned char* w = form.data();
    if (curve.Serialize(w) != GEO_OK || w != form.data() + form.size()) return nullptr;
    unsigned char* cursor = form.data();
    long status = GEO_OK;
    CurvePtr read(new CEllipArc(cursor, form.data() + form.size(), status));
    if (status != GEO_OK || cursor != form.data() + form.size()) return nullptr;
    return read;
}

// A NURBS curve writes its own form; a rational one has none (no weights in
// the form), so it is read back only when plain.
CurvePtr NurbsFormRoundTrip(const CCurve& curve) {
    std::vector<unsigned char> form(static_cast<std::size_t>(curve.SerializedSize()));
    unsigned char* w = form.data();
    if (curve.Serialize(w) != GEO_OK || w != form.data() + form.size()) return nullptr;
    const unsigned char* cursor = form.data();
    long status = GEO_OK;
    CurvePtr read(new CNURBS(cursor, form.data() + form.size(), status));
    if (status != GEO_OK || cursor != form.data() + form.size()) return nullptr;
    return read;
}

// A cubic through the given Cartesian points and weights (none: plain), on
// stored knots with the given span.
std::function<CurvePtr()> MakeNurbs(std::vector<double> knots, double span,
                                    std::vector<C3Point> points, std::vector<double> weights) {
    return [=] {
        long status = GEO_OK;
        auto* k = new CKnots(3, static_cast<int>(knots.size()), status);
        for (std::size_t i = 0; i < knots.size(); ++i) (*k)[static_cast<int>(i)] = knots[i];
        k->SetSpan(span);
        auto* p = new CControlPoints(static_cast<int>(points.size()), status);
        CRealArray* w = weights.empty() ? nullptr : new CRealArray();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double wi = weights.empty() ? 1.0 : weights[i];
            (*p)[static_cast<int>(i)] = points[i] * wi;
            if (w) w->Add(wi);
        }
        return CurvePtr(new CNURBS(k, p, w, status));
    };
}

// ---- The table. A new curve class adds its rows here. ----

template <class Curve, class... Args>
std::function<CurvePtr()> Make(Args... args) {
    return [=] { return CurvePtr(new Curve(args...)); };
}

std::function<CurvePtr()> MakePolyline(std::vector<C3Point> vertices) {
    return [=] {
        auto polyline = std::make_unique<CPolyLine>();
        for (const C3Point& v : vertices) polyline->Add(v);
        return CurvePtr(polyline.release());
    };
}

std::function<CurvePtr()> MakeCircle() {
    return [] {
        auto circle = std::make_unique<testcurves::TestCircle>(2.0, 0.3, 2.5);
        circle->m_centre = C3Point(1, -1, 0.5);
        return CurvePtr(circle.release());
    };
}

// A chain of a segment, a tilted elliptical arc and a polyline as one
// composite curve.
std::function<CurvePtr()> MakeComposite() {
    return [] {
        CPath path;
        path.Add(new CLine(C3Point(-2, 0, 0), C3Point(1, 0, 0)));
        path.Add(new CEllipArc(C3Point(0, 0, 0), C3Point(1, 0, 0), C3Point(0, 0.6, 0.8), 0.0, 1.5));
        C3Point arcEnd;
        path.Curve(1)->GetEndPoint(arcEnd);
        path.AddCurve(curvechains::NewPolyline(
            {arcEnd, arcEnd + C3Point(-1, 1, 0), arcEnd + C3Point(-2, -1, 1)}));
        path.Finish(1e-9);
        long status = GEO_OK;
        auto composite = std::make_unique<CCompositeCurve>(path, 2, status);
        return status == GEO_OK ? CurvePtr(composite.release()) : nullptr;
    };
}

// The curve and transform a transformed or mapped curve shows; they are not
// owned by it, so they live as long as the test program.
const CEllipArc& SharedArc() {
    static const CEllipArc arc(C3Point(1, 2, 0), C3Point(2, 0, 0), C3Point(0, 1, 0.5), 0.5, 4.0);
    return arc;
}

std::function<CurvePtr()> MakeTransformed() {
    return [] {
        static const CAffine shear(std::array<double, 9>{1.5, 0.5, 0, 0, 2, 0.3, 0.2, 0, 1}.data(),
                                   C3Point(4, -1, 2));
        long status = GEO_OK;
        auto curve = std::make_unique<CTransformedCurve>(&SharedArc(), &shear, status);
        return status == GEO_OK ? CurvePtr(curve.release()) : nullptr;
    };
}

// The shared arc run over [0, 1] by a linear map onto a part of its domain.
std::function<CurvePtr()> MakeMapped() {
    return [] {
        return CurvePtr(new CMappedCurve(&SharedArc(), new CLinearFunction(0.0, 1.0, 1.0, 3.5)));
    };
}

// Defaults still to be supplied; every class that keeps them answers
// GEO_NOT_SUPPORTED today. PerpendicularThru's base default is to answer
// GEO_OK; it still answers GEO_NOT_SUPPORTED.
const SlotSet kPendingDefaults = {"PerpendicularThru"};

// The pending defaults a class keeps: all but those it overrides.
SlotSet PendingExcept(const SlotSet& overridden) {
    SlotSet pending;
    for (const std::string& slot : kPendingDefaults)
        if (overridden.count(slot) == 0) pending.insert(slot);
    return pending;
}

// The offset of the test circle (0.3 to the left of travel: inside); the
// base lives as long as the test binary.
std::function<CurvePtr()> MakeOffset() {
    return [] {
        static const CurvePtr base = MakeCircle()();
        return CurvePtr(new COffsetCurve(base.get(), 0.3, nullptr));
    };
}

std::vector<ContractRow> ContractRows() {
    const C3Point a(1, 2, 3), b(4, -2, 5), dir(1, 2, -0.5);
    const std::vector<C3Point> open = {{0, 0, 0}, {3, 4, 0}, {3, 4, 2}, {-1, 6, 2}};
    const std::vector<C3Point> closed = {{0, 0, 0}, {4, 0, 0}, {4, 3, 1}, {0, 0, 0}};
    const SlotSet lineOverrides = {"Approximate", "PerpendicularThru"};
    const SlotSet polylineRefuses = {"SetDomain", "Trim", "GetPolylineEdges", "CheckOffset"};
    return {
        {"Line",
         Make<CLine>(a, b),
         {"SetDomain"},
         PendingExcept(lineOverrides),
         LineFormRoundTrip<CLine>},
        {"Ray",
         Make<CRay>(a, dir),
         {"SetDomain", "Trim", "TrimEnd", "Length", "UpdateAreaIntegral", "Reverse",
          "GetPolylineEdges", "GetPointsWithEqualInterval", "GetPointsWithEqualArcLength", "Accept",
          "AcceptGeneric", "GetPointAtArcLength"},
         PendingExcept(lineOverrides),
         LineFormRoundTrip<CRay>},
        {"UnboundedLine",
         Make<CUnboundedLine>(a, dir),
         {"GetPointsWithEqualInterval", "GetPointsWithEqualArcLength", "GetPointAtArcLength"},
         PendingExcept(lineOverrides),
         nullptr},
        // A gap has length 0, so the arc-length samplers have nothing to
        // measure.
        {"Gap",
         Make<CGap>(a, b),
         {"SetDomain", "GetPointAtArcLength", "GetPointsWithEqualArcLength"},
         PendingExcept(lineOverrides),
         nullptr,
         /*nearestPoint=*/false},
        {"OpenPolyline", MakePolyline(open), polylineRefuses, PendingExcept({"NearestIntercept"}),
         PolylineFormRoundTrip},
        {"ClosedPolyline", MakePolyline(closed), polylineRefuses,
         PendingExcept({"NearestIntercept"}), PolylineFormRoundTrip},
        // Elliptical arcs in a tilted plane: a circle arc running clockwise
        // about +z, an ellipse arc, a whole ellipse (its Trim hands over an
        // arc and deletes the ellipse).
        {"CircleArc",
         Make<CEllipArc>(C3Point(1, -2, 0.5), C3Point(4.0 / 3, -4.0 / 3, 2.0 / 3),
                         C3Point(-4.0 / 3, -2.0 / 3, 4.0 / 3), -0.5, 2.0),
         {"ProjSelfIntersect"},
         {},
         ArcFormRoundTrip},
        {"EllipticalArc",
         Make<CEllipArc>(C3Point(1, -2, 0.5), C3Point(2, -2, 1), C3Point(1, 0.5, -1), 0.3, 4.0),
         {"ProjSelfIntersect", "GetPolylineEdges"},
         {},
         ArcFormRoundTrip},
        {"Ellipse",
         Make<CEllipse>(C3Point(-1, 0, 2), C3Point(2, 0, 2), C3Point(-1, 1, 3)),
         {"ProjSelfIntersect", "GetPolylineEdges"},
         {},
         ArcFormRoundTrip,
         /*nearestPoint=*/true,
         /*trimDeletes=*/true},
        {"OpenRationalNURBS",
         MakeNurbs({0, 0, 0, 0, 1, 1.5}, 3,
                   {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 0}, {6, 0, -1}, {7, 2, 0}},
                   {1, 0.5, 2, 1.5, 0.7, 1}),
         {"GetPolylineEdges", "Serialize"},  // the form has no weights
         PendingExcept({"NearestIntercept", "PerpendicularThru"}),
         nullptr,
         true,
         true},
        {"PeriodicNURBS",
         MakeNurbs({0, 1, 1.5, 3, 4, 5}, 6,
                   {{0, 0, 0}, {2, 0, 0}, {3, 2, 1}, {2, 4, 0}, {0, 4, -1}, {-1, 2, 0}}, {}),
         {"GetPolylineEdges"},
         PendingExcept({"NearestIntercept", "PerpendicularThru"}),
         NurbsFormRoundTrip,
         true,
         true},
        // The smallest curve class: it overrides only the four pure slots
        // and the three evaluation slots, and keeps every other default.
        // Without a projection onto a plane it has no projected
        // self-intersections.
        {"TestCircle",
         MakeCircle(),
         {"UpdateExtents", "UpdateTightExtents", "SetDomain", "TrimStart", "TrimEnd", "Trim",
          "Transform", "Reverse", "Translate", "Accept", "CheckOffset", "CountIntercepts",
          "GetPolylineEdges", "ProjSelfIntersect"},
         kPendingDefaults,
         nullptr},
        // The generic offset evaluates its base on the fly: no second
        // derivatives (they would need the base's third), so no tangent
        // through a point either, and nothing of its own to transform,
        // reverse, translate, bound or project; its domain setters are its
        // own.
        {"OffsetCurve",
         MakeOffset(),
         {"EvaluateDerivatives", "FindTangentAlong", "UpdateExtents", "UpdateTightExtents",
          "Transform", "Reverse", "Translate", "Accept", "CheckOffset", "CountIntercepts",
          "GetPolylineEdges", "ProjSelfIntersect"},
         kPendingDefaults,
         nullptr},
        // Member by member; a composite is not trimmed, offset or visited.
        {"Composite",
         MakeComposite(),
         {"SetDomain", "TrimStart", "TrimEnd", "Trim", "Accept", "CheckOffset", "CountIntercepts",
          "GetPolylineEdges"},
         PendingExcept({"GetTransformed", "SelfIntersect", "ProjSelfIntersect"}),
         nullptr},
        // A view of another curve: it evaluates, and nothing changes it.
        {"Transformed",
         MakeTransformed(),
         {"UpdateExtents", "UpdateTightExtents", "SetDomain", "TrimStart", "TrimEnd", "Trim",
          "Transform", "Reverse", "Translate", "Accept", "CheckOffset", "CountIntercepts",
          "GetPolylineEdges", "ProjSelfIntersect"},
         kPendingDefaults,
         nullptr},
        // No second derivative (the mapping has none), so neither curvature
        // nor the solvers built on it.
        {"Mapped",
         MakeMapped(),
         {"EvaluateCurvature",
          "EvaluateDerivatives",
          "UpdateExtents",
          "UpdateTightExtents",
          "PullBack",
          "PullBackNear",
          "SetDomain",
          "TrimStart",
          "TrimEnd",
          "Trim",
          "Transform",
          "Reverse",
          "Curvature",
          "Translate",
          "Accept",
          "CheckOffset",
          "FindTangentAlong",
          "CountIntercepts",
          "GetPolylineEdges",
          "SelfIntersect",
          "ProjSelfIntersect",
          "NearestIntercept"},
         kPendingDefaults,
         nullptr,
         /*nearestPoint=*/false},
    };
}

// ---- Helpers. ----

constexpr double kSame = 1e-9;  // points that agree this well are the same

// A finite stretch of the domain to sample: the domain itself when bounded,
// else a window at its finite end (or around 0).
void SampleWindow(const CCurve& curve, double& from, double& to) {
    constexpr double kOpen = 1e29;
    constexpr double kWindow = 6.0;
    from = curve.Start();
    to = curve.End();
    if (from <= -kOpen && to >= kOpen) {
        from = -kWindow / 2;
        to = kWindow / 2;
    } else if (to >= kOpen) {
        to = from + kWindow;
    } else if (from <= -kOpen) {
        from = to - kWindow;
    }
}

std::vector<double> Samples(const CCurve& curve, int count = 64) {
    double from, to;
    SampleWindow(curve, from, to);
    std::vector<double> t;
    for (int i = 0; i <= count; ++i) t.push_back(from + (to - from) * i / count);
    return t;
}

C3Point At(const CCurve& curve, double t) {
    C3Point p;
    EXPECT_EQ(curve.Evaluate(t, p), GEO_OK) << "t = " << t;
    return p;
}

double Gap(const C3Point& p, const C3Point& q) { return (p - q).Length(); }

// Distance from p to the polyline through the points.
double DistanceToChain(const C3Point& p, const std::vector<C3Point>& chain) {
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        const C3Point d = chain[i + 1] - chain[i];
        const double dd = d.x * d.x + d.y * d.y + d.z * d.z;
        const C3Point w = p - chain[i];
        double u = dd > 0 ? (w.x * d.x + w.y * d.y + w.z * d.z) / dd : 0.0;
        u = std::min(1.0, std::max(0.0, u));
        best = std::min(best, Gap(p, chain[i] + C3Point(u * d.x, u * d.y, u * d.z)));
    }
    return best;
}

// Sums the lengths of the drawn pieces a linearisation sends; a pen-up move
// starts a new piece.
class LengthSink : public CLinearizeSink {
  public:
    int SkipFirstPoint() override { return 0; }
    long AddPoint(const C3Point& p, double) override {
        if (m_has) length += Gap(m_last, p);
        m_last = p;
        m_has = true;
        return GEO_OK;
    }
    long MoveTo(const C3Point& p, double) override {
        m_last = p;
        m_has = true;
        return GEO_OK;
    }
    long AddRayPoint(const C3Point&, const C3Point&) override { return GEO_OK; }
    double length = 0.0;

  private:
    C3Point m_last;
    bool m_has = false;
};

// Takes every entry, so Accept answers what the curve does, not the visitor.
class AcceptingVisitor : public CCurveVisitor {
  public:
    long VisitGeneric(CCurve&) override { return GEO_OK; }
    long VisitNURBS(CNURBS&) override { return GEO_OK; }
    long VisitLine(CLine&) override { return GEO_OK; }
    long VisitUnboundedLine(CUnboundedLine&) override { return GEO_OK; }
    long VisitEllipse(CEllipse&) override { return GEO_OK; }
    long VisitEllipArc(CEllipArc&) override { return GEO_OK; }
    long VisitSpline(CNURBS&) override { return GEO_OK; }
    long VisitPolyLine(CPolyLine&) override { return GEO_OK; }
    long VisitGap(CGap&) override { return GEO_OK; }
};

// A rotation about a skew axis with a uniform scale and a shift: affine,
// neither a pure translation nor axis-aligned.
CAffine SkewTransform() {
    const double c = std::cos(0.7), s = std::sin(0.7);
    const double linear[9] = {1.5 * c, -1.5 * s, 0.0, 1.5 * s, 1.5 * c, 0.3, 0.0, -0.3, 1.5};
    return CAffine(linear, C3Point(2, -1, 4));
}

// ---- The slot probe: one call per status-returning slot, on a fresh
// clone, with arguments every curve can take. NextSlice is left out (it may
// delete the curve it is called on).
using SlotCall = std::function<long(CCurve&)>;

// Trim on a curve the caller owns; afterwards curve holds what survives: the
// result when it is a new curve, else the curve itself. A class that deletes
// the curve on success (the result replaces it) says so in its row.
long TrimOwned(CurvePtr& curve, double from, double to, bool deletesItself) {
    CCurve* result = nullptr;
    const long status = curve->Trim(from, to, result);
    if (status == GEO_OK && deletesItself) {
        curve.release();
        curve.reset(result);
    } else if (result != nullptr && result != curve.get()) {
        curve.reset(result);
    }
    return status;
}

// Deletes what a creating slot handed out unless it is the curve itself.
// result is taken by reference: it is read only after the call that sets it
// (argument evaluation order is unspecified).
template <class Result>
long Discarding(CCurve& curve, long status, Result*& result) {
    if (result != nullptr && static_cast<void*>(result) != static_cast<void*>(&curve))
        delete result;
    return status;
}

std::vector<std::pair<std::string, SlotCall>> SlotProbes(const CCurve& model, bool trimDeletes) {
    double a, b;
    SampleWindow(model, a, b);
    const double m = (a + b) / 2;
    C3Point mid;
    model.Evaluate(m, mid);
    const C3Point off = mid + C3Point(0.25, -0.5, 0.125);
    const C3Vector z(0, 0, 1);
    return {
        {"EvaluateCurvature",
         [=](CCurve& c) {
             C3Point p;
             C3Vector tangent;
             double k;
             return c.EvaluateCurvature(m, p, tangent, k, nullptr, nullptr);
         }},
        {"EvaluateDerivatives",
         [=](CCurve& c) {
             C3Point v[3];
             return c.EvaluateDerivatives(m, 2, v);
         }},
        {"EvaluateTangent",
         [=](CCurve& c) {
             C3Point p, d;
             return c.EvaluateTangent(m, p, d);
         }},
        {"Evaluate",
         [=](CCurve& c) {
             C3Point p;
             return c.Evaluate(m, p);
         }},
        {"EvaluateRational",
         [=](CCurve& c) {
             C3Point p;
             double w;
             return c.EvaluateRational(m, p, w);
         }},
        {"MoveEndPoint", [=](CCurve& c) { return c.MoveEndPoint(-1, At(c, a)); }},
        {"UpdateExtents",
         [](CCurve& c) {
             CExtents box;
             return c.UpdateExtents(0, 0, box, nullptr);
         }},
        {"UpdateTightExtents",
         [](CCurve& c) {
             CExtents box;
             return c.UpdateTightExtents(0, box, nullptr);
         }},
        {"Length",
         [](CCurve& c) {
             double l;
             return c.Length(l);
         }},
        {"UpdateAreaIntegral",
         [](CCurve& c) {
             double area = 0;
             return c.UpdateAreaIntegral(area, nullptr);
         }},
        {"PullBack",
         [=](CCurve& c) {
             C3Point foot;
             double t, d;
             return c.PullBack(off, foot, t, d, 1e-9, 1e30);
         }},
        {"PullBackNear",
         [=](CCurve& c) {
             C3Point foot;
             double t, d;
             return c.PullBackNear(off, m, foot, t, d);
         }},
        {"GetNearestPoint",
         [=](CCurve& c) {
             C3Point foot;
             double t, d;
             return c.GetNearestPoint(off, foot, t, d, 0);
         }},
        {"Linearize",
         [](CCurve& c) {
             LengthSink sink;
             return c.Linearize(1e-3, nullptr, sink);
         }},
        {"LinearizeRange",
         [=](CCurve& c) {
             LengthSink sink;
             return c.LinearizeRange(a, b, 1e-3, nullptr, sink);
         }},
        {"GetSeedParameters",
         [](CCurve& c) {
             CRealArray seeds;
             return c.GetSeedParameters(seeds, nullptr, nullptr);
         }},
        {"SetDomain", [=](CCurve& c) { return c.SetDomain(a, b); }},
        {"TrimStart", [=](CCurve& c) { return c.TrimStart(a + (b - a) / 4); }},
        {"TrimEnd", [=](CCurve& c) { return c.TrimEnd(b - (b - a) / 4); }},
        {"Trim",
         [=](CCurve& c) {
             CurvePtr own(c.Clone());
             return TrimOwned(own, a + (b - a) / 4, b - (b - a) / 4, trimDeletes);
         }},
        {"GetBreakParameters",
         [](CCurve& c) {
             CRealArray* breaks = nullptr;
             return Discarding(c, c.GetBreakParameters(0, breaks), breaks);
         }},
        {"GetArcLengthCurve",
         [=](CCurve& c) {
             CCurve* result = nullptr;
             return Discarding(c, c.GetArcLengthCurve(a, b, result), result);
         }},
        {"GetFlatteningParameters",
         [](CCurve& c) {
             CKnots* knots = nullptr;
             const long status = c.GetFlatteningParameters(1e-3, knots);
             delete knots;
             return status;
         }},
        {"NextBreakParameter",
         [=](CCurve& c) {
             double next;
             return c.NextBreakParameter(m, next);
         }},
        {"EstimateSamplingError",
         [=](CCurve& c) {
             C3Point points[9];
             points[0] = At(c, a);
             double error;
             return c.EstimateSamplingError(a, (b - a) / 2, 1.0, points, error);
         }},
        {"Transform",
         [](CCurve& c) {
             CAffine t = SkewTransform();
             return c.Transform(t);
         }},
        {"GetTransformed",
         [](CCurve& c) {
             CAffine t = SkewTransform();
             CCurve* result = nullptr;
             return Discarding(c, c.GetTransformed(t, result), result);
         }},
        {"Reverse", [](CCurve& c) { return c.Reverse(); }},
        {"SelfIntersect",
         [](CCurve& c) {
             CRealArray params;
             return c.SelfIntersect(params, 1e-6);
         }},
        {"ProjSelfIntersect",
         [=](CCurve& c) {
             CRealArray params;
             return c.ProjSelfIntersect(params, 1e-6, z, C3Point());
         }},
        {"Integrate",
         [=](CCurve& c) {
             CSpeed speed(c);
             double result;
             return c.Integrate(speed, a, b, result);
         }},
        {"Serialize",
         [](CCurve& c) {
             std::vector<unsigned char> form(static_cast<std::size_t>(c.SerializedSize()));
             unsigned char* w = form.data();
             return c.Serialize(w);
         }},
        {"Curvature",
         [=](CCurve& c) {
             double k;
             return c.Curvature(m, k, nullptr);
         }},
        {"Translate", [](CCurve& c) { return c.Translate(C3Vector(1, 2, 3)); }},
        {"Approximate",
         [](CCurve& c) {
             CCurve* result = nullptr;
             return Discarding(c, c.Approximate(1e-3, result), result);
         }},
        {"Offset",
         [=](CCurve& c) {
             CCurve* result = nullptr;
             return Discarding(c, c.Offset(0.1, result, z), result);
         }},
        {"AcceptGeneric",
         [](CCurve& c) {
             AcceptingVisitor v;
             return c.AcceptGeneric(v);
         }},
        {"Accept",
         [](CCurve& c) {
             AcceptingVisitor v;
             return c.Accept(v);
         }},
        {"CheckOffset", [=](CCurve& c) { return c.CheckOffset(0.1, z); }},
        {"GetStartPoint",
         [](CCurve& c) {
             C3Point p;
             return c.GetStartPoint(p);
         }},
        {"GetEndPoint",
         [](CCurve& c) {
             C3Point p;
             return c.GetEndPoint(p);
         }},
        {"FindTangentAlong",
         [=](CCurve& c) {
             double t;
             return c.FindTangentAlong(off, m, t);
         }},
        {"PerpendicularThru",
         [=](CCurve& c) {
             C3Point foot;
             double t;
             return c.PerpendicularThru(off, mid, foot, t);
         }},
        {"NearestIntercept",
         [=](CCurve& c) {
             const CLine probe(off, off + C3Point(-1, 1, 0));
             double ahead, farAhead, behind, farBehind;
             return c.NearestIntercept(probe, 0, &ahead, &farAhead, &behind, &farBehind);
         }},
        {"CountIntercepts",
         [=](CCurve& c) {
             const CLine probe(off, off + C3Point(-1, 1, 0));
             int count = 0;
             return c.CountIntercepts(probe, count);
         }},
        {"GetPolylineEdges",
         [](CCurve& c) {
             C3Point points[64];
             double params[64];
             int count = 64;
             return c.GetPolylineEdges(points, params, count);
         }},
        {"GetLengthBetween",
         [=](CCurve& c) {
             double l;
             return c.GetLengthBetween(a, b, l);
         }},
        {"GetPointAtArcLength",
         [=](CCurve& c) {
             double l = 0, t;
             C3Point p;
             c.GetLengthBetween(a, b, l);
             return c.GetPointAtArcLength(l / 2, t, p);
         }},
        {"GetPointsWithEqualInterval",
         [](CCurve& c) {
             CPointArray points;
             CRealArray params;
             return c.GetPointsWithEqualInterval(4, points, params);
         }},
        {"GetPointsWithEqualArcLength",
         [](CCurve& c) {
             CPointArray points;
             CRealArray params;
             return c.GetPointsWithEqualArcLength(4, points, params);
         }},
    };
}

// ---- The tests. ----

class CurveContract : public testing::TestWithParam<ContractRow> {
  protected:
    void SetUp() override {
        curve = GetParam().make();
        ASSERT_NE(curve, nullptr);
        curve->SetUserData(4242);
    }
    bool Supports(const std::string& slot) const { return !Unsupported(GetParam(), slot); }
    CurvePtr Clone() const { return CurvePtr(curve->Clone()); }

    CurvePtr curve;
};

TEST_P(CurveContract, ExactlyTheListedSlotsAreUnsupported) {
    const ContractRow& row = GetParam();
    std::set<std::string> probed;
    for (const auto& [slot, call] : SlotProbes(*curve, row.trimDeletes)) {
        probed.insert(slot);
        CurvePtr copy = Clone();
        ASSERT_NE(copy, nullptr);
        const long status = call(*copy);
        if (Unsupported(row, slot))
            EXPECT_EQ(status, GEO_NOT_SUPPORTED) << slot << " answers; take it off the row's lists";
        else
            EXPECT_NE(status, GEO_NOT_SUPPORTED)
                << slot << " answers GEO_NOT_SUPPORTED but is not on the row's lists";
    }
    for (const SlotSet* listed : {&row.refused, &row.notYet})
        for (const std::string& slot : *listed)
            EXPECT_EQ(probed.count(slot), 1u) << slot << " is listed but never probed";
}

TEST_P(CurveContract, DomainEndsAreTheEndPoints) {
    for (const bool atEnd : {false, true}) {
        C3Point end;
        const long status = atEnd ? curve->GetEndPoint(end) : curve->GetStartPoint(end);
        const double t = atEnd ? curve->End() : curve->Start();
        if (curve->Bounded()) {
            ASSERT_EQ(status, GEO_OK) << "a bounded curve has both ends";
        }
        if (status != GEO_OK) {
            EXPECT_EQ(status, GEO_NO_RESULT) << "an open end has no point";
            continue;
        }
        EXPECT_LE(Gap(end, At(*curve, t)), kSame) << (atEnd ? "end" : "start");
    }
}

TEST_P(CurveContract, CloneAndByteFormGiveTheSameCurve) {
    std::vector<CurvePtr> copies;
    copies.push_back(Clone());
    if (GetParam().bytes) copies.push_back(GetParam().bytes(*curve));
    for (const CurvePtr& copy : copies) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Type(), curve->Type());
        EXPECT_EQ(copy->Start(), curve->Start());
        EXPECT_EQ(copy->End(), curve->End());
        for (double t : Samples(*curve)) EXPECT_LE(Gap(At(*copy, t), At(*curve, t)), 0.0);
    }
    EXPECT_EQ(copies[0]->GetUserData(), 4242);
    if (!Supports("Serialize")) return;
    std::vector<unsigned char> form(static_cast<std::size_t>(curve->SerializedSize()) + 1, 0xA5);
    unsigned char* w = form.data();
    ASSERT_EQ(curve->Serialize(w), GEO_OK);
    EXPECT_EQ(w - form.data(), curve->SerializedSize()) << "Serialize writes SerializedSize bytes";
    EXPECT_EQ(form.back(), 0xA5);
}

TEST_P(CurveContract, ReversingSwapsTheEndsAndTwiceRestores) {
    if (!Supports("Reverse")) GTEST_SKIP() << "Reverse not supported";
    CurvePtr once = Clone();
    ASSERT_EQ(once->Reverse(), GEO_OK);
    C3Point start, end, reversedStart, reversedEnd;
    const bool hasStart = curve->GetStartPoint(start) == GEO_OK;
    const bool hasEnd = curve->GetEndPoint(end) == GEO_OK;
    EXPECT_EQ(once->GetEndPoint(reversedEnd) == GEO_OK, hasStart);
    EXPECT_EQ(once->GetStartPoint(reversedStart) == GEO_OK, hasEnd);
    if (hasStart) {
        EXPECT_LE(Gap(reversedEnd, start), kSame);
    }
    if (hasEnd) {
        EXPECT_LE(Gap(reversedStart, end), kSame);
    }

    ASSERT_EQ(once->Reverse(), GEO_OK);
    EXPECT_EQ(once->Start(), curve->Start());
    EXPECT_EQ(once->End(), curve->End());
    for (double t : Samples(*curve)) EXPECT_LE(Gap(At(*once, t), At(*curve, t)), kSame);
}

TEST_P(CurveContract, LengthAgreesWithTheLinearisation) {
    double length = -1.0;
    const long status = curve->Length(length);
    if (!curve->Bounded() || !Supports("Length")) GTEST_SKIP() << "no finite length";
    ASSERT_EQ(status, GEO_OK);
    constexpr double kTolerance = 1e-4;
    LengthSink sink;
    ASSERT_EQ(curve->Linearize(kTolerance, nullptr, sink), GEO_OK);
    // Chords are never longer than the arc; a chord within kTolerance of an
    // arc of radius r is shorter by a fraction below kTolerance / r.
    EXPECT_LE(sink.length, length * (1 + 1e-12));
    EXPECT_GE(sink.length, length * (1 - 10 * kTolerance));
}

TEST_P(CurveContract, ExtentsContainDenseSamples) {
    if (!Supports("UpdateExtents")) GTEST_SKIP() << "UpdateExtents not supported";
    for (const int tight : {0, 1}) {
        CExtents box;
        ASSERT_EQ(curve->UpdateExtents(tight, 0, box, nullptr), GEO_OK);
        for (double t : Samples(*curve, 512)) {
            const C3Point p = At(*curve, t);
            const double slack = kSame * (1 + std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z));
            EXPECT_TRUE(p.x >= box.MinX() - slack && p.x <= box.MaxX() + slack &&
                        p.y >= box.MinY() - slack && p.y <= box.MaxY() + slack &&
                        p.z >= box.MinZ() - slack && p.z <= box.MaxZ() + slack)
                << "t = " << t << ", tight " << tight << ": (" << p.x << ", " << p.y << ", " << p.z
                << ") outside x [" << box.MinX() << ", " << box.MaxX() << "] y [" << box.MinY()
                << ", " << box.MaxY() << "] z [" << box.MinZ() << ", " << box.MaxZ() << "]";
        }
    }
}

TEST_P(CurveContract, NearestPointOfASampleIsTheSample) {
    if (!GetParam().nearestPoint || !Supports("PullBack")) GTEST_SKIP() << "no nearest point";
    for (double t : Samples(*curve, 40)) {
        const C3Point p = At(*curve, t);
        C3Point nearest;
        double u = 0, distance = -1;
        ASSERT_EQ(curve->GetNearestPoint(p, nearest, u, distance, 0), GEO_OK) << "t = " << t;
        EXPECT_LE(distance, 1e-7) << "t = " << t;
        EXPECT_LE(Gap(nearest, p), 1e-7) << "t = " << t;
        EXPECT_LE(Gap(At(*curve, u), p), 1e-7) << "t = " << t;
    }
}

TEST_P(CurveContract, TransformedSamplesAreTheTransformedCurve) {
    const CAffine transform = SkewTransform();
    std::vector<CurvePtr> moved;
    CAffine scratch = transform;
    if (Supports("Transform")) {
        moved.push_back(Clone());
        ASSERT_EQ(moved.back()->Transform(scratch), GEO_OK);
    }
    if (Supports("GetTransformed")) {
        CCurve* result = nullptr;
        ASSERT_EQ(curve->GetTransformed(scratch, result), GEO_OK);
        moved.emplace_back(result);
    }
    if (moved.empty()) GTEST_SKIP() << "no transform";
    // A transformed curve may move its whole domain (an elliptical arc turns
    // its axes onto the principal ones and shifts its parameters with them),
    // so samples are compared at the same distance from the start.
    for (const CurvePtr& copy : moved) {
        const double shift = copy->Start() - curve->Start();
        for (double t : Samples(*curve)) {
            C3Point expected;
            ASSERT_EQ(transform.ApplyToPoint(At(*curve, t), expected), GEO_OK);
            EXPECT_LE(Gap(At(*copy, t + shift), expected), kSame * (1 + Gap(expected, C3Point())));
        }
    }
}

// Trim when the class has it, else TrimEnd then TrimStart (in that order the
// start parameter still means the same point).
TEST_P(CurveContract, TrimmingKeepsTheGeometryOfTheKeptRange) {
    const bool whole = Supports("Trim");
    if (!whole && !(Supports("TrimStart") && Supports("TrimEnd")))
        GTEST_SKIP() << "no trimming at both ends";
    double a, b;
    SampleWindow(*curve, a, b);
    const double from = a + 0.3 * (b - a), to = a + 0.8 * (b - a);
    std::vector<C3Point> kept;
    constexpr int kDense = 20000;  // chord sag of the samples well below the bound
    for (int i = 0; i <= kDense; ++i) kept.push_back(At(*curve, from + (to - from) * i / kDense));

    CurvePtr trimmed = Clone();
    if (whole) {
        ASSERT_EQ(TrimOwned(trimmed, from, to, GetParam().trimDeletes), GEO_OK);
    } else {
        ASSERT_EQ(trimmed->TrimEnd(to), GEO_OK);
        ASSERT_EQ(trimmed->TrimStart(from), GEO_OK);
    }
    C3Point start, end;
    ASSERT_EQ(trimmed->GetStartPoint(start), GEO_OK);
    ASSERT_EQ(trimmed->GetEndPoint(end), GEO_OK);
    EXPECT_LE(Gap(start, kept.front()), kSame);
    EXPECT_LE(Gap(end, kept.back()), kSame);
    for (double t : Samples(*trimmed)) EXPECT_LE(DistanceToChain(At(*trimmed, t), kept), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Rows, CurveContract, testing::ValuesIn(ContractRows()),
                         [](const testing::TestParamInfo<ContractRow>& info) {
                             return info.param.name;
                         });

}  // namespace

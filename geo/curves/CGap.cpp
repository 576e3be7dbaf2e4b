/*
 * A gap is a CLine segment that draws nothing: it reports zero length, offers no nearest point,
 * and linearizes as its start followed by a pen-up move to its end, both through the shared
 * SendJump. Copying and assignment are CLine's, and merging is CLine's collinear rule limited to
 * other gaps.
 */
#include "geo/curves/CGap.h"

#include <new>

#include "geo/base/CTransform.h"
#include "geo/curves/CCurveVisitor.h"
#include "geo/curves/CLinearizeSink.h"

CGap::CGap() = default;

CGap::CGap(const C3Point& start, const C3Point& end) : CLine(start, end) {}

CGap::CGap(const CGap& other) : CLine(other) {}

CGap& CGap::operator=(const CGap& other) {
    CLine::operator=(other);
    return *this;
}

CGap::~CGap() = default;

CCurve* CGap::Clone() const { return new (std::nothrow) CGap(*this); }

CURVETYPE CGap::Type() const { return TYPE_GAP; }

// Zero whatever the distance between the ends, though Evaluate still spans the segment.
long CGap::Length(double& length) const {
    length = 0.0;
    return GEO_OK;
}

long CGap::PullBack(C3Point, C3Point&, double&, double&, double, double) const {
    return GEO_NO_RESULT;
}

namespace {

// The start as a drawn point (unless the walk already stands there), then
// the end as a pen-up move.
long SendJump(C3Point start, C3Point end, double from, double to, const CTransform* transform,
              CLinearizeSink& sink) {
    if (transform) {
        const C3Point a = start;
        const C3Point b = end;
        // Copies are transformed because start and end are both the input and the output of
        // ApplyToPoint.
        long status = transform->ApplyToPoint(a, start);
        if (status == GEO_OK) status = transform->ApplyToPoint(b, end);
        if (status != GEO_OK) return status;
    }
    if (!sink.SkipFirstPoint()) {
        const long status = sink.AddPoint(start, from);
        if (status != GEO_OK) return status;
    }
    return sink.MoveTo(end, to);
}

}  // namespace

long CGap::Linearize(double, const CTransform* transform, CLinearizeSink& sink) const {
    return SendJump(m_start, m_end, 0.0, 1.0, transform, sink);
}

// from and to are evaluated on the gap's own [0, 1] segment, and the jump carries them as its
// parameters.
long CGap::LinearizeRange(double from, double to, double, const CTransform* transform,
                          CLinearizeSink& sink) const {
    C3Point start;
    C3Point end;
    long status = Evaluate(from, start);
    if (status == GEO_OK) status = Evaluate(to, end);
    if (status != GEO_OK) return status;
    return SendJump(start, end, from, to, transform, sink);
}

long CGap::Accept(CCurveVisitor& visitor) { return visitor.VisitGap(*this); }

int CGap::CoalescedWith(CCurve* other) {
    // CLine::CoalescedWith does not accept a gap either, so a drawn piece and a pen-up piece are
    // not merged by these two.
    if (!other || other->Type() != TYPE_GAP) return 0;
    return CoalesceCollinear(other);
}

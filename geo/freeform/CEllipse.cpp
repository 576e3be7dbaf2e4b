/*
 * A whole ellipse built on CEllipArc. The three-point constructor sets the axes as offsets from
 * the center over a full turn and then makes them principal. Clone copies the ellipse. Trim hands
 * its fields to a new plain CEllipArc and then deletes itself, so after trimming the curve is
 * visited as an arc and no longer as an ellipse.
 */
#include "geo/freeform/CEllipse.h"

#include <new>

#include "geo/curves/CCurveVisitor.h"
#include "geo/freeform/ArcConstants.h"

CEllipse::CEllipse() = default;

CEllipse::CEllipse(const CEllipArc& arc) : CEllipArc(arc) {}

CEllipse::CEllipse(const CEllipse& other) = default;

CEllipse::CEllipse(const C3Point& center, const C3Point& firstAxisEnd,
                   const C3Point& secondAxisEnd) {
    m_center = center;
    m_major = firstAxisEnd - center;
    m_minor = secondAxisEnd - center;
    m_start = 0.0;
    m_end = arcconst::kFullTurn;
    MakeAxesPrincipal();
}

CEllipse& CEllipse::operator=(const CEllipse& other) = default;

CEllipse::~CEllipse() = default;

CCurve* CEllipse::Clone() const { return new (std::nothrow) CEllipse(*this); }

long CEllipse::Trim(double from, double to, CCurve*& result) {
    result = nullptr;
    // The copy is a plain CEllipArc, so the trimmed result reaches a visitor's arc entry and not
    // its ellipse entry.
    CEllipArc* arc = new (std::nothrow) CEllipArc(*this);
    if (arc == nullptr) return GEO_NO_MEMORY;
    const long status = arc->SetDomain(from, to);
    if (status != GEO_OK) {
        delete arc;
        return status;
    }
    result = arc;
    // Ownership has passed to result, so the caller must not touch this object after GEO_OK.
    delete this;
    return GEO_OK;
}

long CEllipse::Accept(CCurveVisitor& visitor) { return visitor.VisitEllipse(*this); }

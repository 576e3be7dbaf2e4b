#pragma once

#include "geo/base/KvExport.h"
#include "geo/freeform/CEllipArc.h"

// A whole ellipse: an elliptical arc that presents itself to visitors as an
// ellipse and becomes a plain arc when trimmed.
//
// Promises: everything CEllipArc promises; Accept always reaches the
// visitor's ellipse entry.
// Refuses: Trim on an ellipse that is not on the heap (see Trim).
class KV_API CEllipse : public CEllipArc {
  public:
    // All zero, domain [0, 2 pi].
    CEllipse();
    // Keeps the fields of any arc (an arc of less than a full turn stays that
    // arc; the class only changes how it is visited and trimmed).
    explicit CEllipse(const CEllipArc& arc);
    CEllipse(const CEllipse& other);
    // majorAxis = firstAxisEnd - center, minorAxis = secondAxisEnd - center,
    // domain [0, 2 pi], then the axes are made principal (the domain shifts
    // with them, so the same points are kept).
    CEllipse(const C3Point& center, const C3Point& firstAxisEnd, const C3Point& secondAxisEnd);
    CEllipse& operator=(const CEllipse& other);
    ~CEllipse() override;

    CCurve* Clone() const override;
    // Heap-allocated ellipses only: on success this ellipse DELETES ITSELF and
    // result receives a new CEllipArc with the same fields over [from, to]
    // that replaces it. On failure result is null, this ellipse stays alive
    // and unchanged, and the status is that of SetDomain (GEO_NOT_SUPPORTED) or
    // GEO_NO_MEMORY. The library never calls it on an ellipse it does not own
    // on the heap.
    long Trim(double from, double to, CCurve*& result) override;
    long Accept(CCurveVisitor& visitor) override;
};

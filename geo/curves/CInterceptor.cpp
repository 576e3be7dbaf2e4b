#include "geo/curves/CInterceptor.h"

#include <cmath>

#include "geo/base/GeoStatus.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CPolyLine.h"

namespace {

// Below this squared speed a probe has no usable direction.
constexpr double kMinSquaredSpeed = 1e-9;
// Side values whose magnitudes sum to at most this put the crossing midway.
constexpr double kFlatEdge = 1e-9;
// Crossings within this of a vertex (in edge weight), of the probe origin or
// of each other (in probe parameter) are the same place.
constexpr double kSamePlace = 1e-9;

}  // namespace

CInterceptor::CInterceptor(const CLine& probe, long& status)
    : m_probe(&probe), m_previousSide(0.0), m_first(1) {
    const C3Point v = probe.Velocity();
    m_side = v.Cross(C3Point(0.0, 0.0, 1.0));
    m_offset = m_side.Dot(probe.Origin());
    m_squaredSpeed = v.Dot(v);
    status = m_squaredSpeed < kMinSquaredSpeed ? GEO_DEGENERATE : GEO_OK;
}

CInterceptor::~CInterceptor() = default;

int CInterceptor::FeedVertex(const C3Point& p, double& probeParameter, double& edgeWeight) {
    probeParameter = 0.0;
    edgeWeight = 0.0;
    const double d = m_side.Dot(p) - m_offset;
    int crossed = 0;
    if (!m_first && d * m_previousSide < 0.0) {
        const double a = std::fabs(m_previousSide);
        const double b = std::fabs(d);
        const double w = a + b <= kFlatEdge ? 0.5 : b / (a + b);
        const C3Point v = m_probe->Velocity();
        const double xv = w * m_previous.Dot(v) + (1.0 - w) * p.Dot(v);
        probeParameter = (xv - m_probe->Origin().Dot(v)) / m_squaredSpeed;
        edgeWeight = w;
        crossed = 1;
    }
    m_previous = p;
    m_previousSide = d;
    m_first = 0;
    return crossed;
}

CPolyInterceptor::CPolyInterceptor(const CPolyLine& polyline, const CLine& probe, long& status)
    : CInterceptor(probe, status), m_polyline(&polyline) {}

CPolyInterceptor::~CPolyInterceptor() = default;

long CPolyInterceptor::Run() {
    const int n = m_polyline->VertexCount();
    for (int k = 0; k < n; ++k) {
        double r = 0.0;
        double w = 0.0;
        if (!FeedVertex(m_polyline->Vertex(k), r, w)) continue;
        const long status = OnIntercept(r, w);
        if (status != GEO_OK) return status;
    }
    return GEO_OK;
}

CPolyInterceptsCounter::CPolyInterceptsCounter(const CPolyLine& polyline, const CLine& probe,
                                               long& status)
    : CPolyInterceptor(polyline, probe, status) {
    // Insertions keep the list in order, so the search may trust it.
    SetSorted(true);
}

CPolyInterceptsCounter::~CPolyInterceptsCounter() = default;

long CPolyInterceptsCounter::OnIntercept(double r, double w) {
    if (std::fabs(w) <= kSamePlace || std::fabs(w - 1.0) <= kSamePlace || r < kSamePlace) {
        return GEO_OK;
    }
    bool match = false;
    const int index = SearchSorted(r, kSamePlace, &match);
    if (match) return GEO_OK;
    const long status = InsertAt(r, index + 1);
    return status == GEO_NO_RESULT ? GEO_OK : status;
}

CNearestPolyIntercept::CNearestPolyIntercept(const CPolyLine& polyline, const CLine& probe,
                                             int keepZero, double* nearestAhead,
                                             double* farthestAhead, double* nearestBehind,
                                             double* farthestBehind, long& status)
    : CPolyInterceptor(polyline, probe, status),
      m_nearestAhead(nearestAhead),
      m_farthestAhead(farthestAhead),
      m_nearestBehind(nearestBehind),
      m_farthestBehind(farthestBehind),
      m_keepZero(keepZero) {}

CNearestPolyIntercept::~CNearestPolyIntercept() = default;

bool CNearestPolyIntercept::Locked(const double* output) const {
    return m_keepZero && std::fabs(*output) <= kSamePlace;
}

long CNearestPolyIntercept::OnIntercept(double r, double) {
    if (r >= 0.0) {
        if (m_nearestAhead && r < *m_nearestAhead && !Locked(m_nearestAhead)) *m_nearestAhead = r;
        if (m_farthestAhead && r > *m_farthestAhead && !Locked(m_farthestAhead))
            *m_farthestAhead = r;
    }
    if (r <= 0.0) {
        if (m_nearestBehind && r > *m_nearestBehind && !Locked(m_nearestBehind))
            *m_nearestBehind = r;
        if (m_farthestBehind && r < *m_farthestBehind && !Locked(m_farthestBehind))
            *m_farthestBehind = r;
    }
    return GEO_OK;
}

// The segment's closed form: one crossing where the carrier lines meet inside
// both domains. It lives with the probes because it is their rule for
// segments.
long CLine::CountIntercepts(const CLine& probe, int& count) {
    const C3Point s = Origin();
    const C3Point d = Velocity();
    const C3Point o = probe.Origin();
    const C3Point v = probe.Velocity();
    const C3Point w = o - s;
    const double den = d.CrossZ(v);
    if (std::fabs(den) <= kSamePlace) return GEO_NO_RESULT;  // parallel
    double r = w.CrossZ(d) / den;
    double t = w.CrossZ(v) / den;
    if (!probe.PullIntoDomain(r) || !PullIntoDomain(t)) return GEO_OK;
    // Through an end point the crossing is ambiguous: the caller must cast
    // another probe.
    if (std::fabs(t - Start()) <= kSamePlace || std::fabs(t - End()) <= kSamePlace) {
        return GEO_NO_RESULT;
    }
    ++count;
    return GEO_OK;
}

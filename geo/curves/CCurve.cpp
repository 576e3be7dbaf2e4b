// Temporary bodies: the interface is fixed, the generic algorithms follow
// once extents, point arrays, transforms and real functions are in.
#include "geo/curves/CCurve.h"

#include "geo/base/C3Point.h"
#include "geo/base/C3Vector.h"
#include "geo/base/CRealArray.h"
#include "geo/curves/CCurveVisitor.h"
#include "geo/curves/CurveBytes.h"

CCurve::CCurve()
    : m_userData(0), m_is2D(false), m_visibility(VISIBILITY_DEFAULT), m_extents(nullptr) {}
CCurve::CCurve(const CCurve& other)
    : CGeoObject(other),
      m_userData(other.GetUserData()),
      m_is2D(other.m_is2D),
      m_visibility(other.m_visibility),
      m_extents(nullptr) {}
CCurve::CCurve(unsigned char*& buffer)
    : m_userData(curvebytes::ReadInt32(buffer)),
      m_is2D(false),
      m_visibility(VISIBILITY_DEFAULT),
      m_extents(nullptr) {}
CCurve& CCurve::operator=(const CCurve& other) {
    m_userData = other.GetUserData();
    m_is2D = other.m_is2D;
    m_visibility = other.m_visibility;
    return *this;
}
CCurve::~CCurve() {}
void CCurve::SetExtentsPtr(CExtents*) const {}
long CCurve::EvaluateCurvature(double, C3Point&, C3Vector&, double&, double*,
                               const C3Vector*) const {
    return -1;
}
long CCurve::EvaluateDerivatives(double, int, C3Point*) const { return -1; }
long CCurve::EvaluateTangent(double, C3Point&, C3Point&) const { return -1; }
long CCurve::Evaluate(double, C3Point&) const { return -1; }
CURVETYPE CCurve::Type() const { return TYPE_OTHER; }
int CCurve::Complexity() const { return 10000000; }
int CCurve::PullIntoDomain(double&) const { return 0; }
int CCurve::Planar() const { return 0; }
int CCurve::AffineInvariant() const { return 0; }
int CCurve::Rational() const { return 0; }
int CCurve::Degenerate() const { return Start() + 1e-9 > End(); }
long CCurve::EvaluateRational(double t, C3Point& point, double& weight) const {
    weight = 1.0;
    return Evaluate(t, point);
}
long CCurve::MoveEndPoint(int, const C3Point&) { return 0; }
long CCurve::UpdateExtents(int, int, CExtents&, const CTransform*) const { return -1; }
long CCurve::UpdateTightExtents(int s, CExtents& b, const CTransform* x) const {
    return UpdateExtents(1, s, b, x);
}
long CCurve::Length(double&) const { return -1; }
long CCurve::UpdateAreaIntegral(double&, C3Point*) const { return -1; }
long CCurve::PullBack(C3Point, C3Point&, double&, double&, double, double) const { return -1; }
long CCurve::PullBackNear(const C3Point&, double, C3Point&, double&, double&) const { return -1; }
long CCurve::GetNearestPoint(const C3Point&, C3Point&, double&, double&, int) const { return -1; }
int CCurve::HitTest(const C3Point&, double) const { return 0; }
int CCurve::ProjectedPullBack(const C3Point&, const C3Vector&, double, double&) const { return 0; }
long CCurve::Linearize(double, const CTransform*, CLinearizeSink&) const { return -1; }
long CCurve::LinearizeRange(double, double, double, const CTransform*, CLinearizeSink&) const {
    return -1;
}
int CCurve::Closed() const { return 0; }
long CCurve::GetSeedParameters(CRealArray&, const double*, const double*) const { return -1; }
long CCurve::SetDomain(double, double) { return -1; }
long CCurve::TrimStart(double) { return -1; }
long CCurve::TrimEnd(double) { return -1; }
long CCurve::Trim(double from, double to, CCurve*& result) {
    const long status = SetDomain(from, to);
    result = status == 0 ? this : nullptr;
    return status;
}
long CCurve::GetBreakParameters(int, CRealArray*& result) const {
    result = nullptr;
    return -1;
}
long CCurve::GetArcLengthCurve(double, double, CCurve*&) const { return -1; }
long CCurve::NextBreakParameter(double, double& next) const {
    next = End();
    return 14;
}
long CCurve::GetFlatteningParameters(double, CKnots*&) const { return -1; }
long CCurve::EstimateSamplingError(double, double, double, C3Point*, double&) const { return -1; }
long CCurve::Transform(CTransform&) { return -1; }
long CCurve::GetTransformed(CTransform&, CCurve*&) const { return -1; }
long CCurve::Reverse() { return -1; }
long CCurve::SelfIntersect(CRealArray&, double) { return -1; }
long CCurve::ProjSelfIntersect(CRealArray&, double, const C3Vector&, const C3Point&) { return -1; }
long CCurve::Integrate(CRealFunction&, double, double, double&) const { return -1; }
long CCurve::Serialize(unsigned char*& buffer) const {
    curvebytes::WriteInt32(buffer, GetUserData());
    return 0;
}
int CCurve::SerializedSize() const { return 4; }
long CCurve::Curvature(double, double&, const C3Vector*) const { return -1; }
long CCurve::Translate(const C3Vector&) { return -1; }
long CCurve::Approximate(double, CCurve*&) const { return -1; }
long CCurve::Offset(double, CCurve*&, const C3Vector&) const { return -1; }
long CCurve::AcceptGeneric(CCurveVisitor& visitor) { return visitor.VisitGeneric(*this); }
long CCurve::Accept(CCurveVisitor&) { return -1; }
int CCurve::IsAxisAligned(int, double) const { return 0; }
long CCurve::CheckOffset(double, const C3Vector&) const { return -1; }
long CCurve::GetStartPoint(C3Point& point) const { return Evaluate(Start(), point); }
long CCurve::GetEndPoint(C3Point& point) const { return Evaluate(End(), point); }
int CCurve::Bounded() const { return Start() > -1e30 && End() < 1e30; }
long CCurve::FindTangentAlong(const C3Point&, double, double&) const { return -1; }
long CCurve::PerpendicularThru(const C3Point&, const C3Point&, C3Point&, double&) const {
    return -1;
}
long CCurve::NearestIntercept(const CLine&, int, double*, double*, double*, double*) { return -1; }
long CCurve::CountIntercepts(const CLine&, int&) { return -1; }
long CCurve::GetPolylineEdges(C3Point*, double*, int&) { return -1; }
long CCurve::NextSlice(int& index, CCurve*& slice) {
    slice = this;
    ++index;
    return 14;
}
int CCurve::CoalescedWith(CCurve*) { return 0; }
CCurve* CCurve::ProjectTo(const CPlane&, const C3Vector*, bool) const { return nullptr; }
long CCurve::GetLengthBetween(double, double, double&) const { return -1; }
long CCurve::GetPointAtArcLength(double, double&, C3Point&) const { return -1; }
long CCurve::GetPointsWithEqualInterval(int, CPointArray&, CRealArray&) const { return -1; }
long CCurve::GetPointsWithEqualArcLength(int, CPointArray&, CRealArray&) const { return -1; }
std::int32_t CCurve::GetUserData() const { return m_userData; }
void CCurve::SetUserData(std::int32_t data) { m_userData = data; }
void CCurve::GetBezierPieces(CGeoObjectArray&) const {}
void CCurve::RefinePiece(const CPointArray&, double, CPointArray&, CPointArray&) const {}

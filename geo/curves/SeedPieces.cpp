#include "geo/curves/SeedPieces.h"

#include <algorithm>

#include "geo/base/GeoStatus.h"
#include "geo/curves/CCurve.h"
#include "geo/curves/PairTolerances.h"

namespace {

// A piece is nearly straight when its middle point lies off the chord by
// at most this fraction of the chord (twice the sagitta against the
// chord); two such pieces cross at most once unless nearly parallel.
constexpr double kFlat = 0.05;
// Splits of one seed piece at most: 2^8 leaves along a tangency.
constexpr int kMaxDepth = 8;

bool IsBounded(const CCurve& curve) {
    return curve.Start() > -pairtol::kInfinity && curve.End() < pairtol::kInfinity &&
           curve.Start() < curve.End();
}

// Three parameters and their points: start, middle, end.
struct Piece {
    double t[3];
    C3Point p[3];

    double Bend() const { return (p[0] + p[2] - p[1] * 2).Length(); }
    double Chord() const { return (p[2] - p[0]).Length(); }
    bool Flat() const { return Bend() <= kFlat * Chord(); }
    void Box(double margin, double box[6]) const {
        const double grow = Bend() + margin;
        for (int axis = 0; axis < 3; ++axis) {
            const double u = p[0].Coordinate(axis);
            const double v = p[1].Coordinate(axis);
            const double w = p[2].Coordinate(axis);
            box[2 * axis] = std::min(u, std::min(v, w)) - grow;
            box[2 * axis + 1] = std::max(u, std::max(v, w)) + grow;
        }
    }
};

bool Overlap(const Piece& a, const Piece& b, double margin) {
    double p[6];
    double q[6];
    a.Box(margin, p);
    b.Box(margin, q);
    for (int axis = 0; axis < 3; ++axis) {
        if (p[2 * axis] > q[2 * axis + 1] || q[2 * axis] > p[2 * axis + 1]) return false;
    }
    return true;
}

// Closest points of the segments p0 p1 and q0 q1 as fractions u and v
// along them; returns their distance.
double SegmentsApart(const C3Point& p0, const C3Point& p1, const C3Point& q0, const C3Point& q1,
                     double& u, double& v) {
    const C3Point d1 = p1 - p0;
    const C3Point d2 = q1 - q0;
    const C3Point r = p0 - q0;
    const double a = d1.Dot(d1);
    const double e = d2.Dot(d2);
    const double f = d2.Dot(r);
    const double c = d1.Dot(r);
    const double b = d1.Dot(d2);
    const double den = a * e - b * b;
    u = 0.0;
    if (a > 0.0 && den > 1e-12 * a * e) u = std::min(1.0, std::max(0.0, (b * f - c * e) / den));
    v = e > 0.0 ? (b * u + f) / e : 0.0;
    if (v < 0.0 || v > 1.0) {
        v = std::min(1.0, std::max(0.0, v));
        u = a > 0.0 ? std::min(1.0, std::max(0.0, (b * v - c) / a)) : 0.0;
    }
    return ((p0 + d1 * u) - (q0 + d2 * v)).Length();
}

// The two halves of a piece, each with its new middle point.
long Split(const CCurve& curve, const Piece& piece, Piece& left, Piece& right) {
    left.t[0] = piece.t[0];
    left.t[2] = piece.t[1];
    left.t[1] = 0.5 * (left.t[0] + left.t[2]);
    right.t[0] = piece.t[1];
    right.t[2] = piece.t[2];
    right.t[1] = 0.5 * (right.t[0] + right.t[2]);
    left.p[0] = piece.p[0];
    left.p[2] = right.p[0] = piece.p[1];
    right.p[2] = piece.p[2];
    const long status = curve.Evaluate(left.t[1], left.p[1]);
    return status == GEO_OK ? curve.Evaluate(right.t[1], right.p[1]) : status;
}

struct Explorer {
    const CCurve& a;
    const CCurve& b;
    double margin;
    PieceCandidates& sink;

    // Two pieces that are straight enough (or as small as they get), whose
    // chords come closest at fractions u and v: one solve from there.
    long Leaf(const Piece& pa, const Piece& pb, double u, double v) {
        const double sRange[2] = {pa.t[0], pa.t[2]};
        const double tRange[2] = {pb.t[0], pb.t[2]};
        return sink.Candidate(pa.t[0] + u * (pa.t[2] - pa.t[0]), pb.t[0] + v * (pb.t[2] - pb.t[0]),
                              sRange, tRange);
    }

    // Each piece keeps within its bend of its chord (the rule of its box),
    // so chords farther apart than both bends and the margin cannot meet.
    bool ChordsApart(const Piece& pa, const Piece& pb, double& u, double& v) const {
        const double apart = SegmentsApart(pa.p[0], pa.p[2], pb.p[0], pb.p[2], u, v);
        return apart > pa.Bend() + pb.Bend() + margin;
    }

    long Explore(const Piece& pa, const Piece& pb, int depth) {
        double u = 0.5;
        double v = 0.5;
        if (!Overlap(pa, pb, margin) || ChordsApart(pa, pb, u, v)) return GEO_OK;
        const bool flatA = pa.Flat();
        const bool flatB = pb.Flat();
        if (depth >= kMaxDepth || (flatA && flatB)) return Leaf(pa, pb, u, v);
        Piece left;
        Piece right;
        const bool splitA = !flatA && (flatB || pa.Chord() >= pb.Chord());
        long status = Split(splitA ? a : b, splitA ? pa : pb, left, right);
        if (status != GEO_OK) return status;
        status = splitA ? Explore(left, pb, depth + 1) : Explore(pa, left, depth + 1);
        if (status != GEO_OK) return status;
        return splitA ? Explore(right, pb, depth + 1) : Explore(pa, right, depth + 1);
    }
};

Piece TopPiece(const SeedPieces& pieces, int k) {
    Piece piece;
    for (int i = 0; i < 3; ++i) {
        piece.t[i] = pieces.Parameter(2 * k + i);
        piece.p[i] = pieces.Point(2 * k + i);
    }
    return piece;
}

}  // namespace

long SeedPieces::Build(const CCurve& curve) {
    m_params.SetSize(0);
    m_points.RemoveAll();
    long status = WidenSeeds(curve);
    if (status != GEO_OK || !IsBounded(curve) || m_params.Size() < 3) return status;
    for (int i = 0; i < m_params.Size() && status == GEO_OK; ++i) {
        C3Point p;
        status = curve.Evaluate(m_params[i], p);
        if (status == GEO_OK) status = m_points.Add(p);
    }
    if (status != GEO_OK) m_points.RemoveAll();
    return status;
}

long SeedPieces::WidenSeeds(const CCurve& curve) {
    CRealArray given;
    long status = curve.GetSeedParameters(given, nullptr, nullptr);
    if (status != GEO_OK) return status;
    const bool bounded = IsBounded(curve);
    if (given.Size() < 2 && !bounded) return m_params.Append(given, given.Size());
    if (given.Size() < 2) given.SetSize(0);
    // Two crossings between neighbouring seeds, or between the last seed and
    // an end, would otherwise draw every solve to the same one of them.
    if (bounded && (given.Size() == 0 || given[0] > curve.Start()))
        status = given.InsertAt(curve.Start(), 0);
    if (status == GEO_OK && bounded && given.Last() < curve.End()) status = given.Add(curve.End());
    for (int i = 0; i < given.Size() && status == GEO_OK; ++i) {
        if (i > 0) status = m_params.Add(0.5 * (given[i - 1] + given[i]));
        if (status == GEO_OK) status = m_params.Add(given[i]);
    }
    return status;
}

long ExploreNearPieces(const CCurve& a, const SeedPieces& pa, const CCurve& b, const SeedPieces& pb,
                       double margin, PieceCandidates& sink) {
    Explorer explorer{a, b, margin, sink};
    for (int k = 0; k < pa.PieceCount(); ++k) {
        for (int j = 0; j < pb.PieceCount(); ++j) {
            const long status = explorer.Explore(TopPiece(pa, k), TopPiece(pb, j), 0);
            if (status != GEO_OK) return status;
        }
    }
    return GEO_OK;
}

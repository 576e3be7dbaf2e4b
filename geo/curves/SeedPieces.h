#pragma once

#include "geo/base/C3Point.h"
#include "geo/base/CPointArray.h"
#include "geo/base/CRealArray.h"

class CCurve;

// A curve cut at its seed parameters for the seeded intersection solve.
//
// The seeds are the curve's GetSeedParameters, joined by the ends of a
// bounded domain and with the midpoint of every two neighbours added, so
// that the parameters alternate: piece k runs from Parameter(2k) through
// its middle Parameter(2k + 1) to Parameter(2k + 2). A curve with a single
// seed (a straight line, whose solve does not depend on it) is cut once,
// over its whole bounded domain. On an unbounded domain there are no pieces
// (HasPieces false), only the widened seeds.
class SeedPieces {
  public:
    // Status of the seed query, an evaluation or an allocation.
    long Build(const CCurve& curve);

    bool HasPieces() const { return m_points.Size() > 0; }
    int ParameterCount() const { return m_params.Size(); }
    double Parameter(int i) const { return m_params[i]; }
    int PieceCount() const { return (m_params.Size() - 1) / 2; }
    const C3Point& Point(int i) const { return m_points[i]; }

  private:
    long WidenSeeds(const CCurve& curve);

    CRealArray m_params;   // seeds and midpoints, alternating
    CPointArray m_points;  // the curve at every parameter, when bounded
};

// Receives the starting parameters of the solves that ExploreNearPieces
// asks for, with the parameter ranges of the two pieces they come from; a
// non-zero status stops the exploration.
class PieceCandidates {
  public:
    virtual long Candidate(double s, double t, const double sRange[2], const double tRange[2]) = 0;

  protected:
    ~PieceCandidates() = default;
};

// Walks every pair of pieces of a and b that can meet, splitting them until
// both are nearly straight, and hands each such pair to sink, started where
// their chords come closest. A piece's box is that of its end and middle
// points grown by twice the distance of the middle from the chord (a piece
// bending like a parabola stays inside) and by margin; pieces whose boxes
// are apart cannot meet, nor can two nearly straight pieces whose chords
// stay farther apart than their bends and the margin. Splitting stops at a
// fixed depth, so a tangency or an overlap costs a bounded number of
// solves.
long ExploreNearPieces(const CCurve& a, const SeedPieces& pa, const CCurve& b, const SeedPieces& pb,
                       double margin, PieceCandidates& sink);

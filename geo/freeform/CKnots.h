#pragma once

#include <cstdint>

#include "geo/base/CRealArray.h"
#include "geo/base/GeoStatus.h"
#include "geo/base/KvExport.h"

// The knot vector of a B-spline curve. Only one period is stored: knots
// k[0] ... k[n − 1] (n = the number of control points) plus the span, the
// length of one period. The knot at any integer index i is the periodic
// extension knot(i) = k[i mod n] + q·span, q the number of whole wraps, so an
// open (clamped) vector and a periodic one share every algorithm: a clamped
// vector a (d + 1 times), interior knots, b (d + 1 times) is stored as its
// first n knots with span b − a, and the end knots are implied.
//
// Promises: the vector is clamped when k[d] equals k[0] exactly, otherwise
// periodic with period span. FindSpan and BasisFunctions use fixed tables
// sized for degree 12 and never allocate; FindSpan starts from the span it
// found last, so walking the parameter upwards is cheap. Validate snaps
// knots closer than 1e-10 to the first of their run, so equal knots compare
// equal afterwards.
// Refuses (GEO_INVALID_DATA): a degree outside 1 ... 12, more than 5000
// knots, a decrease, a run longer than degree + 1, a span below 1e-9, a last
// knot not below k[0] + span, values that are not finite. Insertions beyond
// 5000 knots give GEO_SIZE_LIMIT. The cursor-only byte reader trusts its
// buffer; bytes of unknown origin go through the bounded (cursor, end) form.
// Not thread-safe: the span search remembers its last result.
class KV_API CKnots : public CRealArray {
  public:
    static constexpr int kMaxDegree = 12;
    static constexpr int kMaxOrder = kMaxDegree + 1;  // basis values per span
    static constexpr int kMaxKnots = 5000;
    static constexpr int kHeaderSize = 16;  // count, degree, span

    CKnots();
    // n zero knots; GEO_INVALID_DATA unless 0 <= n <= 5000 and 1 <= d <= 12.
    CKnots(int degree, int count, long& status);
    // From m values (2 <= m <= 5000): keeps the first m − 1, span = the last
    // minus the first. GEO_INVALID_DATA otherwise.
    CKnots(const CRealArray& values, int degree, long& status);
    // Clamped vector for [a, b] of source: d + 1 copies of a, then the source
    // knots strictly between a and b; validated. GEO_OUT_OF_RANGE for a
    // degree outside 1 ... 12.
    CKnots(const CKnots& source, double a, double b, int degree, long& status);
    // The source re-expressed for another degree: every run of equal knots
    // (within 1e-9) changes its multiplicity by the degree difference.
    // GEO_NOT_SUPPORTED when an interior run exceeds the old degree,
    // GEO_SIZE_LIMIT above 5000 knots, GEO_OUT_OF_RANGE for a bad degree.
    CKnots(const CKnots& source, int degree, long& status);
    CKnots(const CKnots& other);
    CKnots& operator=(const CKnots& other);
    ~CKnots() override;

    // Bezier knots of source: the first distinct value d + 1 times, every
    // further one d times. GEO_NOT_SUPPORTED as for the degree change.
    long SetBezier(const CKnots& source);

    int Count() const { return m_size; }
    int Degree() const { return m_degree; }
    void SetDegree(int degree) { m_degree = degree; }
    double Span() const { return m_span; }
    void SetSpan(double span) { m_span = span; }
    // k[d] == k[0] (exactly) with more than d knots.
    bool IsClamped() const { return m_size > m_degree && m_data[m_degree] == m_data[0]; }
    // 0 for a clamped vector, else the span.
    double Period() const;
    void Domain(double& start, double& end) const;

    // The knot with any index (periodic extension); NaN when there are no
    // knots.
    double Knot(int i) const;
    // Index s with knot(s) <= t < knot(s + 1) (the last non-empty span for
    // the end of a clamped vector). For a periodic vector the index carries
    // the wraps (q·n added). GEO_INVALID_DATA without knots, GEO_NOT_SUPPORTED
    // for a periodic t more than 8 periods away, GEO_OUT_OF_RANGE for NaN.
    long FindSpan(double t, int& span) const;
    // The degree + 1 basis values N[0 ... d] of the functions non-zero on
    // span (functions span − d ... span) at t, and when requested their first
    // and second derivatives. Each output array holds 13 entries.
    long BasisFunctions(int span, double t, double* N, double* dN, double* d2N) const;

    // Multiplicity of t (snapped to a knot within 1e-9); first and last
    // stored index of its run (both -1 when t is not a knot).
    int Multiplicity(double& t, int* first, int* last) const;
    // Inserts d − multiplicity − r copies of t (none when not positive) and
    // reports how many.
    long InsertToMultiplicity(double t, int r, int& inserted);
    // Inserts times copies of value at index. GEO_INVALID_DATA for a negative
    // count or an index outside 0 ... n, GEO_SIZE_LIMIT above 5000 knots.
    long Insert(double value, int index, int times);
    // Removes count knots from index on, continuing at the front; the new
    // count.
    int Remove(int index, int count);
    // New k[i] = K − knot(n + d − i), K = knot(n + d): the reversed vector
    // starts at 0.
    long Reverse();
    long Validate();
    // On an empty array appends; otherwise value − k[0] must reach the span
    // (else GEO_INVALID_DATA), the old end becomes a stored knot and value the
    // new end.
    using CRealArray::Append;
    long Append(double value);
    // k[i] = (k[i] − k[0]) / span, span 1. GEO_NOT_SUPPORTED for a span of
    // magnitude 1e-15 or less.
    long Normalize();
    // Moves the knots so that k[0] becomes a.
    void Shift(double a);
    // Maps [k[0], k[0] + span] linearly onto [a, b]; GEO_NOT_SUPPORTED when
    // abs(span) or abs(b − a) is 1e-15 or less.
    long Reparameterize(double a, double b);
    // The conventional vector: the stored knots, plus d + 1 copies of
    // k[0] + span when clamped.
    long Expanded(CRealArray& conventional) const;
    // Every knot followed by a copy of itself when the next knot is larger;
    // degree + 1.
    long ElevateDegree();
    // Appends other's knots (without its first when shareFirst); the spans
    // add up.
    long Join(const CKnots& other, bool shareFirst);
    // The distinct values with exactly m equal knots (within 1e-9); a
    // periodic vector with m = d + 1 also lists k[0] + span.
    long KnotsOfMultiplicity(int m, CRealArray& values) const;

    // Byte form: uint32 count, uint32 degree, double span, count doubles.
    int SerializedSize() const { return kHeaderSize + 8 * m_size; }
    long Serialize(unsigned char*& cursor) const;
    // Reads the byte form and advances the cursor past it. With end given
    // nothing at or past end is read. GEO_INVALID_DATA (knots empty, cursor
    // unchanged) when the form does not fit, the degree is outside 1 ... 12,
    // the count above 5000, or the knots are not finite and non-decreasing;
    // GEO_NO_MEMORY on allocation failure. A null end trusts the buffer.
    long Read(const unsigned char*& cursor, const unsigned char* end);

  private:
    long CopyFrom(const CKnots& other);
    long ReadForm(const unsigned char*& cursor, const unsigned char* end);
    long ChangeMultiplicities(const CKnots& source, int degree, bool bezier);

    std::int32_t m_degree = 1;
    mutable std::int32_t m_cursor = 0;  // span found last (search hint)
    double m_span = 0.0;
};

#pragma once

#include <vector>

#include "geo/base/KvExport.h"

// A polynomial in one real variable with double coefficients; coefficient i
// belongs to x^i. Real roots come in closed form up to degree 4 (linear,
// quadratic formula, Cardano, Ferrari) with fixed absolute tolerances that
// decide when a coefficient, discriminant or root counts as zero; the order in
// which roots are reported is part of the contract, because intersection code
// filters them in that order. RealRootsIn finds roots of any degree inside an
// interval by splitting it at the critical points.
//
// Refuses: degrees above 4 in RealRoots (false). Operations that must allocate
// and cannot (SetDegree, operator=, operator*=) leave the polynomial as it was;
// a constructor that cannot allocate gives a polynomial with no coefficients.
// Nothing throws.
class KV_API CPolynomial {
  public:
    // Degree n: n + 1 coefficients, all 0; n = -1 (or below) gives none.
    explicit CPolynomial(int degree = -1);
    // Coefficients given constant term first.
    CPolynomial(double c0, double c1);
    CPolynomial(double c0, double c1, double c2);
    CPolynomial(double c0, double c1, double c2, double c3);
    CPolynomial(double c0, double c1, double c2, double c3, double c4);
    CPolynomial(double c0, double c1, double c2, double c3, double c4, double c5);
    explicit CPolynomial(const std::vector<double>& coefficients);
    CPolynomial(const CPolynomial& other);

    virtual ~CPolynomial();
    // Horner's rule from the highest coefficient down; 0 with no coefficients.
    virtual double Evaluate(double x) const;
    // Count becomes n + 1: lowering zeroes the dropped coefficients and keeps
    // the storage, raising reallocates and zeroes the new ones.
    virtual void SetDegree(int n);
    virtual int Degree() const;
    // New polynomial (owned by the caller), null when it cannot be allocated.
    virtual CPolynomial* Derivative() const;
    // Clears roots, trims this polynomial, then solves degree 1 to 4 in closed
    // form. True when at least one root was found.
    virtual bool RealRoots(std::vector<double>& roots);
    // Every real root in [low, high] for any degree, ascending, a multiple
    // root reported once. False when there is none, when the interval is empty
    // or not a number, or when scratch storage cannot be allocated.
    virtual bool RealRootsIn(std::vector<double>& roots, double low, double high) const;
    virtual bool operator==(const CPolynomial& other) const;
    virtual bool operator!=(const CPolynomial& other) const;
    virtual CPolynomial& operator=(const CPolynomial& other);
    virtual CPolynomial& operator*=(double s);
    virtual CPolynomial& operator*=(const CPolynomial& other);

    // Coefficient of x^i; 0 for an index outside 0 ... Degree().
    double Coefficient(int i) const;
    // Writes coefficient i; an index outside 0 ... Degree() is ignored.
    void SetCoefficient(int i, double value);
    // Number of coefficients (degree + 1).
    int Count() const { return m_count; }
    // Drops leading coefficients of magnitude at most 1e-6 (storage kept).
    void Trim();

  private:
    bool Assign(const double* coefficients, int count);

    double* m_coefficients = nullptr;  // owned; element i multiplies x^i
    int m_count = 0;                   // number of coefficients in use
};

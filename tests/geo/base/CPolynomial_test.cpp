#include "geo/base/CPolynomial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Roots = std::vector<double>;

// Coefficients (constant term first) of lead·Π(x − r), expanded in long
// double so that the test's polynomial does not share our rounding.
std::vector<double> FromRoots(const std::vector<long double>& roots, long double lead = 1) {
    std::vector<long double> c{lead};
    for (long double r : roots) {
        std::vector<long double> next(c.size() + 1, 0);
        for (std::size_t i = 0; i < c.size(); ++i) {
            next[i + 1] += c[i];
            next[i] -= r * c[i];
        }
        c = next;
    }
    return std::vector<double>(c.begin(), c.end());
}

// |p(x)| relative to the size of its terms, evaluated in long double.
long double RelativeResidual(const std::vector<double>& c, double x) {
    long double v = 0, mag = 0, ax = std::fabs(static_cast<long double>(x));
    for (std::size_t i = c.size(); i-- > 0;) {
        v = v * x + c[i];
        mag = mag * std::max<long double>(ax, 1) + std::fabs(static_cast<long double>(c[i]));
    }
    return std::fabs(v) / mag;
}

// Every found root is near an expected one and every expected root is near a
// found one (multiple roots may be reported once or repeatedly).
void ExpectSameRootSet(const Roots& found, const std::vector<long double>& expected, double tol) {
    for (double r : found) {
        bool hit = false;
        for (long double e : expected) hit = hit || std::fabs(r - e) <= tol;
        EXPECT_TRUE(hit) << "unexpected root " << r;
    }
    for (long double e : expected) {
        bool hit = false;
        for (double r : found) hit = hit || std::fabs(r - e) <= tol;
        EXPECT_TRUE(hit) << "missing root " << static_cast<double>(e);
    }
}

TEST(CPolynomial, RootOrderOfTheClosedForms) {
    struct Case {
        std::vector<double> c;
        Roots roots;  // in the order they must come out
    };
    const Case cases[] = {
        {{2, -3, 1}, {2, 1}},          // D > 0: (√D − c1)/2c2 first
        {{1, -2, 1}, {1}},             // D = 0: once
        {{1, 0, 1}, {}},               // D < 0
        {{-4, 2, 1e-7}, {2}},          // trimmed to linear
        {{-6, 11, -6, 1}, {3, 1, 2}},  // trigonometric form
        {{0, -1, 0, 1}, {1, -1, 0}},   // c0 = 0: quadratic first, then 0
        {{4, 0, -5, 0, 1}, {2, 1, -1, -2}},
        {{0, 6, -5, 1, 0}, {3, 2, 0}},   // degree 3 after trimming, c0 = 0
        {{0, 0, -1, 0, 1}, {1, -1, 0}},  // quartic c0 = 0: the cubic's 0 stays single
        {{1e-7, -2e-7, 5e-7}, {}},       // everything below the tolerance
        {{3.0}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        CPolynomial p(c.c);
        Roots got{99.0};
        EXPECT_EQ(p.RealRoots(got), !c.roots.empty());
        ASSERT_EQ(got.size(), c.roots.size()) << "first coefficient " << (c.c.empty() ? 0 : c.c[0]);
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.roots[i], 1e-12);
    }
}

TEST(CPolynomial, RootsOfPolynomialsBuiltFromChosenRoots) {
    struct Case {
        std::vector<long double> roots;
        long double lead;
        double tol;  // multiple roots lose digits
    };
    const Case cases[] = {
        {{0.75}, 2, 1e-12},
        {{-3, 0.5}, 1, 1e-12},
        {{1.25, 1.25}, -3, 1e-7},
        {{4e-6, -2}, 1, 1e-10},  // near 0 but above the zero test
        {{-1, 2, 5}, 1, 1e-9},
        {{1.5, 1.5, -2}, 2, 1e-6},
        {{0.7, 0.7, 0.7}, 1, 1e-4},  // a triple root moves by about ε^(1/3)
        {{-0.25, 3, 7}, -0.5, 1e-9},
        {{2e-7, 1, 3}, 1, 1e-6},  // c0 within the zero test: 0 stands for 2e-7
        {{-2, -1, 1, 3}, 1, 1e-9},
        {{0.5, 0.5, 2, 4}, 1, 1e-6},
        {{-1, -1, 1, 1}, 1, 1e-6},
        {{1, 1, 1, -3}, 1, 1e-4},
        {{3e-6, 1, 2, -1.5}, 1, 1e-9},
        {{-4, 1, 2, 6}, 0.25, 1e-9},
    };
    for (const Case& c : cases) {
        const std::vector<double> coef = FromRoots(c.roots, c.lead);
        CPolynomial p(coef);
        Roots got;
        ASSERT_TRUE(p.RealRoots(got)) << c.roots.size();
        ExpectSameRootSet(got, c.roots, c.tol);
        for (double r : got) EXPECT_LT(RelativeResidual(coef, r), 1e-7) << r;
    }
}

TEST(CPolynomial, QuarticsWithoutOrWithFewerRealRoots) {
    // (x² + 1)(x² + 4): none; (x² + 1)(x − 1)(x + 3): two.
    CPolynomial none(4, 0, 5, 0, 1);
    Roots got;
    EXPECT_FALSE(none.RealRoots(got));
    EXPECT_TRUE(got.empty());

    const std::vector<double> c = {-3, 2, -2, 2, 1};  // (x²+1)(x²+2x−3)
    CPolynomial two(c);
    ASSERT_TRUE(two.RealRoots(got));
    ExpectSameRootSet(got, {1, -3}, 1e-9);
}

TEST(CPolynomial, IntervalSearchOnHigherDegrees) {
    struct Case {
        std::vector<long double> roots;  // the real roots of the polynomial
        std::vector<double> extra;       // a factor without real roots, if any
        double low, high;
        double tol;
    };
    const Case cases[] = {
        {{-3, -1.5, -0.2, 0.1, 0.7, 1.3, 2.5, 4}, {}, -10, 10, 1e-9},
        {{-3, -1.5, -0.2, 0.1, 0.7, 1.3, 2.5, 4}, {}, 0, 2, 1e-9},
        {{-3, -1.5, -0.2, 0.1, 0.7, 1.3, 2.5, 4}, {}, -1e30, 1e30, 1e-9},
        {{1, 1, -2, 3, 0.5, 0.5}, {}, -5, 5, 1e-6},     // two double roots
        {{0.3, 0.3, 0.3, -1, 2}, {}, -5, 5, 1e-4},      // triple root
        {{1e-3, -1e-3, 0, 2}, {1, 0, 1}, -3, 3, 1e-9},  // roots near 0, x² + 1 factor
        {{-1, 1}, {4, 0, 0, 0, 1}, -2, 2, 1e-12},       // x⁴ + 4 has no real root
        {{-0.5, 0.25, 1}, {}, 0.25, 1, 1e-12},          // roots on both ends
        {{10, 20, 30}, {}, -5, 5, 0},                   // none inside
        {{}, {1, 0, 1}, -5, 5, 0},
    };
    for (const Case& c : cases) {
        std::vector<double> coef = FromRoots(c.roots);
        if (!c.extra.empty()) {
            CPolynomial f(coef), g(c.extra);
            f *= g;
            coef.assign(f.Degree() + 1, 0.0);
            for (int i = 0; i <= f.Degree(); ++i) coef[i] = f.Coefficient(i);
        }
        CPolynomial p(coef);
        std::vector<long double> inside;
        for (long double r : c.roots)
            if (r >= c.low && r <= c.high) inside.push_back(r);
        Roots got;
        EXPECT_EQ(p.RealRootsIn(got, c.low, c.high), !inside.empty());
        EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
        ExpectSameRootSet(got, inside, c.tol);
        // A multiple root is reported once.
        std::vector<long double> distinct = inside;
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        EXPECT_EQ(got.size(), distinct.size()) << p.Degree();
        for (double r : got) {
            EXPECT_GE(r, c.low);
            EXPECT_LE(r, c.high);
            EXPECT_LT(RelativeResidual(coef, r), 1e-9) << r;
        }
    }
}

TEST(CPolynomial, IntervalSearchAgreesWithClosedFormsAndRefusesBadIntervals) {
    CPolynomial p(-6, 11, -6, 1);
    Roots closed, searched;
    ASSERT_TRUE(p.RealRoots(closed));
    ASSERT_TRUE(p.RealRootsIn(searched, 0, 10));
    std::sort(closed.begin(), closed.end());
    ASSERT_EQ(searched.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(searched[i], closed[i], 1e-12);

    EXPECT_FALSE(p.RealRootsIn(searched, 5, 0));
    EXPECT_TRUE(searched.empty());
    EXPECT_FALSE(p.RealRootsIn(searched, std::nan(""), 4));
    EXPECT_FALSE(CPolynomial(3).RealRootsIn(searched, -1, 1));  // zero polynomial
}

TEST(CPolynomial, EvaluationAndArithmetic) {
    CPolynomial p(1, -2, 3);  // 3x² − 2x + 1
    EXPECT_EQ(p.Evaluate(2.0), 9.0);
    EXPECT_EQ(CPolynomial().Evaluate(2.0), 0.0);

    std::unique_ptr<CPolynomial> d(p.Derivative());
    ASSERT_TRUE(d);
    EXPECT_TRUE(*d == CPolynomial(-2, 6));
    std::unique_ptr<CPolynomial> dd(CPolynomial(0).Derivative());
    EXPECT_EQ(dd->Count(), 0);

    CPolynomial q(1, 1);  // x + 1
    q *= p;               // 3x³ + x² − x + 1
    EXPECT_TRUE(q == CPolynomial(1, -1, 1, 3));
    q *= q;  // product with itself
    EXPECT_EQ(q.Degree(), 6);
    EXPECT_EQ(q.Evaluate(2.0), 27.0 * 27.0);
    q *= CPolynomial();
    EXPECT_EQ(q.Count(), 0);
    CPolynomial s(1, 2);
    s *= 0.5;
    EXPECT_TRUE(s == CPolynomial(0.5, 1));

    // Equality: exact, not empty, NaN never equal.
    EXPECT_FALSE(CPolynomial() == CPolynomial());
    EXPECT_TRUE(CPolynomial(1, 2) != CPolynomial(1, 2, 0));
    EXPECT_FALSE(CPolynomial(std::nan(""), 1) == CPolynomial(std::nan(""), 1));

    CPolynomial a(5, 6, 7);
    a = CPolynomial(1, 2);
    EXPECT_TRUE(a == CPolynomial(1, 2));
    a = a;
    EXPECT_TRUE(a == CPolynomial(1, 2));
    CPolynomial copy(a);
    EXPECT_TRUE(copy == a);
}

TEST(CPolynomial, DegreeChangesAndCoefficientAccess) {
    CPolynomial p(1, 2, 3, 4);
    p.SetDegree(1);  // drops x², x³
    EXPECT_EQ(p.Degree(), 1);
    p.SetDegree(3);  // new coefficients are 0, not the dropped ones
    EXPECT_TRUE(p == CPolynomial(1, 2, 0, 0));
    p.SetDegree(-5);
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(CPolynomial(-7).Count(), 0);
    EXPECT_EQ(CPolynomial(2).Count(), 3);

    CPolynomial q(1, 2);
    q.SetCoefficient(5, 9.0);  // outside: ignored
    q.SetCoefficient(-1, 9.0);
    EXPECT_TRUE(q == CPolynomial(1, 2));
    EXPECT_EQ(q.Coefficient(1), 2.0);
    EXPECT_EQ(q.Coefficient(7), 0.0);

    CPolynomial t(1, 2, 1e-7, -1e-8);
    t.Trim();
    EXPECT_EQ(t.Degree(), 1);
}

}  // namespace

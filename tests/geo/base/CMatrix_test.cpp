/*
 * Tests a dense row-major matrix of doubles and a fixed three-by-three subclass. It covers shape
 * queries, element addressing, shapes that collapse to an empty matrix, deep copies, and
 * assignment that keeps the target's buffer when the element count matches.
 */
#include "geo/base/CMatrix.h"

#include <gtest/gtest.h>

#include <climits>

#include "geo/base/C3Matrix.h"

namespace {

// Writes base + 10 i + j into each element, so a value shows its row and column; for example, (1,
// 2) with base 0 holds 12.
void Fill(CMatrix& m, double base) {
    for (int i = 0; i < m.RowNumber(); ++i)
        for (int j = 0; j < m.ColumnNumber(); ++j) m(i, j) = base + 10 * i + j;
}

TEST(CMatrix, ShapeAndRowMajorAccess) {
    CMatrix m(2, 3);
    EXPECT_EQ(m.RowNumber(), 2);
    EXPECT_EQ(m.ColumnNumber(), 3);
    EXPECT_EQ(m.IsSquare(), 0);
    Fill(m, 0);
    // Element (i, j) at i * columns + j: (1, 0) follows (0, 2).
    EXPECT_EQ(&m(1, 0), &m(0, 2) + 1);
    const CMatrix& c = m;
    EXPECT_EQ(c(1, 2), 12.0);

    const C3Matrix three;
    EXPECT_EQ(three.RowNumber(), 3);
    EXPECT_EQ(three.ColumnNumber(), 3);
    EXPECT_EQ(three.IsSquare(), 1);
}

TEST(CMatrix, ImpossibleShapesGiveAnEmptyMatrix) {
    // INT_MAX rows by 2 columns cannot be held, so, like a zero or negative dimension, it yields a
    // 0 by 0 matrix.
    const int shapes[][2] = {{0, 0}, {-1, 3}, {3, -1}, {INT_MAX, 2}};
    for (const auto& s : shapes) {
        const CMatrix m(s[0], s[1]);
        EXPECT_EQ(m.RowNumber(), 0) << s[0] << "x" << s[1];
        EXPECT_EQ(m.ColumnNumber(), 0) << s[0] << "x" << s[1];
    }
    const CMatrix empty;
    EXPECT_EQ(empty.RowNumber(), 0);
    EXPECT_EQ(empty.IsSquare(), 1);
}

TEST(CMatrix, CopiesAreDeep) {
    CMatrix a(2, 2);
    Fill(a, 1);
    const CMatrix b(a);
    a(0, 0) = -5;
    EXPECT_EQ(b(0, 0), 1.0);
    EXPECT_EQ(b(1, 1), 12.0);

    C3Matrix r;
    Fill(r, 0);
    C3Matrix s;
    s = r;
    r(2, 2) = -1;
    EXPECT_EQ(s(2, 2), 22.0);
    const C3Matrix t(s);
    EXPECT_EQ(t(1, 2), 12.0);
}

TEST(CMatrix, AssignmentReusesOrReplacesStorage) {
    CMatrix target(2, 3);
    const double* storage = &target(0, 0);
    CMatrix sameCount(3, 2);
    Fill(sameCount, 100);
    // 2 x 3 and 3 x 2 both hold six elements, so the assignment copies into the existing buffer
    // and only the shape changes.
    target = sameCount;
    EXPECT_EQ(&target(0, 0), storage) << "same element count keeps the storage";
    EXPECT_EQ(target.RowNumber(), 3);
    EXPECT_EQ(target.ColumnNumber(), 2);
    EXPECT_EQ(target(2, 1), 121.0);

    CMatrix bigger(4, 4);
    Fill(bigger, 0);
    target = bigger;
    EXPECT_EQ(target.RowNumber(), 4);
    EXPECT_EQ(target(3, 3), 33.0);

    target = CMatrix();
    EXPECT_EQ(target.RowNumber(), 0);
    EXPECT_EQ(target.ColumnNumber(), 0);

    // Self-assignment through a reference must leave the contents intact.
    CMatrix& self = bigger;
    bigger = self;
    EXPECT_EQ(bigger(3, 2), 32.0);
}

}  // namespace

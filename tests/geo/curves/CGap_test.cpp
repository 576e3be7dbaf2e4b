/*
 * Checks that a gap behaves as a pen-up jump between its two ends. It has no length, no pull-back
 * and no hit, and its linearization emits its start as a point and its end as a move. It merges
 * only with another gap.
 */
#include "geo/curves/CGap.h"

#include <gtest/gtest.h>

#include "support/TestCurves.h"

using testcurves::RecordingSink;

TEST(CGap, IsAPenUpJumpWithoutLength) {
    CGap gap(C3Point(1, 0, 0), C3Point(4, 4, 0));
    EXPECT_EQ(gap.Type(), TYPE_GAP);
    // Length is preset to -1 so the check proves that Length wrote 0 rather than leaving the value
    // untouched.
    double length = -1.0;
    ASSERT_EQ(gap.Length(length), GEO_OK);
    EXPECT_EQ(length, 0.0);
    C3Point foot;
    double t = 0.0, distance = 0.0;
    EXPECT_EQ(gap.PullBack(C3Point(2, 1, 0), foot, t, distance, 1e-9, 1e30), GEO_NO_RESULT);
    EXPECT_EQ(gap.HitTest(C3Point(1, 0, 0), 1e-3), 0);

    RecordingSink sink;
    ASSERT_EQ(gap.Linearize(1e-3, nullptr, sink), GEO_OK);
    ASSERT_EQ(sink.entries.size(), 2u);
    EXPECT_EQ(sink.entries[0].kind, RecordingSink::kPoint);
    EXPECT_EQ(sink.entries[0].point == C3Point(1, 0, 0), 1);
    EXPECT_EQ(sink.entries[1].kind, RecordingSink::kMove);
    EXPECT_EQ(sink.entries[1].point == C3Point(4, 4, 0), 1);
    EXPECT_EQ(sink.entries[1].t, 1.0);
    // With a sink built with 1, only the move to t = 0.5 is recorded: halfway from (1,0,0) to
    // (4,4,0) is (2.5,2,0).
    RecordingSink continuing(1);
    ASSERT_EQ(gap.LinearizeRange(0.0, 0.5, 1e-3, nullptr, continuing), GEO_OK);
    ASSERT_EQ(continuing.entries.size(), 1u);
    EXPECT_EQ(continuing.entries[0].kind, RecordingSink::kMove);
    EXPECT_EQ(continuing.entries[0].point == C3Point(2.5, 2, 0), 1);

    CCurve* clone = gap.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Type(), TYPE_GAP);
    delete clone;
}

TEST(CGap, MergesOnlyWithGaps) {
    CGap gap(C3Point(0, 0, 0), C3Point(1, 0, 0));
    CLine line(C3Point(1, 0, 0), C3Point(2, 0, 0));
    EXPECT_EQ(gap.CoalescedWith(&line), 0);
    CGap next(C3Point(1, 0, 0), C3Point(3, 0, 0));
    // The next gap starts where this one ends, so the merge moves this gap's end to (3,0,0).
    EXPECT_EQ(gap.CoalescedWith(&next), 1);
    C3Point a, b;
    gap.GetEnds(a, b);
    EXPECT_EQ(b == C3Point(3, 0, 0), 1);
}

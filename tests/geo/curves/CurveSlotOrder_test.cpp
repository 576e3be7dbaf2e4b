// The virtual-slot order of CCurve and of the line family is the exported
// virtual-table layout that callers compile against: a reordered or inserted
// declaration would send their calls to another operation. These tables pin
// each operation to its documented slot (the numbering of the comments in
// CCurve.h; the destructor is number 1 and fills the first two slots, the
// complete and the deleting destructor, so a documented number n >= 2 is
// vtable index n).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "geo/curves/CCurve.h"
#include "geo/curves/CLine.h"
#include "geo/curves/CRay.h"

namespace {

// The vtable index of a virtual member function, read from its pointer-to-
// member representation under the Itanium C++ ABI (g++ and clang on x86-64):
// two words, the first holding 1 + the byte offset of the slot. -1 when the
// member is not virtual.
template <class Member>
std::ptrdiff_t SlotOf(Member member) {
    static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t), "Itanium member pointer");
    std::ptrdiff_t words[2];
    std::memcpy(words, &member, sizeof words);
    if ((words[0] & 1) == 0) return -1;
    return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

struct SlotRow {
    const char* name;         // the operation
    std::ptrdiff_t expected;  // its documented number
    std::ptrdiff_t actual;    // the vtable index the compiler gave it
};

#define KV_SLOT(Class, name, number) \
    SlotRow { #name, number, SlotOf(&Class::name) }

void ExpectSlots(const SlotRow* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(rows[i].actual, rows[i].expected) << rows[i].name;
}

#if defined(__GXX_ABI_VERSION) && defined(__x86_64__)

TEST(CurveSlotOrder, CurveBaseKeepsTheDocumentedOrder) {
    const SlotRow rows[] = {
        KV_SLOT(CCurve, Clone, 2),
        KV_SLOT(CCurve, Start, 3),
        KV_SLOT(CCurve, End, 4),
        KV_SLOT(CCurve, Period, 5),
        KV_SLOT(CCurve, EvaluateCurvature, 6),
        KV_SLOT(CCurve, EvaluateDerivatives, 7),
        KV_SLOT(CCurve, EvaluateTangent, 8),
        KV_SLOT(CCurve, Evaluate, 9),
        KV_SLOT(CCurve, Type, 10),
        KV_SLOT(CCurve, Complexity, 11),
        KV_SLOT(CCurve, PullIntoDomain, 12),
        KV_SLOT(CCurve, Planar, 13),
        KV_SLOT(CCurve, AffineInvariant, 14),
        KV_SLOT(CCurve, Rational, 15),
        KV_SLOT(CCurve, Degenerate, 16),
        KV_SLOT(CCurve, EvaluateRational, 17),
        KV_SLOT(CCurve, MoveEndPoint, 18),
        KV_SLOT(CCurve, UpdateExtents, 19),
        KV_SLOT(CCurve, UpdateTightExtents, 20),
        KV_SLOT(CCurve, Length, 21),
        KV_SLOT(CCurve, UpdateAreaIntegral, 22),
        KV_SLOT(CCurve, PullBack, 23),
        KV_SLOT(CCurve, PullBackNear, 24),
        KV_SLOT(CCurve, GetNearestPoint, 25),
        KV_SLOT(CCurve, HitTest, 26),
        KV_SLOT(CCurve, ProjectedPullBack, 27),
        KV_SLOT(CCurve, Linearize, 28),
        KV_SLOT(CCurve, LinearizeRange, 29),
        KV_SLOT(CCurve, Closed, 30),
        KV_SLOT(CCurve, GetSeedParameters, 31),
        KV_SLOT(CCurve, SetDomain, 32),
        KV_SLOT(CCurve, TrimStart, 33),
        KV_SLOT(CCurve, TrimEnd, 34),
        KV_SLOT(CCurve, Trim, 35),
        KV_SLOT(CCurve, GetBreakParameters, 36),
        KV_SLOT(CCurve, GetArcLengthCurve, 37),
        KV_SLOT(CCurve, NextBreakParameter, 38),
        KV_SLOT(CCurve, GetFlatteningParameters, 39),
        KV_SLOT(CCurve, EstimateSamplingError, 40),
        KV_SLOT(CCurve, Transform, 41),
        KV_SLOT(CCurve, GetTransformed, 42),
        KV_SLOT(CCurve, Reverse, 43),
        KV_SLOT(CCurve, SelfIntersect, 44),
        KV_SLOT(CCurve, ProjSelfIntersect, 45),
        KV_SLOT(CCurve, Integrate, 46),
        KV_SLOT(CCurve, Serialize, 47),
        KV_SLOT(CCurve, SerializedSize, 48),
        KV_SLOT(CCurve, Curvature, 49),
        KV_SLOT(CCurve, Translate, 50),
        KV_SLOT(CCurve, Approximate, 51),
        KV_SLOT(CCurve, Offset, 52),
        KV_SLOT(CCurve, AcceptGeneric, 53),
        KV_SLOT(CCurve, Accept, 54),
        KV_SLOT(CCurve, IsAxisAligned, 55),
        KV_SLOT(CCurve, CheckOffset, 56),
        KV_SLOT(CCurve, GetStartPoint, 57),
        KV_SLOT(CCurve, GetEndPoint, 58),
        KV_SLOT(CCurve, Bounded, 59),
        KV_SLOT(CCurve, FindTangentAlong, 60),
        KV_SLOT(CCurve, PerpendicularThru, 61),
        KV_SLOT(CCurve, NearestIntercept, 62),
        KV_SLOT(CCurve, CountIntercepts, 63),
        KV_SLOT(CCurve, GetPolylineEdges, 64),
        KV_SLOT(CCurve, NextSlice, 65),
        KV_SLOT(CCurve, CoalescedWith, 66),
        KV_SLOT(CCurve, ProjectTo, 67),
        KV_SLOT(CCurve, GetLengthBetween, 68),
        KV_SLOT(CCurve, GetPointAtArcLength, 69),
        KV_SLOT(CCurve, GetPointsWithEqualInterval, 70),
        KV_SLOT(CCurve, GetPointsWithEqualArcLength, 71),
        KV_SLOT(CCurve, GetUserData, 72),
        KV_SLOT(CCurve, SetUserData, 73),
        KV_SLOT(CCurve, GetBezierPieces, 74),
        KV_SLOT(CCurve, RefinePiece, 75),
    };
    ExpectSlots(rows, sizeof rows / sizeof rows[0]);
}

// The line family appends its own operations right after the base's last
// slot, and the ray one more after those; a virtual added to CCurve's end
// would move all of these.
TEST(CurveSlotOrder, LineFamilyAppendsInTheDocumentedOrder) {
    const SlotRow rows[] = {
        KV_SLOT(CLine, SetOrigin, 76),        KV_SLOT(CLine, Origin, 77),
        KV_SLOT(CLine, Direction, 78),        KV_SLOT(CLine, GetEnds, 79),
        KV_SLOT(CLine, Velocity, 80),         KV_SLOT(CLine, SetStartPoint, 81),
        KV_SLOT(CLine, SetEndPoint, 82),      KV_SLOT(CLine, EvaluateUnitTangent, 83),
        KV_SLOT(CLine, ProjectToXYPlane, 84), KV_SLOT(CLine, IsDegenerated, 85),
        KV_SLOT(CRay, EvaluateRay, 86),
    };
    ExpectSlots(rows, sizeof rows / sizeof rows[0]);
}

#else

TEST(CurveSlotOrder, NeedsTheItaniumAbi) { GTEST_SKIP() << "slot indices read the Itanium ABI"; }

#endif

#undef KV_SLOT

}  // namespace

/*
 * Checks the text-to-number helpers for KVector2, KVector3 and KMatrix4, the node readers built on
 * them and Vector2ToString. The tables fix which characters split pieces, that empty pieces are
 * skipped while non-numeric ones read as 0, and that short input is zero-filled for vectors and
 * identity-filled for matrices.
 */
#include "core/CfoDocument.h"

#include "math/kmatrix4.h"
#include "math/kvector2.h"
#include "math/kvector3.h"

#include <gtest/gtest.h>

#include <string>

TEST(CfoVectors, ParseVector3SkipsEmptyPiecesAndZeroFills)
{
    // From the rows: "\b" and "\n" split like commas but a tab does not, so "1\t2" reads as 1;
    // ",,3" puts 3 in x; "a" takes a slot as 0; a fourth number is ignored.
    const struct
    {
        const char* text;
        float x, y, z;
    } cases[] = {
        {"1,2,3", 1, 2, 3},   {"1,2", 1, 2, 0},     {",,3", 3, 0, 0},          {"", 0, 0, 0},
        {"1\b2\n3", 1, 2, 3}, {"1,2,3,4", 1, 2, 3}, {"a,2.5,-1", 0, 2.5f, -1}, {" 4 ,5", 4, 5, 0},
        {"1\t2,3", 1, 3, 0},
    };
    for (const auto& c : cases) {
        const KVector3 v = ParseVector3(c.text);
        EXPECT_EQ(v.x, c.x) << c.text;
        EXPECT_EQ(v.y, c.y) << c.text;
        EXPECT_EQ(v.z, c.z) << c.text;
    }
    const KVector2 w = ParseVector2("5");
    EXPECT_EQ(w.x, 5.0f);
    EXPECT_EQ(w.y, 0.0f);
    // The leading empty piece is skipped and only the first two numbers are used.
    const KVector2 u = ParseVector2(",7,8,9");
    EXPECT_EQ(u.x, 7.0f);
    EXPECT_EQ(u.y, 8.0f);
}

TEST(CfoVectors, ReadersUseTheChildValue)
{
    CfoDocument document;
    // Parsing removes the spaces after the commas, so the reader sees "1,2,3".
    ASSERT_TRUE(document.Parse("pos=1, 2, 3;size=640,480;"));
    KVector3 pos(9, 9, 9);
    KVector2 size(9, 9);
    EXPECT_TRUE(document.ReadVector3("pos", &pos));
    EXPECT_TRUE(document.ReadVector2("size", &size));
    EXPECT_EQ(pos.x, 1.0f);
    EXPECT_EQ(pos.z, 3.0f);
    EXPECT_EQ(size.y, 480.0f);

    KVector3 keep(9, 9, 9);
    KVector2 keep2(9, 9);
    EXPECT_FALSE(document.ReadVector3("missing", &keep));
    EXPECT_FALSE(document.ReadVector2("missing", &keep2));
    EXPECT_EQ(keep.y, 9.0f);
    EXPECT_EQ(keep2.x, 9.0f);
}

TEST(CfoVectors, Vector2ToStringHasNoTrailingNul)
{
    EXPECT_EQ(Vector2ToString(KVector2(1.5f, -2.0f)), "1.5,-2");
    // Six significant digits, an exponent for large values and no trailing zeros; whole-string
    // comparison means an extra NUL would change the length.
    EXPECT_EQ(Vector2ToString(KVector2(0.0f, 1234567.0f)), "0,1.23457e+06");
    EXPECT_EQ(Vector2ToString(KVector2(0.1f, 100.0f)), "0.1,100");
}

TEST(CfoMatrix, ColumnsFillTheUpperThreeRows)
{
    // Each group of three numbers is a column of the upper three rows, so 10,11,12 become column 3
    // and row 3 stays 0,0,0,1.
    const KMatrix4 m = ParseMatrix4("1,2,3,4,5,6,7,8,9,10,11,12");
    const float expected[4][4] = {{1, 4, 7, 10}, {2, 5, 8, 11}, {3, 6, 9, 12}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m[r][c], expected[r][c]) << r << "," << c;
}

// Entries without a number keep the identity's value, never garbage.
TEST(CfoMatrix, MissingNumbersKeepTheIdentity)
{
    const KMatrix4 none = ParseMatrix4("");
    // The empty piece is skipped, so 5 and 6 fill m[0][0] and m[1][0], the two entries the loop
    // below exempts.
    const KMatrix4 two = ParseMatrix4("5,,6");
    // Fourteen numbers: the two past twelve are ignored, leaving m[3][3] at 1.
    const KMatrix4 extra = ParseMatrix4("1,0,0,0,1,0,0,0,1,5,0,2,99,98");
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(none.m[r][c], KMatrix4::IDENTITY.m[r][c]);
            if (!(c == 0 && r < 2)) {
                EXPECT_EQ(two.m[r][c], KMatrix4::IDENTITY.m[r][c]);
            }
        }
    }
    EXPECT_EQ(two.m[0][0], 5.0f);
    EXPECT_EQ(two.m[1][0], 6.0f);
    EXPECT_EQ(extra.GetTrans().x, 5.0f);
    EXPECT_EQ(extra.GetTrans().z, 2.0f);
    EXPECT_EQ(extra.m[3][3], 1.0f);
}

TEST(CfoMatrix, ReadMatrix4TakesTheFirstItemOfTheKey)
{
    CfoDocument document;
    // The block's first item is the bare comma list read as twelve numbers; bare is a plain leaf
    // with no items.
    ASSERT_TRUE(document.Parse("transf={1,0,0,0,1,0,0,0,1,5,0,2}bare=1;"));
    KMatrix4 m = KMatrix4::ZERO;
    EXPECT_TRUE(document.ReadMatrix4("transf", &m));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f);
    EXPECT_EQ(m.GetTrans().x, 5.0f);
    EXPECT_EQ(m.GetTrans().y, 0.0f);
    EXPECT_EQ(m.GetTrans().z, 2.0f);
    EXPECT_EQ(m.m[3][3], 1.0f);

    // A key without braces is found but holds no item: untouched, still true.
    KMatrix4 keep = KMatrix4::ZERO;
    EXPECT_TRUE(document.ReadMatrix4("bare", &keep));
    EXPECT_EQ(keep.m[0][0], 0.0f);
    EXPECT_FALSE(document.ReadMatrix4("missing", &keep));
}

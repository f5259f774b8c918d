/*
 * Cuts a triangle by a plane. SplitFace walks the face's edges and appends a SplitSegment vertex
 * to mVertices wherever an edge changes side. It then fans the polygon from its cut vertices into
 * triangles, each placed in the negative or the positive list.
 */
#include "world/ABTTreeBuilder.h"

#include "math/kmath.h"

#include <iostream>

namespace {

// One corner of the polygon being cut: a vertex and its side, -1 or +1 for
// the face's corners, 0 for cut vertices.
struct PolygonEntry
{
    std::uint32_t vertex;
    int sign;
};

} // namespace

void ABTTreeBuilder::SplitFace(const KPlane& plane, std::size_t index,
                               const std::vector<ABTFace>& faces, std::vector<ABTFace>& negative,
                               std::vector<ABTFace>& positive)
{
    const ABTFace face = faces[index];
    // Three corners plus at most one cut per edge fit in six entries.
    PolygonEntry polygon[6];
    std::size_t size = 0;
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t a = face.vertices[c];
        const std::uint32_t b = face.vertices[(c + 1) % 3];
        const KPlane::Side sideA = plane.GetSide(mVertices[a].position);
        const KPlane::Side sideB = plane.GetSide(mVertices[b].position);
        // Any side other than negative counts as +1, including a point on the plane.
        polygon[size++] = PolygonEntry{a, sideA == KPlane::NEGATIVE_SIDE ? -1 : 1};
        if (sideA != sideB) {
            // Copied first: the push may move the vertex list.
            const ABTVertex cut = SplitSegment(mVertices[a], mVertices[b], plane);
            mVertices.push_back(cut);
            polygon[size++] = PolygonEntry{static_cast<std::uint32_t>(mVertices.size() - 1), 0};
        }
    }

    // Clip ears at cut vertices until one triangle is left.
    std::size_t i = 0;
    std::size_t skipped = 0;
    // Example: corner A is negative, B and C are positive, and the cuts are X on AB and Y on CA,
    // giving A X B C Y. X yields X B C (positive, B removed), then X C Y (positive, C removed),
    // then X Y A (Y is a cut and A is -1, so negative), leaving A X.
    while (size > 2) {
        if (polygon[i].sign != 0) {
            i = (i + 1) % size;
            // No cut vertex left: nothing more to emit.
            if (++skipped > size)
                break;
            continue;
        }
        skipped = 0;
        const PolygonEntry& second = polygon[(i + 1) % size];
        const PolygonEntry& third = polygon[(i + 2) % size];
        ABTFace piece;
        piece.material = face.material;
        piece.vertices[0] = polygon[i].vertex;
        piece.vertices[1] = second.vertex;
        piece.vertices[2] = third.vertex;
        // The middle corner decides, or the third when the middle is a cut. It is read before the
        // shift below overwrites the entries that second and third refer to.
        const int side = second.sign != 0 ? second.sign : (third.sign == -1 ? -1 : 1);
        (side < 0 ? negative : positive).push_back(piece);
        const std::size_t removed = (i + 1) % size;
        for (std::size_t k = removed; k + 1 < size; ++k)
            polygon[k] = polygon[k + 1];
        --size;
        i = 0;
    }
}

ABTVertex ABTTreeBuilder::SplitSegment(const ABTVertex& a, const ABTVertex& b,
                                       const KPlane& plane) const
{
    // Example: da = 2 and db = -6 give f = 2 / 8 = 0.25, a quarter of the way from a to b. Equal
    // distances leave f at 0, so the result takes a's values.
    const float da = plane.GetDistance(a.position);
    const float db = plane.GetDistance(b.position);
    float f = 0.0f;
    if (da != db)
        f = KMath::Clamp(da / (da - db), 0.0f, 1.0f);
    else
        std::cout << "ABTTreeBuilder::SplitSegment segment division error" << std::endl;
    ABTVertex v;
    v.position = a.position + (b.position - a.position) * f;
    v.normal = (b.normal * f + a.normal * (1.0f - f)).NormalizedCopy();
    v.texCoord = b.texCoord * f + a.texCoord * (1.0f - f);
    v.colour = KMath::Clamp(b.colour * f + a.colour * (1.0f - f), 0.0f, 1.0f);
    return v;
}

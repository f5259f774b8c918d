#include "render/SkinnedModel.h"

#include "gl/GLEntryPoints.h"
#include "platform/AuxShapes.h"

namespace {

void ClientUnit(GLenum unit)
{
    if (GLExt.ClientActiveTexture)
        GLExt.ClientActiveTexture(unit);
}

void Vertex(const KVector3& v)
{
    glVertex3f(v.x, v.y, v.z);
}

} // namespace

void SkinnedModel::Render() const
{
    if (mCornerCount == 0)
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mPositions.data());
    glNormalPointer(GL_FLOAT, 0, mNormals.data());
    // The skinning program reads the weights as the primary colour and the
    // bone indices as texture coordinates of set 1.
    glColorPointer(4, GL_FLOAT, 0, mBoneWeights.data());
    ClientUnit(GL_TEXTURE0_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, mTexCoords.data());
    ClientUnit(GL_TEXTURE1_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(4, GL_FLOAT, 0, mBoneIndices.data());

    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mCornerCount), GL_UNSIGNED_SHORT,
                   mIndices.data());

    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    ClientUnit(GL_TEXTURE0_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// One strip down the first-child chain from `bone`, starting at its parent;
// the other children start strips of their own. A bone without children ends
// its strip 5 units along its X axis.
void SkinnedModel::DrawBoneStrip(int bone) const
{
    glBegin(GL_LINE_STRIP);
    if (const Bone* parent = ParentOf(mBones[bone]))
        Vertex(parent->world.translation);
    int at = bone;
    for (;;) {
        const Bone& b = mBones[at];
        Vertex(b.world.translation);
        if (b.children.empty()) {
            Vertex(b.world.translation + b.world.rotation.XAxis() * 5.0f);
            break;
        }
        at = b.children.front();
    }
    glEnd();
    for (at = bone;;) {
        const Bone& b = mBones[at];
        if (b.children.empty())
            break;
        for (std::size_t c = 1; c < b.children.size(); ++c)
            DrawBoneStrip(b.children[c]);
        at = b.children.front();
    }
}

void SkinnedModel::DrawSkeleton() const
{
    if (!ValidBone(mRootBone))
        return;
    glLineWidth(3.0f);
    glColor3f(0.5f, 0.5f, 1.0f);
    DrawBoneStrip(mRootBone);
    glColor3f(1.0f, 1.0f, 1.0f);
    for (const Bone& b : mBones) {
        glPushMatrix();
        glTranslatef(b.world.translation.x, b.world.translation.y, b.world.translation.z);
        AuxSolidCube(1.0);
        glPopMatrix();
    }
    glLineWidth(1.0f);
}

/*
 * Draws the debug-view shapes with immediate-mode GL and GLU. The cone comes from a GLU quadric
 * that is made and freed inside each call. The box and cube send fixed vertex tables between
 * glBegin and glEnd.
 */
#include "platform/AuxShapes.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {
const int kConeSlices = 16;
const int kConeStacks = 4;
} // namespace

void AuxSolidCone(double radius, double height)
{
    // Built anew each call: a cached display list would outlive the context
    // that made it when the window is re-created.
    GLUquadric* quadric = gluNewQuadric();
    if (quadric == nullptr)
        return;
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    // A top radius of 0 closes the side to a point, which gives the cone's mantle over 16 slices
    // and 4 stacks.
    gluCylinder(quadric, radius, 0.0, height, kConeSlices, kConeStacks);
    // The base faces -z.
    gluQuadricOrientation(quadric, GLU_INSIDE);
    // One loop is enough for a flat disc, and it uses the same slice count as the side so their
    // rims meet.
    gluDisk(quadric, 0.0, radius, kConeSlices, 1);
    gluDeleteQuadric(quadric);
}

void AuxWireBox(double width, double height, double depth)
{
    const double x = width / 2.0;
    const double y = height / 2.0;
    const double z = depth / 2.0;
    // Indices 0 to 3 walk the face at z = -depth/2 and indices 4 to 7 the same corners at
    // +depth/2, so corner i + 4 sits straight in front of corner i.
    const double corners[8][3] = {{-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z},
                                  {-x, -y, z},  {x, -y, z},  {x, y, z},  {-x, y, z}};
    // Two rings of four edges, plus four edges joining the rings.
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    glBegin(GL_LINES);
    for (const auto& edge : edges) {
        glVertex3dv(corners[edge[0]]);
        glVertex3dv(corners[edge[1]]);
    }
    glEnd();
}

void AuxSolidCube(double size)
{
    const double h = size / 2.0;
    // Corners counterclockwise seen from outside.
    const double faces[6][4][3] = {{{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}},
                                   {{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}},
                                   {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}},
                                   {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}},
                                   {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}},
                                   {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}};
    const double normals[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
        glNormal3dv(normals[f]);
        for (int c = 0; c < 4; ++c)
            glVertex3dv(faces[f][c]);
    }
    glEnd();
}

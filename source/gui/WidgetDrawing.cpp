/*
 * Widget drawing helpers: BeginWidget and EndWidget bracket an element with a pushed model-view
 * matrix, and the quad and debug outline draw its rectangle centred on the origin.
 */
#include "gui/WidgetDrawing.h"

#include "core/EngineSettings.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"

void BeginWidget(const KVector2& screenPos)
{
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(screenPos.x, screenPos.y, 0.0f);
}

void EndWidget()
{
    glPopMatrix();
}

void DrawElementQuad(const KVector2& size)
{
    DrawQuad(-size.x / 2.0f, size.y / 2.0f, size.x / 2.0f, -size.y / 2.0f);
}

void DrawDebugOutline(const KVector2& size)
{
    if (!r_debug)
        return;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor3f(1.0f, 1.0f, 0.0f);
    DrawElementQuad(size);
    // Restores fill mode so later widgets draw solid.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

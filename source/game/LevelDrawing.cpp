/*
 * Sets the global GL state that the level's mesh entities share: linear fog, the lit-mesh vertex
 * program with its matrices and light, and the state for physics debug drawing. None of these
 * functions restores earlier state, so each caller sets what it needs before drawing.
 */
#include "game/LevelDrawing.h"

#include "render/CgProgram.h"
#include "render/CgRuntime.h"

void EnableLevelFog(GLenum coordinateSource)
{
    const GLfloat colour[4] = {0.5f, 0.5f, 0.55f, 1.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, colour);
    glFogf(GL_FOG_START, 0.0f);
    // The linear fog factor is (1 - c) / (1 - 0): a coordinate of 0.5 gives half fog, and 1 or
    // more gives full fog colour.
    glFogf(GL_FOG_END, 1.0f);
    glHint(GL_FOG_HINT, GL_NICEST);
    glFogi(GL_FOG_COORDINATE_SOURCE, static_cast<GLint>(coordinateSource));
    glEnable(GL_FOG);
}

void BindLitMeshProgram(CgProgram* program)
{
    CgProgram::EnableProfile(&VertexProfile);
    // The program is dereferenced directly, so a null pointer must not be passed.
    program->Bind();
    program->SetStateMatrix("ModelViewProj", SHADER_MODELVIEW_PROJECTION_MATRIX,
                            SHADER_MATRIX_IDENTITY);
    program->SetStateMatrix("ModelView", SHADER_MODELVIEW_MATRIX, SHADER_MATRIX_INVERSE);
    program->SetParameter3fv("LigthPos", KVector3(0.0f, 0.0f, 100.0f));
    program->SetParameter3fv("LigthColor", KVector3(1.0f, 1.0f, 0.6f));
}

void EndLitMeshProgram()
{
    CgProgram::DisableProfile(&VertexProfile);
}

void EnterPhysicsDebugState(GLenum polygonMode)
{
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
}

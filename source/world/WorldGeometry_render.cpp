#include "world/WorldGeometry.h"

#include "core/EngineSettings.h"
#include "core/RenderQueue.h"
#include "gl/GLEntryPoints.h"
#include "math/kvector3.h"
#include "render/CgRuntime.h"
#include "render/Frustum.h"

namespace {

// Set by value: the fog-coordinate extension's names are not relied on.
const GLenum FogCoordinateSource = 0x8450; // GL_FOG_COORDINATE_SOURCE
const GLenum FogCoordinate = 0x8451;       // GL_FOG_COORDINATE

// The simple path's point light sits above the middle of the level.
const KVector3 SimpleLightPosition(0.0f, 0.0f, 100.0f);
// The advanced path's light: a position for the vertex half, the direction
// towards it for the fragment half.
const KVector3 AdvancedLightPosition(100.0f, 100.0f, 150.0f);
const KVector3 LightColour(1.0f, 1.0f, 0.6f);

void SetFog()
{
    const GLfloat colour[4] = {0.55f, 0.5f, 0.4f, 1.0f};
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, colour);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 1.0f);
    glHint(GL_FOG_HINT, GL_NICEST);
    glFogi(FogCoordinateSource, FogCoordinate);
}

} // namespace

void WorldGeometry::BeginState()
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glPushMatrix();
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.2f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void WorldGeometry::SetMatrices()
{
    CgProgram* program = mVertexProgram.Get();
    program->SetStateMatrix("ModelViewProj", SHADER_MODELVIEW_PROJECTION_MATRIX,
                            SHADER_MATRIX_IDENTITY);
    program->SetStateMatrix("ModelView", SHADER_MODELVIEW_MATRIX, SHADER_MATRIX_INVERSE);
}

void WorldGeometry::Render(RenderQueue* queue)
{
    // No Scene has drawn yet: there is no view to draw from.
    if (queue == nullptr || queue->GetCamera() == nullptr)
        return;
    if (mHasFragmentPrograms && r_advanced_shading) {
        RenderAdvanced(queue);
        return;
    }
    BeginState();
    SetFog();
    glEnable(GL_DEPTH_TEST);

    CgProgram* program = mVertexProgram.Get();
    CgProgram::EnableProfile(&VertexProfile);
    program->Bind();
    SetMatrices();
    program->SetParameter3fv("LigthPos", SimpleLightPosition);
    program->SetParameter3fv("LigthColor", LightColour);

    mTree.Render(queue->GetCamera(), r_abt_render_mode);

    CgProgram::DisableProfile(&VertexProfile);
    glPopMatrix();
    glDisable(GL_ALPHA_TEST);
}

void WorldGeometry::RenderAdvanced(RenderQueue* queue)
{
    if (queue == nullptr || queue->GetCamera() == nullptr)
        return;
    const Frustum* camera = queue->GetCamera();
    BeginState();

    CgProgram* vertex = mVertexProgram.Get();
    CgProgram::EnableProfile(&VertexProfile);
    vertex->Bind();
    SetMatrices();
    vertex->SetParameter3fv("LigthPos", AdvancedLightPosition);
    vertex->SetParameter3fv("LigthColor", LightColour);
    vertex->SetParameter3fv("CameraPos", camera->eye);

    CgProgram* fragment = mFragmentProgram.Get();
    CgProgram::EnableProfile(&FragmentProfile);
    fragment->Bind();
    // Left unnormalised: the program normalises it per pixel.
    fragment->SetParameter3fv("CameraDir", camera->eye - camera->target);
    fragment->SetParameter3fv("LigthPos", AdvancedLightPosition.NormalizedCopy());
    fragment->SetParameter3fv("LigthColor", LightColour);

    mTree.Render(queue->GetCamera(), r_abt_render_mode);

    CgProgram::DisableProfile(&VertexProfile);
    CgProgram::DisableProfile(&FragmentProfile);
    glPopMatrix();
    glDisable(GL_ALPHA_TEST);
}

/*
 * Draws the Player's skinned model with a Cg vertex program, either on a simple path or, when
 * "r_advanced_shading" is set, on an advanced path that adds a fragment program with diffuse and
 * normal maps. Both paths push the matrix, place the model and bind its texture through
 * PlaceAndBindTexture, set the transform and skinning parameters, render the model, then disable
 * the profiles, pop the matrix and turn texturing and fog off. The light's colour and position are
 * fixed here.
 */
#include "game/Player.h"

#include "core/EngineSettings.h"
#include "core/RenderQueue.h"
#include "game/LevelDrawing.h"
#include "gl/GLEntryPoints.h"
#include "render/CgRuntime.h"
#include "render/Frustum.h"
#include "render/SkinningParameters.h"

namespace {

// Shared by both paths; the fragment program receives the position normalised.
const KVector3 LightColour(1.0f, 1.0f, 0.6f);
const KVector3 LightPosition(100.0f, 100.0f, 150.0f);

void SetTransformMatrices(CgProgram* program)
{
    // The combined matrix goes in as it is; the modelview is passed inverted.
    program->SetStateMatrix("ModelViewProj", SHADER_MODELVIEW_PROJECTION_MATRIX,
                            SHADER_MATRIX_IDENTITY);
    program->SetStateMatrix("ModelView", SHADER_MODELVIEW_MATRIX, SHADER_MATRIX_INVERSE);
}

}

void Player::Render(RenderQueue* queue)
{
    if (r_advanced_shading)
        RenderAdvanced(queue);
    else
        RenderSimple();
}

// The model's place and filtered texture, shared by both paths. The texture
// is bound first so that the filters land on it and not on whatever was bound.
void Player::PlaceAndBindTexture() const
{
    // The model sits 2 units below the ground plane, and the +90 turns the body's angle into the
    // model's facing, so angle 0 draws it rotated a quarter turn about Z.
    glTranslatef(mPosition.x, mPosition.y, -2.0f);
    glRotatef(mBody.GetAngle() + 90.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    mDiffuseTexture.Get()->Bind();
    // Without the extension the parameter is an error.
    if (r_anisotropic_filtering > 1.0f && MaxAnisotropy > 1.0f)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, r_anisotropic_filtering);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Scaling after the translation scales only the model, not where it stands.
    glScalef(1.22f, 1.22f, 1.22f);
}

void Player::RenderSimple()
{
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // Only the simple path enables the level fog, though both paths turn GL_FOG off afterwards.
    EnableLevelFog(GL_FOG_COORDINATE);
    PlaceAndBindTexture();
    CgProgram* program = mShader.Get();
    CgProgram::EnableProfile(&VertexProfile);
    program->Bind();
    SetTransformMatrices(program);
    program->SetParameter3fv("LigthColor", LightColour);
    SetSkinningParameters(*program, mModel);
    glColor3f(1.0f, 1.0f, 1.0f);
    mModel.Render();
    CgProgram::DisableProfile(&VertexProfile);
    glPopMatrix();
    // These come after glPopMatrix because popping restores only the matrix, not enabled state.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
}

void Player::RenderAdvanced(RenderQueue* queue)
{
    // Without a camera in the queue the Player's own follow camera stands in.
    const Frustum* camera = queue != nullptr ? queue->GetCamera() : nullptr;
    // The eye feeds CameraPos and eye minus target feeds CameraDir, pointing from target to eye
    // and not normalised: eye (0,-10,5) and target (0,0,0) give (0,-10,5).
    const KVector3 eye = camera != nullptr ? camera->eye : mCameraEye;
    const KVector3 target = camera != nullptr ? camera->target : mCameraTarget;

    glPushMatrix();
    glDisable(GL_CULL_FACE);
    PlaceAndBindTexture();
    CgProgram* vertex = mAdvancedVertexProgram.Get();
    CgProgram::EnableProfile(&VertexProfile);
    vertex->Bind();
    SetTransformMatrices(vertex);
    vertex->SetParameter3fv("LigthPos", LightPosition);
    vertex->SetParameter3fv("LigthColor", LightColour);
    vertex->SetParameter3fv("CameraPos", eye);
    SetSkinningParameters(*vertex, mModel);

    CgProgram* fragment = mAdvancedFragmentProgram.Get();
    CgProgram::EnableProfile(&FragmentProfile);
    fragment->Bind();
    fragment->SetParameter3fv("CameraDir", eye - target);
    fragment->SetStateMatrix("ModelView", SHADER_MODELVIEW_MATRIX, SHADER_MATRIX_INVERSE);
    fragment->SetParameter3fv("LigthPos", LightPosition.NormalizedCopy());
    fragment->SetParameter3fv("LigthColor", LightColour);
    fragment->SetTextureParameter("diffuse_map", mDiffuseTexture.Get()->GetTexture());
    fragment->SetTextureParameter("normal_map", mNormalTexture.Get()->GetTexture());
    // Both texture parameters are set before either is enabled, and they are disabled in reverse
    // order after the model is drawn.
    fragment->EnableTextureParameter("diffuse_map");
    fragment->EnableTextureParameter("normal_map");

    glColor3f(1.0f, 1.0f, 1.0f);
    mModel.Render();
    fragment->DisableTextureParameter("normal_map");
    fragment->DisableTextureParameter("diffuse_map");
    // Profiles are disabled in the reverse of the order they were enabled.
    CgProgram::DisableProfile(&FragmentProfile);
    CgProgram::DisableProfile(&VertexProfile);
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
}

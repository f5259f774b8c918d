/*
 * Implements the shared enemy base: it loads a skinned model, textures, a shader and up to four
 * animations, sets up the body and the animation channel, and draws the model with a shadow quad.
 * Render records whether the bounding box lies inside the camera frustum. Update rebuilds that box
 * from the body and uses the flag from the previous drawing to decide whether to advance the
 * animation. Animations are owned in a map keyed by id and deleted by the destructor. Register
 * must follow Load, because the channel is taken from the model's root bone and idle needs the
 * filed animations.
 */
#include "game/Enemy.h"

#include "core/CfoNode.h"
#include "core/EngineSettings.h"
#include "core/RenderQueue.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "render/CgRuntime.h"
#include "render/Frustum.h"
#include "render/LoadingScreen.h"
#include "render/SkeletalAnimation.h"
#include "render/SkinningParameters.h"
#include "resources/ResourceManager.h"

namespace {

// Set by value: the fog-coordinate extension's source and its explicit source.
const GLenum FogCoordinateSource = 0x8450;
const GLenum FogCoordinate = 0x8451;

// The animation keys of the "Enemy" node, by id.
const char* const AnimationKeys[] = {"ani_idle", "ani_walk", "ani_run", "ani_attack"};

}

// mInView starts false, so Update does not animate until a Render has found the enemy in view;
// health starts full at 100.
Enemy::Enemy() : mInView(false), mHealth(100.0f) {}

Enemy::~Enemy()
{
    // Each value was allocated by AddAnimation, and rejected ones were freed there, so every
    // pointer in the map is deleted exactly once.
    for (auto& entry : mAnimations)
        delete entry.second;
}

void Enemy::Register(EventManager*, SceneManager*, CollisionManager*)
{
    mBody.InitBody();
    mBody.SetRadius(30.0f);
    mBody.SetApproachOffset(5.0f);
    mBody.SetApproachGain(10.0f);
    // Channel 0 is tied to the model's root bone, so the mesh must already be loaded. PlayLooped
    // then starts animation id 0 with a 0.5 blend at speed 80.
    mAnimationPlayer.SetupChannel(0, 1.0f, 0.0f, mModel.GetRootBone());
    PlayLooped(0, 0.5f, 80.0f);
}

void Enemy::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void Enemy::Destroy(int, ResourceManager*) {}

void Enemy::Load(CfoNode* node, ResourceManager* resourceManager)
{
    if (node == nullptr)
        return;
    // The loading screen is shown before any resource is requested.
    ShowLoadingScreen("Loading enemy...", true);
    mBody.Load(node->FindChild("PhysicsCharacter"));
    std::string name;
    // Without a resource manager the texture, shadow and shader handles stay unset, while the mesh
    // and animations still load from their files.
    if (resourceManager != nullptr) {
        if (node->ReadString("texture", &name))
            resourceManager->Get(mTexture, name);
        resourceManager->Get(mShadowTexture, ShadowTexture);
        if (node->ReadString("shader", &name))
            resourceManager->Get(mShader, name);
    }
    // The mesh is loaded before the animations so that AddAnimation can bind each one to its
    // bones.
    if (node->ReadString("mesh", &name))
        mModel.Load(name);
    // Ids follow the order of AnimationKeys. A missing key leaves that id unfiled, and
    // GetAnimation then returns null for it.
    for (int id = 0; id < 4; ++id) {
        if (node->ReadString(AnimationKeys[id], &name))
            AddAnimation(name, id);
    }
}

void Enemy::PreRender(RenderQueue*) {}

void Enemy::PostRender() {}

void Enemy::SetDisabled(bool disabled)
{
    // Re-enabling is refused while health is zero or below, so both the body and the entity stay
    // disabled.
    if (!disabled && mHealth <= 0.0f)
        return;
    mBody.SetDisabled(disabled);
    Entity::SetDisabled(disabled);
}

void Enemy::AddAnimation(const std::string& fileName, int id)
{
    SkeletalAnimation* animation = new SkeletalAnimation();
    // A file that fails to load, or an id already filed, frees the new animation; the map keeps
    // its first entry and nothing leaks.
    if (!animation->Load(fileName) || mAnimations.count(id) != 0) {
        delete animation;
        return;
    }
    animation->BindToModel(mModel);
    mAnimations[id] = animation;
}

SkeletalAnimation* Enemy::GetAnimation(int id) const
{
    const auto found = mAnimations.find(id);
    return found == mAnimations.end() ? nullptr : found->second;
}

void Enemy::PlayLooped(int id, float blendTime, float speed)
{
    mAnimationPlayer.PlayLooped(GetAnimation(id), blendTime, speed, 0);
}

void Enemy::Update(float now)
{
    const KVector2 p = mBody.GetPosition();
    const float r = mBody.GetBoundingCircle().radius;
    // The box is the body's bounding circle squared off. At (50, 20) with radius 30 it spans x 20
    // to 80 and y -10 to 50, with z from 0 to 100 for height.
    mBounds.SetExtents(KVector3(p.x - r, p.y - r, 0.0f), KVector3(p.x + r, p.y + r, 100.0f));
    // mInView comes from the previous Render, so an enemy off camera keeps its pose until it is
    // next drawn in view.
    if (mInView)
        mAnimationPlayer.Update(mModel, now);
}

void Enemy::Render(RenderQueue* queue)
{
    const Frustum* camera = queue != nullptr ? queue->GetCamera() : nullptr;
    // With no queue or no camera the enemy counts as visible, so it is drawn and, on the next
    // Update, animated.
    mInView = camera == nullptr || camera->IsVisible(mBounds);
    if (!mInView)
        return;
    glEnable(GL_CULL_FACE);
    const GLfloat fogColour[4] = {0.65f, 0.6f, 0.4f, 0.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fogColour);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 1.0f);
    glHint(GL_FOG_HINT, GL_NICEST);
    // The fog source is switched to explicit coordinates, so the 0 to 1 linear range applies to
    // per-vertex fog values rather than to depth.
    glFogi(FogCoordinateSource, FogCoordinate);
    glEnable(GL_FOG);

    glPushMatrix();
    const KVector2 p = mBody.GetPosition();
    glTranslatef(p.x, p.y, 0.0f);
    // The body's angle is offset by a quarter turn for the model, and the 0.8 scale applies to
    // both the model and the shadow drawn inside the same matrix.
    glRotatef(mBody.GetAngle() + 90.0f, 0.0f, 0.0f, 1.0f);
    glScalef(0.8f, 0.8f, 0.8f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    DrawModel();
    // The shadow is drawn after the model within the pushed matrix, so it inherits the
    // translation, turn and scale.
    DrawShadow();
    glPopMatrix();
}

void Enemy::DrawModel()
{
    glBindTexture(GL_TEXTURE_2D, mTexture.Get()->GetTexture());
    // Anisotropic filtering is raised only when the setting asks for more than 1 and the hardware
    // maximum is also above 1.
    if (r_anisotropic_filtering > 1.0f && MaxAnisotropy > 1.0f)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, r_anisotropic_filtering);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glColor3f(1.0f, 1.0f, 1.0f);

    CgProgram* shader = mShader.Get();
    // The vertex profile is enabled before binding and disabled after rendering, so the program
    // applies only to this mesh.
    CgProgram::EnableProfile(&VertexProfile);
    shader->Bind();
    shader->SetStateMatrix("ModelViewProj", SHADER_MODELVIEW_PROJECTION_MATRIX,
                           SHADER_MATRIX_IDENTITY);
    // ModelView is passed inverted, while ModelViewProj is passed as is.
    shader->SetStateMatrix("ModelView", SHADER_MODELVIEW_MATRIX, SHADER_MATRIX_INVERSE);
    shader->SetParameter3fv("LigthColor", KVector3(1.0f, 1.0f, 0.6f));
    // The skinning parameters come from the model's current pose, as set by the last animation
    // Update.
    SetSkinningParameters(*shader, mModel);
    mModel.Render();
    CgProgram::DisableProfile(&VertexProfile);
}

void Enemy::DrawShadow()
{
    // A soft disc under the feet, 32 x 32 world units after the model's scale.
    glTranslatef(0.0f, 0.0f, 1.0f);
    // The quad is lifted one unit above z 0 before drawing. It is 40 units across before the 0.8
    // scale, blended at half alpha, and drawn with culling off so it shows from either side.
    glBindTexture(GL_TEXTURE_2D, mShadowTexture.Get()->GetTexture());
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    DrawQuad(-20.0f, -20.0f, 20.0f, 20.0f);
    // Culling is re-enabled here, but blending is left on for whatever draws next.
    glEnable(GL_CULL_FACE);
}

/*
 * Scene's drawing. Render applies and updates the camera, hands it to the queue and records the
 * queue for the destructor, then draws the sky around the eye and, with r_debug_physics, the debug
 * view.
 */
#include "scene.h"

#include "core/EngineSettings.h"
#include "core/RenderQueue.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "physics.h"

void Scene::Render(RenderQueue* queue)
{
    mCamera.Apply();
    mCamera.Update();
    if (queue != nullptr) {
        queue->SetCamera(&mCamera);
        mRenderQueue = queue;
    }
    DrawSky();
    if (r_debug_physics)
        DrawDebugView();
}

void Scene::DrawSky()
{
    glPushMatrix();
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // Centred on the eye, so moving never brings the sky closer. It turns about Z by mSkyAngle.
    glTranslatef(mCamera.eye.x, mCamera.eye.y, mCamera.eye.z);
    glRotatef(mSkyAngle, 0.0f, 0.0f, 1.0f);
    // Without depth the sky stays behind everything drawn after it.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    mSkyTexture.Get()->Bind();
    glColor3f(1.0f, 1.0f, 1.0f);
    mSkyMesh.Get()->Render();
    glPopMatrix();

    // These states are set after the pop, so every later entity starts textureless, unblended and
    // unlit, with depth testing on.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
}

void Scene::DrawDebugView()
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // Collision shapes are drawn untextured with depth testing on.
    if (mCollisionManager != nullptr)
        mCollisionManager->DebugDraw();
    glColor3f(0.2f, 0.2f, 0.2f);
    glPushMatrix();
    DrawGrid(0.0f, 3000.0f, 7, 3000.0f);
    glPopMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_DEPTH_TEST);
    DrawAxes(15.0f);
}

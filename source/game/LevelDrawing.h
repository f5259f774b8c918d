#ifndef TARNHAL_GAME_LEVELDRAWING_H
#define TARNHAL_GAME_LEVELDRAWING_H

// GL state shared by the level's mesh entities (doors, switches, items, the
// player). Each sets what it needs and leaves it set for the next one.

#include "gl/GLEntryPoints.h"

class CgProgram;

// Linear fog in the level's grey, from 0 to 1, with the given fog-coordinate
// source (GL_FOG_COORDINATE for the programs' explicit coordinate,
// GL_FRAGMENT_DEPTH for the depth); fog is left enabled.
void EnableLevelFog(GLenum coordinateSource);

// Enables the vertex profile, binds program (the default object binds nothing)
// and sets "ModelViewProj", "ModelView" (the inverse model-view), "LigthPos"
// (0, 0, 100) and "LigthColor" (1, 1, 0.6).
void BindLitMeshProgram(CgProgram* program);
// Disables the vertex profile again.
void EndLitMeshProgram();

// The GL state of the physics debug drawing that follows an entity: fog,
// lighting, culling and texturing off, depth test on, both faces in
// polygonMode.
void EnterPhysicsDebugState(GLenum polygonMode);

#endif

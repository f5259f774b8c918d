#ifndef TARNHAL_PLATFORM_AUXSHAPES_H
#define TARNHAL_PLATFORM_AUXSHAPES_H

// Shapes of the auxiliary GL library that the debug views draw. All need a
// current GL context and draw with the current colour and matrices.

// A filled cone along the local +z axis, its base (a disc of the given radius)
// at the origin and its tip at z = height.
void AuxSolidCone(double radius, double height);

// The twelve edges of a box of the given edge lengths centred on the origin,
// as GL lines.
void AuxWireBox(double width, double height, double depth);

// A filled cube of the given edge length centred on the origin, with a
// normal per face.
void AuxSolidCube(double size);

#endif

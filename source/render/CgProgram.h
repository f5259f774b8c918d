#ifndef TARNHAL_RENDER_CGPROGRAM_H
#define TARNHAL_RENDER_CGPROGRAM_H

#include "math/kvector3.h"
#include "platform/ShaderGL.h"
#include "platform/ShaderRuntime.h"
#include "resources/ResourceKindOf.h"

#include <string>

class ShaderProgram;

// A vertex or fragment program loaded from a shader file and shared by file
// name through the ResourceManager. The kind a fresh load compiles is chosen
// by the class's vertex mode. The program object belongs to the shader
// context; Unload (the last handle's release) deletes it and its GL object,
// so a level loaded again compiles afresh instead of piling up programs. The
// default object holds no program; everything done through it is ignored.
//
// Parameters are looked up by name at every call. A name the program does not
// declare is ignored.
class CgProgram : public ResourceKindOf<CgProgram, Resource>
{
public:
    CgProgram();
    ~CgProgram() override;

    // True (the start value): loads compile "vertex_program" for VertexProfile;
    // false: "fragment_program" for FragmentProfile.
    static void SetVertexMode(bool vertexMode);
    static bool GetVertexMode();

    // Compiles the named file for the profile of the vertex mode.
    bool Load(std::string fileName) override;
    // Deletes the program and its GL object; needs the GL context.
    void Unload() override;
    // Reads the file through the virtual file system, creates, compiles and
    // loads the program. False without a message for a missing or empty file
    // or no shader context; the runtime reports a refused program through its
    // callback, and a program that cannot be created also prints
    // "Failed to load Cg program: " with the null handle. A program that was
    // made but did not load is deleted again.
    bool LoadFromFile(std::string fileName, std::string entry, ShaderProfile* profile);

    void Bind();
    // Take the address of a profile global (VertexProfile, FragmentProfile).
    static void EnableProfile(ShaderProfile* profile);
    static void DisableProfile(ShaderProfile* profile);

    void SetStateMatrix(std::string name, ShaderMatrix matrix, ShaderMatrixTransform transform);
    void SetParameter3fv(std::string name, KVector3 value);
    // `count` elements of 3 (4) floats each, from element 0 of the array.
    void SetParameterArray3f(std::string name, int count, const float* values);
    void SetParameterArray4f(std::string name, int count, const float* values);
    // GL texture name of a texture parameter, bound to its unit on enable.
    void SetTextureParameter(std::string name, unsigned int texture);
    void EnableTextureParameter(std::string name);
    void DisableTextureParameter(std::string name);

    // Null for the default object and a failed load.
    ShaderProgram* GetProgram() const { return mProgram; }

private:
    ShaderParameter* Find(const std::string& name) const;

    ShaderProgram* mProgram;
    static bool sVertexMode;
};

#endif

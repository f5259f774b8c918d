#ifndef TARNHAL_PLATFORM_SHADERPROGRAM_H
#define TARNHAL_PLATFORM_SHADERPROGRAM_H

#include "platform/ShaderParameter.h"
#include "platform/ShaderRuntime.h"
#include "platform/ShaderSource.h"

#include <memory>
#include <string>
#include <vector>

class ShaderContext;

// A program of the shader runtime: GL ARB assembly text for one profile,
// with the parameters its text declares. The entry function of the text is
// named by its kind: "vertex_program" for a vertex program (`!!ARBvp1.0`,
// profile arbvp1), "fragment_program" for a fragment program (`!!ARBfp1.0`,
// profile arbfp1).
class ShaderProgram
{
public:
    // Makes a program in `context`, which owns it (it lives until the context
    // destroys it or is deleted). Needs no GL. Null, with the error reported through the
    // runtime's callback, when the context or profile is invalid, the text has
    // no program header, or it has no entry of that name for that profile.
    static ShaderProgram* Create(ShaderContext* context, const std::string& source,
                                 ShaderProfile profile, const std::string& entry);

    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Assembly text needs no separate compile step: Compile only marks it.
    bool IsCompiled() const { return mCompiled; }
    void Compile() { mCompiled = true; }

    // The parameter of that name, or null (no message) when the text declares
    // none. Owned by this program.
    ShaderParameter* GetNamedParameter(const std::string& name);

    const std::string& GetSource() const { return mSource; }
    ShaderProfile GetProfile() const { return mProfile; }
    // GL_VERTEX_PROGRAM_ARB or GL_FRAGMENT_PROGRAM_ARB.
    unsigned int GetTarget() const;

    // The GL program name; 0 until ShaderGL::LoadProgram succeeds.
    unsigned int GetName() const { return mName; }
    void SetName(unsigned int name) { mName = name; }

private:
    ShaderProgram(std::string source, ShaderProfile profile, const ShaderSource& declarations);

    std::string mSource;
    ShaderProfile mProfile;
    std::vector<std::unique_ptr<ShaderParameter>> mParameters;
    bool mCompiled = false;
    unsigned int mName = 0;
};

#endif

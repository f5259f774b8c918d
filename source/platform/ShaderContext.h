#ifndef TARNHAL_PLATFORM_SHADERCONTEXT_H
#define TARNHAL_PLATFORM_SHADERCONTEXT_H

#include <memory>
#include <vector>

class ShaderProgram;

// A shader runtime context: the owner of the programs made in it. Made by
// ShaderRuntime::CreateContext; it is a valid context (ShaderRuntime::IsContext)
// from then until it is deleted. Deleting it deletes its programs but not
// their GL objects, whose GL context may be gone by then.
class ShaderContext
{
public:
    ShaderContext();
    virtual ~ShaderContext();

    ShaderContext(const ShaderContext&) = delete;
    ShaderContext& operator=(const ShaderContext&) = delete;

    // Takes ownership of a program made in this context (ShaderProgram::Create).
    void Adopt(ShaderProgram* program);
    // Deletes a program of this context (not its GL object); one made
    // elsewhere is left alone.
    void Destroy(ShaderProgram* program);
    int GetProgramCount() const { return static_cast<int>(mPrograms.size()); }

private:
    std::vector<std::unique_ptr<ShaderProgram>> mPrograms;
};

#endif

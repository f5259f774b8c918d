#ifndef TARNHAL_PLATFORM_SHADERCONTEXT_H
#define TARNHAL_PLATFORM_SHADERCONTEXT_H

// A shader runtime context: the owner of the programs made in it. Made by
// ShaderRuntime::CreateContext; it is a valid context (ShaderRuntime::IsContext)
// from then until it is deleted.
class ShaderContext
{
public:
    ShaderContext();
    virtual ~ShaderContext();

    ShaderContext(const ShaderContext&) = delete;
    ShaderContext& operator=(const ShaderContext&) = delete;
};

#endif

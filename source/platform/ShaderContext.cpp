#include "platform/ShaderContext.h"

#include "platform/ShaderRuntime.h"

ShaderContext::ShaderContext()
{
    ShaderRuntime::AddContext(this);
}

ShaderContext::~ShaderContext()
{
    ShaderRuntime::RemoveContext(this);
}

#include "platform/ShaderContext.h"

#include "platform/ShaderProgram.h"
#include "platform/ShaderRuntime.h"

ShaderContext::ShaderContext()
{
    ShaderRuntime::AddContext(this);
}

ShaderContext::~ShaderContext()
{
    ShaderRuntime::RemoveContext(this);
}

void ShaderContext::Adopt(ShaderProgram* program)
{
    mPrograms.emplace_back(program);
}

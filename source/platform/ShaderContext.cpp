/*
 * Registers each context with ShaderRuntime for its whole lifetime and owns its programs through
 * unique pointers. Erasing a program in Destroy, or deleting the context, therefore deletes the
 * program.
 */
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

void ShaderContext::Destroy(ShaderProgram* program)
{
    for (auto it = mPrograms.begin(); it != mPrograms.end(); ++it) {
        if (it->get() == program) {
            mPrograms.erase(it);
            return;
        }
    }
}

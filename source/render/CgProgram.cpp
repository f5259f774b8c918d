/*
 * Wraps one shader program built through the shader runtime's Cg context. Load chooses the vertex
 * or fragment entry point and profile from a mode flag shared by all instances. LoadFromFile reads
 * the source, creates and compiles the program and loads it into GL, and unloads it again when GL
 * refuses it. Each parameter setter looks its parameter up by name through Find on every call and
 * passes it to the GL layer. Each load starts by clearing the stored load error.
 */
#include "render/CgProgram.h"

#include "core/VirtualFile.h"
#include "platform/ShaderContext.h"
#include "platform/ShaderProgram.h"
#include "render/CgRuntime.h"

#include <iostream>

// Static, so SetVertexMode affects every later Load by any instance until it is changed again.
bool CgProgram::sVertexMode = true;

CgProgram::CgProgram() : mProgram(nullptr) {}

// Without Unload the program stays with the shader context, which deletes it
// at the end; the GL context may be gone by now.
CgProgram::~CgProgram() = default;

void CgProgram::SetVertexMode(bool vertexMode)
{
    sVertexMode = vertexMode;
}

bool CgProgram::GetVertexMode()
{
    return sVertexMode;
}

bool CgProgram::Load(std::string fileName)
{
    if (sVertexMode)
        return LoadFromFile(fileName, "vertex_program", &VertexProfile);
    return LoadFromFile(fileName, "fragment_program", &FragmentProfile);
}

bool CgProgram::LoadFromFile(std::string fileName, std::string entry, ShaderProfile* profile)
{
    SetLoadError(std::string());
    // The byte count, not a terminator, ends the text: a NUL inside the file
    // stays part of it (and GL refuses it).
    std::string source;
    if (!ReadWhole(fileName, source))
        return false;
    // Checked before Create, so no program is made without a live context.
    if (!ShaderRuntime::IsContext(CgContext)) {
        SetLoadError("no shader context");
        return false;
    }
    mProgram = ShaderProgram::Create(CgContext, source, *profile, entry);
    if (mProgram == nullptr) {
        SetLoadError("not a " + entry + " the shader runtime can make");
        std::cout << "Failed to load Cg program: " << static_cast<const void*>(mProgram)
                  << std::endl;
        return false;
    }
    // Compiled only when creation has not already compiled it.
    if (!mProgram->IsCompiled())
        mProgram->Compile();
    ShaderGL::LoadProgram(mProgram);
    // Only a program that GL reports as loaded is kept; otherwise it is released from both GL and
    // the context below.
    if (ShaderGL::IsProgramLoaded(mProgram))
        return true;
    // The manager deletes a failed resource without unloading it.
    Unload();
    SetLoadError("GL refused the program");
    return false;
}

void CgProgram::Unload()
{
    // mProgram is reset to null at the end, so a second Unload does nothing.
    if (mProgram == nullptr)
        return;
    ShaderGL::DeleteProgram(mProgram);
    // The context may already be gone, and then only the GL side is deleted.
    if (ShaderRuntime::IsContext(CgContext))
        CgContext->Destroy(mProgram);
    mProgram = nullptr;
}

ShaderParameter* CgProgram::Find(const std::string& name) const
{
    // Looked up by name on every call; with no program loaded the result is null.
    return mProgram != nullptr ? mProgram->GetNamedParameter(name) : nullptr;
}

void CgProgram::Bind()
{
    ShaderGL::BindProgram(mProgram);
}

void CgProgram::EnableProfile(ShaderProfile* profile)
{
    ShaderGL::EnableProfile(*profile);
}

void CgProgram::DisableProfile(ShaderProfile* profile)
{
    ShaderGL::DisableProfile(*profile);
}

void CgProgram::SetStateMatrix(std::string name, ShaderMatrix matrix,
                               ShaderMatrixTransform transform)
{
    ShaderGL::SetStateMatrixParameter(Find(name), matrix, transform);
}

void CgProgram::SetParameter3fv(std::string name, KVector3 value)
{
    // Passes the address of x as the start of the three floats x, y, z.
    ShaderGL::SetParameter3fv(Find(name), &value.x);
}

void CgProgram::SetParameterArray3f(std::string name, int count, const float* values)
{
    // Sets count elements, starting at element 0.
    ShaderGL::SetParameterArray3f(Find(name), 0, count, values);
}

void CgProgram::SetParameterArray4f(std::string name, int count, const float* values)
{
    ShaderGL::SetParameterArray4f(Find(name), 0, count, values);
}

void CgProgram::SetTextureParameter(std::string name, unsigned int texture)
{
    ShaderGL::SetTextureParameter(Find(name), texture);
}

void CgProgram::EnableTextureParameter(std::string name)
{
    ShaderGL::EnableTextureParameter(Find(name));
}

void CgProgram::DisableTextureParameter(std::string name)
{
    ShaderGL::DisableTextureParameter(Find(name));
}

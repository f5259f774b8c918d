#include "render/CgProgram.h"

#include "core/VirtualFile.h"
#include "platform/ShaderProgram.h"
#include "render/CgRuntime.h"

#include <iostream>

bool CgProgram::sVertexMode = true;

CgProgram::CgProgram() : mProgram(nullptr) {}

// The program stays with the shader context.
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
    // The byte count, not a terminator, ends the text: a NUL inside the file
    // stays part of it (and GL refuses it).
    std::string source;
    if (!VirtualFile::ReadWhole(fileName, source) || !ShaderRuntime::IsContext(CgContext))
        return false;
    mProgram = ShaderProgram::Create(CgContext, source, *profile, entry);
    if (mProgram == nullptr) {
        std::cout << "Failed to load Cg program: " << static_cast<const void*>(mProgram)
                  << std::endl;
        return false;
    }
    if (!mProgram->IsCompiled())
        mProgram->Compile();
    ShaderGL::LoadProgram(mProgram);
    return ShaderGL::IsProgramLoaded(mProgram);
}

ShaderParameter* CgProgram::Find(const std::string& name) const
{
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
    ShaderGL::SetParameter3fv(Find(name), &value.x);
}

void CgProgram::SetParameterArray3f(std::string name, int count, const float* values)
{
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

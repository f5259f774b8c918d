#ifndef TARNHAL_PLATFORM_SHADERSOURCE_H
#define TARNHAL_PLATFORM_SHADERSOURCE_H

#include <cstddef>
#include <string>
#include <vector>

// The kind of program a text holds, from its first line.
enum ShaderKind
{
    SHADER_KIND_UNKNOWN = 0,
    SHADER_KIND_VERTEX,   // "!!ARBvp1.0"
    SHADER_KIND_FRAGMENT, // "!!ARBfp1.0"
};

// A named parameter declared by a program text. A value parameter is
// `PARAM name = program.local[i];` or, as an array of count elements,
// `PARAM name[count] = { program.local[a..b] };`. A texture parameter is the
// comment line `# texture name unit`.
struct ShaderParameterInfo
{
    std::string name;
    int firstLocal = -1;  // program-local index of element 0; -1 for a texture
    int count = 0;        // elements (4-float registers); 0 for a texture
    int textureUnit = -1; // texture image unit; -1 for a value parameter
};

// The declarations of a GL ARB assembly program, read from its text without
// any GL. Only the forms above count; every other statement is left to GL.
class ShaderSource
{
public:
    // Local indices and texture units beyond these are refused.
    static constexpr int MaxLocals = 4096;
    static constexpr int MaxTextureUnits = 32;

    // Reads `length` bytes of program text (no terminator needed). Replaces
    // what an earlier parse found. False when the text has no program header;
    // the parameters found are kept either way. A malformed declaration is
    // skipped, and a repeated name keeps its first declaration.
    bool Parse(const char* text, std::size_t length);

    ShaderKind GetKind() const { return mKind; }
    const std::vector<ShaderParameterInfo>& GetParameters() const { return mParameters; }
    // The declaration of that exact name, or null.
    const ShaderParameterInfo* Find(const std::string& name) const;

private:
    void ReadComment(const std::string& comment);
    void ReadStatement(const std::vector<std::string>& tokens);
    void Add(const ShaderParameterInfo& info);

    ShaderKind mKind = SHADER_KIND_UNKNOWN;
    std::vector<ShaderParameterInfo> mParameters;
};

#endif

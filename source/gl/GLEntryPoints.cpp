/*
 * Defines the process-wide entry point table GLExt and the GL limit globals. Load resets the table
 * to its member defaults, reads the current context's extension string once and passes it to three
 * group loaders. Each loader fetches its pointers through GetGLProcAddress only when the string
 * names its extension, and nulls the group again unless every lookup succeeded. The swap-interval
 * pointer is set last from the GLX check. StoreTextureLimits and StoreElementLimits are
 * independent of Load and query whatever context is current.
 */
#include "gl/GLEntryPoints.h"

#include "gl/GLUtils.h"
#include "platform/GLProcAddress.h"

GLEntryPoints GLExt;

// These defaults stay when the queries are never made.
float MaxAnisotropy = 1.0f;
int MaxTextureUnits = 1;
int MaxElementsVertices = 0;
int MaxElementsIndices = 0;

void StoreTextureLimits()
{
    // IsExtensionSupported prints a message when the extension is absent, and MaxAnisotropy then
    // keeps its earlier value.
    if (IsExtensionSupported("GL_EXT_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &MaxAnisotropy);
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS_ARB, &MaxTextureUnits);
}

void StoreElementLimits()
{
    // Both values are the driver's recommended sizes for a ranged element draw, queried without an
    // extension check.
    glGetIntegerv(GL_MAX_ELEMENTS_VERTICES, &MaxElementsVertices);
    glGetIntegerv(GL_MAX_ELEMENTS_INDICES, &MaxElementsIndices);
}

namespace {

// Looks one entry point up into `slot`; false when the driver has none.
template <typename T>
bool Lookup(T& slot, const char* name)
{
    // The cast turns the untyped address into the slot's own function-pointer type, so one
    // template serves every PFN type.
    slot = reinterpret_cast<T>(GetGLProcAddress(name));
    return slot != nullptr;
}

// Forgets a partly looked-up group.
template <typename... T>
void Reset(T&... slots)
{
    ((slots = nullptr), ...);
}

} // namespace

GLEntryPoints::GLEntryPoints() = default;

GLEntryPoints::~GLEntryPoints() = default;

// Assigning a default-constructed table restores every member initializer: all flags false, all
// pointers null, SwapInterval included.
void GLEntryPoints::Clear()
{
    *this = GLEntryPoints();
}

bool GLEntryPoints::Load()
{
    // Clearing first means a group the new context lacks ends false and null instead of keeping
    // the previous context's pointers.
    Clear();
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Returning here leaves the whole table in its cleared state.
    if (extensions == nullptr)
        return false;

    LoadTextureCalls(extensions);
    LoadDrawCalls(extensions);
    LoadPrograms(extensions);
    // Otherwise SwapInterval keeps the null that Clear set.
    if (HasSwapControlGLX())
        SwapInterval = &SetSwapIntervalGLX;
    return true;
}

// In each group below a partial lookup is cleared again, so that a caller
// that checks the group's flag never reaches a null pointer.
void GLEntryPoints::LoadTextureCalls(const char* extensions)
{
    // When the name is missing the flag stays false from Clear, so the Reset below runs.
    if (ExtensionListHas(extensions, "GL_ARB_texture_compression"))
        HasTextureCompression = Lookup(CompressedTexImage2D, "glCompressedTexImage2DARB");
    if (!HasTextureCompression)
        Reset(CompressedTexImage2D);

    // The && chain stops at the first failed lookup: later slots stay null while earlier ones hold
    // addresses until the Reset below removes them.
    if (ExtensionListHas(extensions, "GL_ARB_multitexture"))
        HasMultitexture = Lookup(ActiveTexture, "glActiveTextureARB") &&
                          Lookup(ClientActiveTexture, "glClientActiveTextureARB") &&
                          Lookup(MultiTexCoord2f, "glMultiTexCoord2fARB");
    if (!HasMultitexture)
        Reset(ActiveTexture, ClientActiveTexture, MultiTexCoord2f);

    if (ExtensionListHas(extensions, "GL_ARB_transpose_matrix"))
        HasTransposeMatrix = Lookup(LoadTransposeMatrixf, "glLoadTransposeMatrixfARB") &&
                             Lookup(MultTransposeMatrixf, "glMultTransposeMatrixfARB");
    if (!HasTransposeMatrix)
        Reset(LoadTransposeMatrixf, MultTransposeMatrixf);
}

void GLEntryPoints::LoadDrawCalls(const char* extensions)
{
    // All seven lookups must succeed; one missing entry point disables the whole buffer group.
    if (ExtensionListHas(extensions, "GL_ARB_vertex_buffer_object"))
        HasBufferObjects =
            Lookup(GenBuffers, "glGenBuffersARB") && Lookup(DeleteBuffers, "glDeleteBuffersARB") &&
            Lookup(BindBuffer, "glBindBufferARB") && Lookup(BufferData, "glBufferDataARB") &&
            Lookup(BufferSubData, "glBufferSubDataARB") && Lookup(MapBuffer, "glMapBufferARB") &&
            Lookup(UnmapBuffer, "glUnmapBufferARB");
    if (!HasBufferObjects)
        Reset(GenBuffers, DeleteBuffers, BindBuffer, BufferData, BufferSubData, MapBuffer,
              UnmapBuffer);

    if (ExtensionListHas(extensions, "GL_EXT_multi_draw_arrays"))
        HasMultiDraw = Lookup(MultiDrawArrays, "glMultiDrawArraysEXT") &&
                       Lookup(MultiDrawElements, "glMultiDrawElementsEXT");
    if (!HasMultiDraw)
        Reset(MultiDrawArrays, MultiDrawElements);

    if (ExtensionListHas(extensions, "GL_EXT_draw_range_elements"))
        HasDrawRangeElements = Lookup(DrawRangeElements, "glDrawRangeElementsEXT");
    if (!HasDrawRangeElements)
        Reset(DrawRangeElements);
}

void GLEntryPoints::LoadPrograms(const char* extensions)
{
    // Either program extension enables the single HasPrograms group, and all thirteen lookups must
    // then succeed.
    if (ExtensionListHas(extensions, "GL_ARB_vertex_program") ||
        ExtensionListHas(extensions, "GL_ARB_fragment_program"))
        HasPrograms = Lookup(ProgramString, "glProgramStringARB") &&
                      Lookup(BindProgram, "glBindProgramARB") &&
                      Lookup(DeletePrograms, "glDeleteProgramsARB") &&
                      Lookup(GenPrograms, "glGenProgramsARB") &&
                      Lookup(GetProgramiv, "glGetProgramivARB") &&
                      Lookup(ProgramEnvParameter4f, "glProgramEnvParameter4fARB") &&
                      Lookup(ProgramEnvParameter4fv, "glProgramEnvParameter4fvARB") &&
                      Lookup(ProgramLocalParameter4f, "glProgramLocalParameter4fARB") &&
                      Lookup(ProgramLocalParameter4fv, "glProgramLocalParameter4fvARB") &&
                      Lookup(VertexAttribPointer, "glVertexAttribPointerARB") &&
                      Lookup(EnableVertexAttribArray, "glEnableVertexAttribArrayARB") &&
                      Lookup(DisableVertexAttribArray, "glDisableVertexAttribArrayARB") &&
                      Lookup(VertexAttrib4f, "glVertexAttrib4fARB");
    if (!HasPrograms)
        Reset(ProgramString, BindProgram, DeletePrograms, GenPrograms, GetProgramiv,
              ProgramEnvParameter4f, ProgramEnvParameter4fv, ProgramLocalParameter4f,
              ProgramLocalParameter4fv, VertexAttribPointer, EnableVertexAttribArray,
              DisableVertexAttribArray, VertexAttrib4f);
}

#ifndef TARNHAL_GL_GLENTRYPOINTS_H
#define TARNHAL_GL_GLENTRYPOINTS_H

// The GL headers of the engine and the table of extension entry points that
// are looked up by name at run time.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

// Entry points of the extensions the engine uses, filled by Load once a
// context is current. A group is filled only when the extension string names
// its extension; otherwise its pointers stay null and its flag false, so a
// caller checks the flag (or the pointer) before calling.
class GLEntryPoints
{
public:
    GLEntryPoints();
    virtual ~GLEntryPoints();

    // Looks every group up in the current context, clearing what an earlier
    // context left. Returns false when there is no current context.
    bool Load();

    // Forgets every entry point (the context is gone).
    void Clear();

    // GL_ARB_texture_compression
    bool HasTextureCompression = false;
    PFNGLCOMPRESSEDTEXIMAGE2DARBPROC CompressedTexImage2D = nullptr;

    // GL_ARB_multitexture
    bool HasMultitexture = false;
    PFNGLACTIVETEXTUREARBPROC ActiveTexture = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC ClientActiveTexture = nullptr;
    PFNGLMULTITEXCOORD2FARBPROC MultiTexCoord2f = nullptr;

    // GL_ARB_transpose_matrix
    bool HasTransposeMatrix = false;
    PFNGLLOADTRANSPOSEMATRIXFARBPROC LoadTransposeMatrixf = nullptr;
    PFNGLMULTTRANSPOSEMATRIXFARBPROC MultTransposeMatrixf = nullptr;

    // GL_ARB_vertex_buffer_object
    bool HasBufferObjects = false;
    PFNGLGENBUFFERSARBPROC GenBuffers = nullptr;
    PFNGLDELETEBUFFERSARBPROC DeleteBuffers = nullptr;
    PFNGLBINDBUFFERARBPROC BindBuffer = nullptr;
    PFNGLBUFFERDATAARBPROC BufferData = nullptr;
    PFNGLBUFFERSUBDATAARBPROC BufferSubData = nullptr;
    PFNGLMAPBUFFERARBPROC MapBuffer = nullptr;
    PFNGLUNMAPBUFFERARBPROC UnmapBuffer = nullptr;

    // GL_EXT_multi_draw_arrays
    bool HasMultiDraw = false;
    PFNGLMULTIDRAWARRAYSEXTPROC MultiDrawArrays = nullptr;
    PFNGLMULTIDRAWELEMENTSEXTPROC MultiDrawElements = nullptr;

    // GL_EXT_draw_range_elements
    bool HasDrawRangeElements = false;
    PFNGLDRAWRANGEELEMENTSEXTPROC DrawRangeElements = nullptr;

    // GL_ARB_vertex_program (GL_ARB_fragment_program shares these calls)
    bool HasPrograms = false;
    PFNGLPROGRAMSTRINGARBPROC ProgramString = nullptr;
    PFNGLBINDPROGRAMARBPROC BindProgram = nullptr;
    PFNGLDELETEPROGRAMSARBPROC DeletePrograms = nullptr;
    PFNGLGENPROGRAMSARBPROC GenPrograms = nullptr;
    PFNGLGETPROGRAMIVARBPROC GetProgramiv = nullptr;
    PFNGLPROGRAMENVPARAMETER4FARBPROC ProgramEnvParameter4f = nullptr;
    PFNGLPROGRAMENVPARAMETER4FVARBPROC ProgramEnvParameter4fv = nullptr;
    PFNGLPROGRAMLOCALPARAMETER4FARBPROC ProgramLocalParameter4f = nullptr;
    PFNGLPROGRAMLOCALPARAMETER4FVARBPROC ProgramLocalParameter4fv = nullptr;
    PFNGLVERTEXATTRIBPOINTERARBPROC VertexAttribPointer = nullptr;
    PFNGLENABLEVERTEXATTRIBARRAYARBPROC EnableVertexAttribArray = nullptr;
    PFNGLDISABLEVERTEXATTRIBARRAYARBPROC DisableVertexAttribArray = nullptr;
    PFNGLVERTEXATTRIB4FARBPROC VertexAttrib4f = nullptr;

    // Swap control of the window system; null when no swap-control extension
    // is advertised. Takes the interval (0: no vertical synchronisation) and
    // returns whether it was set.
    bool (*SwapInterval)(int interval) = nullptr;

private:
    void LoadTextureCalls(const char* extensions);
    void LoadDrawCalls(const char* extensions);
    void LoadPrograms(const char* extensions);
};

// The one table of the process, loaded by the window when its context opens.
extern GLEntryPoints GLExt;

// GL limits, stored by StoreLimits at start-up and read by the code that draws.
extern float MaxAnisotropy;     // 1 unless GL_EXT_texture_filter_anisotropic
extern int MaxTextureUnits;     // texture image units, 1 by default
extern int MaxElementsVertices; // 0 until queried
extern int MaxElementsIndices;  // 0 until queried; bounds ranged index draws

// Queries the anisotropy and texture-unit limits of the current context
// (the anisotropy only when its extension is advertised).
void StoreTextureLimits();
// Queries the vertex and index counts recommended for ranged drawing.
void StoreElementLimits();

#endif

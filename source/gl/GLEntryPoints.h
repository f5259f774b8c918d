#ifndef TARNHAL_GL_GLENTRYPOINTS_H
#define TARNHAL_GL_GLENTRYPOINTS_H

// The GL headers of the engine and the table of extension entry points that
// are looked up by name at run time.
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glext.h>

// Entry points of the extensions the engine uses, filled by Load once a
// context is current. A group is filled only when the extension string names
// its extension; otherwise its pointers stay null and its flag false, so a
// caller checks the flag (or the pointer) before calling.
class GLEntryPoints {
public:
    GLEntryPoints();
    virtual ~GLEntryPoints();

    // Looks every group up in the current context, clearing what an earlier
    // context left. Returns false when there is no current context.
    bool Load();

    // Forgets every entry point (the context is gone).
    void Clear();

    // GL_ARB_texture_compression
    bool HasTextureCompression;
    PFNGLCOMPRESSEDTEXIMAGE2DARBPROC CompressedTexImage2D;

    // GL_ARB_multitexture
    bool HasMultitexture;
    PFNGLACTIVETEXTUREARBPROC ActiveTexture;
    PFNGLCLIENTACTIVETEXTUREARBPROC ClientActiveTexture;
    PFNGLMULTITEXCOORD2FARBPROC MultiTexCoord2f;

    // GL_ARB_transpose_matrix
    bool HasTransposeMatrix;
    PFNGLLOADTRANSPOSEMATRIXFARBPROC LoadTransposeMatrixf;
    PFNGLMULTTRANSPOSEMATRIXFARBPROC MultTransposeMatrixf;

    // GL_ARB_vertex_buffer_object
    bool HasBufferObjects;
    PFNGLGENBUFFERSARBPROC GenBuffers;
    PFNGLDELETEBUFFERSARBPROC DeleteBuffers;
    PFNGLBINDBUFFERARBPROC BindBuffer;
    PFNGLBUFFERDATAARBPROC BufferData;
    PFNGLBUFFERSUBDATAARBPROC BufferSubData;
    PFNGLMAPBUFFERARBPROC MapBuffer;
    PFNGLUNMAPBUFFERARBPROC UnmapBuffer;

    // GL_EXT_multi_draw_arrays
    bool HasMultiDraw;
    PFNGLMULTIDRAWARRAYSEXTPROC MultiDrawArrays;
    PFNGLMULTIDRAWELEMENTSEXTPROC MultiDrawElements;

    // GL_EXT_draw_range_elements
    bool HasDrawRangeElements;
    PFNGLDRAWRANGEELEMENTSEXTPROC DrawRangeElements;

    // GL_ARB_vertex_program (GL_ARB_fragment_program shares these calls)
    bool HasPrograms;
    PFNGLPROGRAMSTRINGARBPROC ProgramString;
    PFNGLBINDPROGRAMARBPROC BindProgram;
    PFNGLDELETEPROGRAMSARBPROC DeletePrograms;
    PFNGLGENPROGRAMSARBPROC GenPrograms;
    PFNGLGETPROGRAMIVARBPROC GetProgramiv;
    PFNGLPROGRAMENVPARAMETER4FARBPROC ProgramEnvParameter4f;
    PFNGLPROGRAMENVPARAMETER4FVARBPROC ProgramEnvParameter4fv;
    PFNGLPROGRAMLOCALPARAMETER4FARBPROC ProgramLocalParameter4f;
    PFNGLPROGRAMLOCALPARAMETER4FVARBPROC ProgramLocalParameter4fv;
    PFNGLVERTEXATTRIBPOINTERARBPROC VertexAttribPointer;
    PFNGLENABLEVERTEXATTRIBARRAYARBPROC EnableVertexAttribArray;
    PFNGLDISABLEVERTEXATTRIBARRAYARBPROC DisableVertexAttribArray;
    PFNGLVERTEXATTRIB4FARBPROC VertexAttrib4f;

    // Swap control of the window system; null when no swap-control extension
    // is advertised. Takes the interval (0: no vertical synchronisation) and
    // returns whether it was set.
    bool (*SwapInterval)(int interval);

private:
    void LoadTextureCalls(const char* extensions);
    void LoadDrawCalls(const char* extensions);
    void LoadPrograms(const char* extensions);
};

// The one table of the process, loaded by the window when its context opens.
extern GLEntryPoints GLExt;

#endif

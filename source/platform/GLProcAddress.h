#ifndef TARNHAL_PLATFORM_GLPROCADDRESS_H
#define TARNHAL_PLATFORM_GLPROCADDRESS_H

// The platform's GL procedure lookup. Needs a current GL context. The result
// may be non-null for names the driver does not implement, so callers trust it
// only for an extension that the extension string names.
void* GetGLProcAddress(const char* name);

// Sets the swap interval of the current context (0 turns vertical
// synchronisation off) through whichever swap-control extension the window
// system advertises. Returns false, calling nothing, when none is advertised
// or there is no current context.
bool SetSwapIntervalGLX(int interval);

// Whether the window system advertises a swap-control extension for the
// current context.
bool HasSwapControlGLX();

#endif

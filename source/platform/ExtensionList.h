#ifndef TARNHAL_PLATFORM_EXTENSIONLIST_H
#define TARNHAL_PLATFORM_EXTENSIONLIST_H

// Whole-word search of a blank-separated extension list, as GL and GLX give
// them: "GL_ARB_multitexture" is named by "GL_ARB_multitexture GL_EXT_fog" but
// not by "GL_ARB_multitexture_extra". A null list, a null name and an empty
// name name nothing. Prints nothing.
bool ExtensionListHas(const char* list, const char* name);

#endif

#include "render/TextureDDS.h"

#include "core/VirtualFile.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "render/DdsImage.h"

#include <iostream>
#include <vector>

namespace {

// The line for a refused file, or null for the failures that stay silent
// (the manager reports the name anyway).
const char* Complaint(DdsError error)
{
    switch (error) {
    case DdsError::NotPowerOfTwo: return "Image non power of two";
    case DdsError::TooLarge: return "Image larger than the largest texture";
    case DdsError::ShortData: return "Image data cut short";
    default: return nullptr;
    }
}

} // namespace

TextureDDS::TextureDDS() = default;

TextureDDS::~TextureDDS() = default;

bool TextureDDS::Load(std::string fileName)
{
    SetLoadError(std::string());
    mFileName = fileName;
    mOpaque = false;
    std::string bytes;
    if (!ReadWhole(fileName, bytes))
        return false;

    // Without a GL context there is no limit to ask for and nothing to upload
    // to: the file is only checked.
    const bool context = HasGLContext();
    GLint maxSide = 0;
    if (context)
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    DdsImage image;
    if (!image.Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), maxSide)) {
        const char* complaint = Complaint(image.GetError());
        if (complaint != nullptr)
            std::cout << "TextureDDS: " << complaint << " '" << fileName << "'" << std::endl;
        SetLoadError(complaint != nullptr ? complaint : "not a DDS texture");
        return false;
    }
    mOpaque = image.IsOpaque();
    return !context || Upload(image);
}

bool TextureDDS::Upload(const DdsImage& image)
{
    if (GLExt.CompressedTexImage2D == nullptr) {
        std::cout << "TextureDDS: No compressed textures '" << mFileName << "'" << std::endl;
        return false;
    }
    GenerateTexture();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, image.GetLevelCount() - 1);
    for (int i = 0; i < image.GetLevelCount(); ++i) {
        const DdsLevel& level = image.GetLevel(i);
        GLExt.CompressedTexImage2D(GL_TEXTURE_2D, i, image.GetFormat(), level.width, level.height,
                                   0, static_cast<GLsizei>(level.size), image.GetLevelData(i));
    }
    // A software renderer decodes a block for every texel it samples, which
    // costs it a third of a frame of the town; there the texels it decoded
    // once are kept instead.
    if (IsSoftwareRenderer())
        KeepDecoded(image);
    return true;
}

void TextureDDS::KeepDecoded(const DdsImage& image)
{
    // Whole rows of four bytes a texel: the client layout is left as found.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Every level is read before any is replaced: a level of another format
    // makes the texture inconsistent, and the driver would read the rest
    // from storage it has already dropped.
    std::vector<std::vector<unsigned char>> levels(static_cast<std::size_t>(image.GetLevelCount()));
    for (int i = 0; i < image.GetLevelCount(); ++i) {
        const DdsLevel& level = image.GetLevel(i);
        levels[i].resize(static_cast<std::size_t>(level.width) * level.height * 4);
        glGetTexImage(GL_TEXTURE_2D, i, GL_RGBA, GL_UNSIGNED_BYTE, levels[i].data());
    }
    for (int i = 0; i < image.GetLevelCount(); ++i) {
        const DdsLevel& level = image.GetLevel(i);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, levels[i].data());
    }
    glPopClientAttrib();
}

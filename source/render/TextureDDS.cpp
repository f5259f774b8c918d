#include "render/TextureDDS.h"

#include "core/VirtualFile.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "render/DdsImage.h"

#include <iostream>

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
    mFileName = fileName;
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
    return true;
}

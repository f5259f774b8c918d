#include "render/TextureTGA.h"

#include "core/VirtualFile.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"

#include <cstdio>
#include <vector>

TextureTGA::TextureTGA() = default;

TextureTGA::~TextureTGA() = default;

std::unique_ptr<TgaImage> TextureTGA::ReadImage(const std::string& fileName)
{
    std::string bytes;
    if (!VirtualFile::ReadWhole(fileName, bytes))
        return nullptr;
    std::unique_ptr<TgaImage> image(new TgaImage());
    if (!image->Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()))
        return nullptr;
    return image;
}

std::unique_ptr<TgaImage> TextureTGA::ReadImageFile(const std::string& fileName)
{
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof(chunk), file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    std::unique_ptr<TgaImage> image(new TgaImage());
    if (!image->Decode(bytes.data(), bytes.size()))
        return nullptr;
    return image;
}

bool TextureTGA::Load(std::string fileName)
{
    mFileName = fileName;
    std::string bytes;
    if (!ReadWhole(fileName, bytes))
        return false;
    std::unique_ptr<TgaImage> image(new TgaImage());
    if (!image->Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
        SetLoadError("not a TGA image this game reads");
        return false;
    }
    // Without a GL context the file is only checked.
    if (!HasGLContext())
        return true;
    GenerateTexture();
    // Rows of 3-byte pixels need not fill whole 4-byte words.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, image->channels, image->width, image->height,
                      image->channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                      image->pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

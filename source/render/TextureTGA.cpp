#include "render/TextureTGA.h"

#include "core/VirtualFile.h"
#include "gl/GLEntryPoints.h"

TextureTGA::TextureTGA() = default;

TextureTGA::~TextureTGA() = default;

ResourceKind TextureTGA::Kind()
{
    static const char tag = 0;
    return &tag;
}

bool TextureTGA::IsKind(ResourceKind kind) const
{
    return kind == Kind() || Texture::IsKind(kind);
}

std::unique_ptr<TgaImage> TextureTGA::ReadImage(const std::string& fileName)
{
    VirtualFile file;
    if (!file.OpenRead(fileName))
        return nullptr;
    const int length = file.ReadAll();
    if (length <= 0 || file.GetBuffer() == nullptr)
        return nullptr;
    std::unique_ptr<TgaImage> image(new TgaImage());
    if (!image->Decode(reinterpret_cast<const unsigned char*>(file.GetBuffer()), static_cast<std::size_t>(length)))
        return nullptr;
    return image;
}

bool TextureTGA::Load(std::string fileName)
{
    mFileName = fileName;
    std::unique_ptr<TgaImage> image = ReadImage(fileName);
    if (!image)
        return false;
    GenerateTexture();
    // Rows of 3-byte pixels need not fill whole 4-byte words.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, image->channels, image->width, image->height,
                      image->channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, image->pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

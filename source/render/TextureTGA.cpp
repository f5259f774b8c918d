/*
 * Loads TGA files into GL textures and offers the same decoding to callers that need only the
 * pixels, from the virtual file system or a plain file. Each path reads the whole file into memory
 * and hands the bytes to a single TgaImage decode. When a GL context exists, Load then uploads the
 * image with GLU-built mipmaps.
 */
#include "render/TextureTGA.h"

#include "core/VirtualFile.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"

#include <cstdio>
#include <vector>

namespace {

// The one decoding of a TGA file's bytes; null when they are not an image
// this game reads.
std::unique_ptr<TgaImage> DecodeImage(const unsigned char* bytes, std::size_t size)
{
    std::unique_ptr<TgaImage> image(new TgaImage());
    // A failed decode drops the image, so callers see only null and never a partly decoded one.
    if (!image->Decode(bytes, size))
        return nullptr;
    return image;
}

std::unique_ptr<TgaImage> DecodeImage(const std::string& bytes)
{
    return DecodeImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

} // namespace

TextureTGA::TextureTGA() = default;

TextureTGA::~TextureTGA() = default;

std::unique_ptr<TgaImage> TextureTGA::ReadImage(const std::string& fileName)
{
    std::string bytes;
    if (!VirtualFile::ReadWhole(fileName, bytes))
        return nullptr;
    return DecodeImage(bytes);
}

std::unique_ptr<TgaImage> TextureTGA::ReadImageFile(const std::string& fileName)
{
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    // Reads 4096-byte chunks until fread returns 0, which happens at end of file and on a read
    // error alike; either way the decoder judges whatever bytes were gathered.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof(chunk), file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    return DecodeImage(bytes.data(), bytes.size());
}

bool TextureTGA::Load(std::string fileName)
{
    SetLoadError(std::string());
    mFileName = fileName;
    std::string bytes;
    if (!ReadWhole(fileName, bytes))
        return false;
    const std::unique_ptr<TgaImage> image = DecodeImage(bytes);
    if (image == nullptr) {
        SetLoadError("not a TGA image this game reads");
        return false;
    }
    // Without a GL context the file is only checked.
    if (!HasGLContext())
        return true;
    GenerateTexture();
    // Rows of 3-byte pixels need not fill whole 4-byte words.
    GLint alignment = 4;
    // The current alignment is saved here and restored after the upload, so other uploads keep
    // their own setting.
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

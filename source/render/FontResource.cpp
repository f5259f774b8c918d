#include "render/FontResource.h"

#include "core/VirtualFileSystem.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"

FontResource::FontResource() : mTexture(0) {}

FontResource::~FontResource() = default;

bool FontResource::Load(std::string fileName)
{
    SetLoadError(std::string());
    Unload();
    GLuint name = 0;
    if (HasGLContext())
        glGenTextures(1, &name);
    mTexture = name;
    const bool loaded = mFont.Create(fileName, static_cast<int>(mTexture));
    // An empty font (from a missing or empty file) holds no texture.
    if (mFont.GetTexture() < 0)
        Unload();
    if (!loaded && VirtualFileSystem::Exists(fileName))
        SetLoadError("not a GLF font");
    return loaded;
}

void FontResource::Unload()
{
    if (mTexture != 0) {
        const GLuint name = mTexture;
        glDeleteTextures(1, &name);
        mTexture = 0;
    }
}

void FontResource::BeginText() const
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Filters after binding, so they land on the font's texture; a font
    // without one binds nothing and must not touch whatever is bound.
    if (mFont.GetTexture() < 0)
        return;
    mFont.Bind();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

void FontResource::EndText() const
{
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

void FontResource::DrawText(std::string text, float scale, float x, float y)
{
    glDisable(GL_FOG);
    glPushMatrix();
    glScalef(1.0f, -1.0f, 1.0f);
    BeginText();
    mFont.DrawString(text.c_str(), scale, x, y);
    EndText();
}

void FontResource::DrawTextCentered(std::string text, float scale, float x, float y)
{
    glDisable(GL_FOG);
    glPushMatrix();
    BeginText();
    const KVector2 size = MeasureText(text, 1.0f) * scale;
    // A negative vertical scale turns the quads towards +y.
    mFont.DrawString(text.c_str(), scale, -scale, x - size.x / 2.0f, y - size.y / 2.0f);
    EndText();
}

KVector2 FontResource::MeasureText(std::string text, float scale) const
{
    TextSize size;
    mFont.GetStringSize(text.c_str(), &size);
    return KVector2(static_cast<float>(size.width) * scale,
                    static_cast<float>(size.height) * scale);
}

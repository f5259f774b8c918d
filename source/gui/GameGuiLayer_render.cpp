/*
 * Draws the heads-up display in one pass. Render sets a top-left orthographic projection over the
 * virtual screen, then draws the bars and gauge texts, the fading messages, and last the minimap
 * with its symbols. Drawing also uses up state: DrawMessages drops messages whose fade has ended
 * and DrawMinimap clears the frame's map objects, so Render has to come after the frame's events
 * have arrived.
 */
#include "gui/GameGuiLayer.h"

#include <cmath>

#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "math/kmath.h"

namespace {

const float BarLength = 100.0f;
const float BarHeight = 17.0f;
const float TextScale = 0.5f;
const float MessageScale = 0.8f;
// The disc is drawn as a polygon with a corner every 360/35 degrees.
const float DiscStep = 360.0f / 35.0f;

} // namespace

void GameGuiLayer::Render(RenderQueue*)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Virtual units with y growing downwards: the top edge is 0 and the bottom is mHeight, so
    // (0,0) is the top-left corner.
    glOrtho(0.0, mWidth, mHeight, 0.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // Bars and messages run inside this push/pop, so the minimap starts from the same model-view
    // matrix.
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    DrawBars();
    DrawMessages();
    glPopMatrix();
    DrawMinimap();
}

void GameGuiLayer::DrawBars()
{
    glPushMatrix();
    glTranslatef(18.0f, 12.0f, 0.0f);
    glColor3f(1.0f, 1.0f, 0.0f);
    DrawQuad(0.0f, 0.0f, BarLength, BarHeight);
    glColor3f(0.0f, 0.7f, 0.0f);
    // The fill's width is the value itself against the 100-unit BarLength, so 42.3 stamina fills
    // 42.3 of the 100 units.
    DrawQuad(0.0f, 0.0f, mRun, BarHeight);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(18.0f, 35.0f, 0.0f);
    glColor3f(1.0f, 0.5f, 0.5f);
    DrawQuad(0.0f, 0.0f, BarLength, BarHeight);
    glColor3f(0.7f, 0.0f, 0.0f);
    DrawQuad(0.0f, 0.0f, mHealth, BarHeight);
    glPopMatrix();

    glColor3f(1.0f, 1.0f, 1.0f);
    FontResource* font = mFont.Get();
    // DrawText mirrors y: these start 10 and 32 units below the top.
    font->DrawText(GaugeText("Run: ", mRun), TextScale, 20.0f, -10.0f);
    font->DrawText(GaugeText("Hlth: ", mHealth), TextScale, 20.0f, -32.0f);
}

void GameGuiLayer::DrawMessages()
{
    const float height = static_cast<float>(mHeight);
    FontResource* font = mFont.Get();
    for (const HUDMessage& message : mMessages) {
        // The message's age drives its alpha and drop; the drop is added to a baseline one sixth
        // of the height above the bottom, so a 600-unit screen gives 500 plus drop.
        const MessageLook look = MessageFade(mNow - message.startTime, message.holdTime,
                                             mFadeInTime, mFadeOutTime, height);
        glColor4f(1.0f, 1.0f, 1.0f, look.alpha);
        if (!message.text.empty())
            font->DrawTextCentered(message.text, MessageScale, static_cast<float>(mWidth) / 2.0f,
                                   height - height / 6.0f + look.drop);
    }
    // Removal follows the loop, so the list is not changed while it is being walked.
    DropExpiredMessages();
}

void GameGuiLayer::DrawMinimap()
{
    const KVector2 size = MapMax - MapMin;
    const KVector2 centre = (MapMin + MapMax) * 0.5f;

    glPushMatrix();
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    mMinimap.Get()->Bind();

    // The disc shows a circle of radius 0.1 of the picture around the
    // player's place on it, turned with the player; the picture's y runs
    // against the world's.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // Centres the texture on the player's place: the ground rectangle maps onto 0..1 of the
    // picture, with v flipped because the picture's y runs against the world's.
    glTranslatef(0.5f + (mPlayerPosition.x - centre.x) / size.x,
                 0.5f - (mPlayerPosition.y - centre.y) / size.y, 0.0f);
    glRotatef(90.0f - mPlayerAngle, 0.0f, 0.0f, 1.0f);
    // Read bottom-up: the disc's coordinates are first moved so 0.5 sits at the origin, scaled to
    // a fifth (radius 0.1 of the picture), turned, then moved to the player's place.
    glScalef(0.2f, 0.2f, 1.0f);
    glTranslatef(-0.5f, -0.5f, 0.0f);

    glMatrixMode(GL_MODELVIEW);
    glTranslatef(DiscCentre.x, DiscCentre.y, 0.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_POLYGON);
    // Accumulated float steps need not land exactly on 360, so the vertex after the loop repeats
    // angle 0 to close the rim.
    for (float a = 0.0f; a <= 360.0f; a += DiscStep) {
        const float c = std::cos(a * KMath::DEG_TO_RAD);
        const float s = std::sin(a * KMath::DEG_TO_RAD);
        glTexCoord2f(c * 0.5f + 0.5f, s * 0.5f + 0.5f);
        glVertex2f(DiscRadius * c, DiscRadius * s);
    }
    glVertex2f(DiscRadius, 0.0f);
    glEnd();

    // The texture matrix is reset before the circle and symbols, so their icons are not mapped
    // through the minimap's transform.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    DrawCircle(30.0f / MapScale, 0.0f, 0.0f, 16);

    glEnable(GL_TEXTURE_2D);
    // One turn for all symbols; PlaceSymbol gives their centres in this turned frame around the
    // disc's centre.
    glRotatef(mPlayerAngle + 90.0f, 0.0f, 0.0f, 1.0f);
    for (const MiniMapObject& o : mMapObjects)
        DrawSymbol(PlaceSymbol(o, mPlayerPosition, mSenders));

    glPopMatrix();
    // Map objects last for one drawing only; senders post them anew each frame.
    mMapObjects.clear();
    // Leaves repeat wrapping set on whichever texture is bound last.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void GameGuiLayer::DrawSymbol(const MapSymbol& symbol)
{
    if (symbol.shape == MapSymbol::None)
        return;
    // Bound binds nothing, so such a symbol takes the texture left by the previous symbol, or the
    // minimap picture for the first one.
    switch (symbol.picture) {
    case MapSymbol::EnemyPicture: mEnemyIcon.Get()->Bind(); break;
    case MapSymbol::HealthPicture: mHealthIcon.Get()->Bind(); break;
    case MapSymbol::TargetPicture: mTargetIcon.Get()->Bind(); break;
    case MapSymbol::ArrowPicture: mArrowIcon.Get()->Bind(); break;
    case MapSymbol::Bound: break;
    }
    glColor3f(symbol.r, symbol.g, symbol.b);
    const float half = symbol.half;
    // Icon quads stay axis-aligned in the turned frame; arrows get their own translate and rotate
    // about their centre.
    if (symbol.shape == MapSymbol::Icon) {
        DrawQuad(symbol.centre.x - half, symbol.centre.y - half, symbol.centre.x + half,
                 symbol.centre.y + half);
        return;
    }
    glPushMatrix();
    glTranslatef(symbol.centre.x, symbol.centre.y, 0.0f);
    glRotatef(symbol.angle, 0.0f, 0.0f, 1.0f);
    DrawQuad(-half, -half, half, half);
    glPopMatrix();
}

/*
 * Plays an MPEG video through libmpeg2 into textures of a VideoTextureSink. Open feeds the decoder
 * small chunks until the first picture, checks the frame size, makes the display texture and a
 * pool of frame textures, and uploads that picture. Each Update runs one parser step, which moves
 * a free pool texture onto the ready list whenever a picture is finished; when the frame period
 * has passed, AdvanceFrame returns the shown frame's texture to the free list and swaps the next
 * ready name into mDisplayTexture. Texture names thus circulate among mFree, mReady and
 * mDisplayTexture, and mDecoded guards every read of decoder pixels.
 */
#include "render/VideoStream.h"

#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "render/GLVideoTextureSink.h"

#include <cstdint>
#include <iostream>
#include <utility>

extern "C" {
#include <mpeg2dec/mpeg2.h>
#include <mpeg2dec/mpeg2convert.h>
}

namespace {

// Each '#' becomes a white texel and every other character a black one; there are StampHeight
// strings of StampWidth characters each.
const char* const kStampRows[VideoStream::StampHeight] = {
    "..#.............#...#...........", "..#............#...#............",
    "..#.##..#...#.###.###..###..#.#.", "..##..#.#...#..#...#..#...#.##..",
    "..#...#.#...#..#...#..#####.#...", "..#...#.#...#..#...#..#.....#...",
    "..##..#.#..##..#...#..#...#.#...", "..#.##...##.#..#...#...###..#...",
};

struct StampPixels
{
    unsigned char bytes[VideoStream::StampWidth * VideoStream::StampHeight * 3];
};

// Expands the rows into packed RGB: texel (x, y) fills the three bytes starting at (y * StampWidth
// + x) * 3, so texel (2, 1) starts at byte 102.
StampPixels MakeStamp()
{
    StampPixels stamp{};
    for (int y = 0; y < VideoStream::StampHeight; ++y)
        for (int x = 0; x < VideoStream::StampWidth; ++x)
            for (int c = 0; c < 3; ++c)
                stamp.bytes[(y * VideoStream::StampWidth + x) * 3 + c] =
                    kStampRows[y][x] == '#' ? 255 : 0;
    return stamp;
}

// Built once during static initialisation; GetBufferStamp hands out this array, which lives for
// the whole program.
const StampPixels kStamp = MakeStamp();

// Turns the requested pool size into one that fits: <= 0 gives DefaultPoolFrames, then
// MaxPoolFrames caps it, then as many RGB frames as MaxPoolBytes holds, never fewer than one. For
// 1920 x 1080 a frame is 6,220,800 bytes, so 67,108,864 / 6,220,800 gives 10 and a request of 60
// becomes 10; a request of 0 stays 5.
int ClampPool(int poolCount, int width, int height)
{
    if (poolCount <= 0)
        poolCount = VideoStream::DefaultPoolFrames;
    if (poolCount > VideoStream::MaxPoolFrames)
        poolCount = VideoStream::MaxPoolFrames;
    // Multiplied in long long so a large width times height times 3 cannot overflow int.
    const long long frameBytes = static_cast<long long>(width) * height * 3;
    // A zero or negative frame size leaves the count as it is.
    const long long fit = frameBytes > 0 ? VideoStream::MaxPoolBytes / frameBytes : poolCount;
    if (poolCount > fit)
        poolCount = fit > 1 ? static_cast<int>(fit) : 1;
    return poolCount;
}

} // namespace

const unsigned char* VideoStream::GetBufferStamp()
{
    return kStamp.bytes;
}

// Delegating first sets every field; mSink then points into mOwnedSink, a member that is destroyed
// only after the destructor body has deleted the textures.
VideoStream::VideoStream() : VideoStream(nullptr)
{
    mOwnedSink = std::make_unique<GLVideoTextureSink>();
    mSink = mOwnedSink.get();
}

// Starts in StateBuffering with a frame period of 0.04 seconds; the sink is borrowed, and mEndCode
// holds the four bytes Feed gives the decoder once at the end of the file.
VideoStream::VideoStream(VideoTextureSink* sink)
    : mDisplayTexture(0), mReadBufferSize(0), mTexturesMade(false), mLastTime(0.0f),
      mFramePeriod(0.04f), mState(StateBuffering), mWidth(0), mHeight(0), mDecoder(nullptr),
      mInfo(nullptr), mSink(sink), mOpenChunk{}, mDecoderReadsReadBuffer(false),
      mEndCodeFed(false), mEndCode{0x00, 0x00, 0x01, 0xB7}, mConvertedWidth(0), mConvertedHeight(0)
{
    // The cursor at the end of mReady means no frame has been placed yet; AdvanceFrame then starts
    // from the front.
    mCursor = mReady.end();
}

// The decoder is closed before any texture goes; the display texture is deleted last, and a 0 name
// is ignored by the sink.
VideoStream::~VideoStream()
{
    CloseDecoder();
    if (mSink != nullptr) {
        for (unsigned int texture : mFree)
            mSink->DeleteTexture(texture);
        for (unsigned int texture : mReady)
            mSink->DeleteTexture(texture);
        mSink->DeleteTexture(mDisplayTexture);
    }
}

// Also forgets the recorded buffers and the read-buffer flag, since both describe the decoder
// being closed.
void VideoStream::CloseDecoder()
{
    if (mDecoder != nullptr)
        mpeg2_close(mDecoder);
    mDecoder = nullptr;
    mInfo = nullptr;
    mDecoderReadsReadBuffer = false;
    mDecoded.clear();
}

// Wraps mpeg2_parse and keeps mDecoded current: a new sequence empties it and records the sequence
// size as the converted size, and each picture start records its frame buffer with the pixel
// pointer it has then. At most eight entries are kept, the oldest dropped first, and an entry
// already present is not added twice.
int VideoStream::Parse()
{
    const int state = mpeg2_parse(mDecoder);
    if (state == STATE_SEQUENCE) {
        // Selecting the converter makes new frame buffers of this size.
        mDecoded.clear();
        mConvertedWidth = static_cast<int>(mInfo->sequence->width);
        mConvertedHeight = static_cast<int>(mInfo->sequence->height);
    } else if (state == STATE_PICTURE && mInfo->current_fbuf != nullptr) {
        const DecodedBuffer decoded{mInfo->current_fbuf, mInfo->current_fbuf->buf[0]};
        bool known = false;
        for (const DecodedBuffer& d : mDecoded)
            known = known || (d.buffer == decoded.buffer && d.pixels == decoded.pixels);
        if (!known) {
            if (mDecoded.size() >= 8)
                mDecoded.erase(mDecoded.begin());
            mDecoded.push_back(decoded);
        }
    }
    return state;
}

bool VideoStream::Open(std::string fileName, int poolCount)
{
    if (!mFile.OpenRead(fileName)) {
        std::cout << "Could not open '" << fileName << "'" << std::endl;
        return false;
    }
    SetBufferSize(DefaultReadSize);
    // A second Open starts over with a decoder of its own.
    CloseDecoder();
    mEndCodeFed = false;
    mDecoder = mpeg2_init();
    if (mDecoder == nullptr) {
        std::cout << "Could not allocate a decoder object" << std::endl;
        return false;
    }
    mInfo = mpeg2_info(mDecoder);

    // Loops on parser steps until a picture is ready or a failure returns; the loop has no other
    // exit.
    for (;;) {
        switch (Parse()) {
        case STATE_BUFFER: {
            // The end code goes in on the first empty read, so the decoder still gets a turn to
            // finish a last picture; only an empty read after that fails. With no picture in the
            // file, the first empty read feeds the end code and the second returns false.
            const bool endWasFed = mEndCodeFed;
            if (Feed(mOpenChunk, OpenChunkSize) == 0 && endWasFed) {
                std::cout << "Video '" << fileName << "' has no picture before its end"
                          << std::endl;
                CloseDecoder();
                return false;
            }
            break;
        }
        case STATE_SEQUENCE: {
            // Refused before the converter makes its frame buffers.
            const int width = static_cast<int>(mInfo->sequence->width);
            const int height = static_cast<int>(mInfo->sequence->height);
            if (!FrameSizeAllowed(width, height)) {
                PrintRefusedSize(fileName, width, height);
                CloseDecoder();
                return false;
            }
            // Selects RGB24 output, so the decoder's frame buffers hold packed RGB rows that
            // UploadFrame passes straight to the sink.
            mpeg2_convert(mDecoder, mpeg2convert_rgb24, nullptr);
            break;
        }
        case STATE_SLICE:
        case STATE_END:
        case STATE_INVALID_END: {
            if (!PictureReady())
                break;
            const int width = static_cast<int>(mInfo->sequence->width);
            const int height = static_cast<int>(mInfo->sequence->height);
            if (!FrameSizeAllowed(width, height)) {
                PrintRefusedSize(fileName, width, height);
                CloseDecoder();
                return false;
            }
            CreateTextures(width, height, ClampPool(poolCount, width, height));
            // CreateTextures does nothing once textures exist, so on a second Open of another size
            // the first picture is not uploaded into the old textures.
            if (FitsTextures(width, height))
                UploadFrame(width, height, mInfo->display_fbuf->buf[0], &mDisplayTexture);
            return true;
        }
        default: break;
        }
    }
}

void VideoStream::SetBufferSize(int bytes)
{
    if (bytes <= 0)
        return;
    if (bytes > MaxReadSize)
        bytes = MaxReadSize;
    // The decoder may still be reading the old buffer: keep it until it asks
    // for more.
    if (mDecoderReadsReadBuffer && mRetiredBuffer.empty())
        mRetiredBuffer.swap(mReadBuffer);
    mReadBuffer.assign(static_cast<size_t>(bytes), 0);
    mReadBufferSize = bytes;
    // The new buffer has not been handed to the decoder yet.
    mDecoderReadsReadBuffer = false;
}

int VideoStream::Feed(unsigned char* buffer, int capacity)
{
    // The decoder asks for more only after using up the last range, so no retired buffer is read
    // any more; swapping with an empty vector frees its memory, which clear would keep.
    std::vector<unsigned char>().swap(mRetiredBuffer);
    const int count =
        mFile.IsOpen() ? mFile.Read(buffer, 1, static_cast<unsigned int>(capacity)) : 0;
    if (count > 0) {
        mpeg2_buffer(mDecoder, buffer, buffer + count);
        // Records whether the decoder now points into mReadBuffer rather than mOpenChunk, which
        // SetBufferSize needs before replacing it.
        mDecoderReadsReadBuffer = buffer == mReadBuffer.data();
        return count;
    }
    mDecoderReadsReadBuffer = false;
    if (!mEndCodeFed) {
        // A stream cut short, or without its end code, still ends.
        mEndCodeFed = true;
        mpeg2_buffer(mDecoder, mEndCode, mEndCode + sizeof(mEndCode));
    } else {
        // An empty range answers later requests without adding data.
        mpeg2_buffer(mDecoder, mEndCode, mEndCode);
    }
    return 0;
}

// True only when the decoder's display buffer can be read as a full RGB frame: the sequence size
// must still be the one the converter was selected for, the buffer must be one Parse saw a picture
// start in, and its pixel pointer must be non-null and equal to the one recorded then.
bool VideoStream::PictureReady() const
{
    if (mInfo == nullptr || mInfo->display_fbuf == nullptr || mInfo->sequence == nullptr ||
        static_cast<int>(mInfo->sequence->width) != mConvertedWidth ||
        static_cast<int>(mInfo->sequence->height) != mConvertedHeight)
        return false;
    // The buffer is compared before it is read: a stale one may point anywhere.
    bool filled = false;
    for (const DecodedBuffer& d : mDecoded)
        filled = filled || d.buffer == mInfo->display_fbuf;
    if (!filled)
        return false;
    const unsigned char* pixels = mInfo->display_fbuf->buf[0];
    for (const DecodedBuffer& d : mDecoded) {
        if (d.buffer == mInfo->display_fbuf && d.pixels == pixels && pixels != nullptr)
            return true;
    }
    return false;
}

// Each side must be positive and at most the sink's largest side, and the area at most
// MaxFrameArea, multiplied in long long. With a limit of 8192, 4096 x 4096 is refused for its
// 16,777,216 texels, while 2048 x 2048 equals MaxFrameArea and passes.
bool VideoStream::FrameSizeAllowed(int width, int height) const
{
    const int limit = mSink->MaxTextureSide();
    return width > 0 && height > 0 && width <= limit && height <= limit &&
           static_cast<long long>(width) * height <= MaxFrameArea;
}

void VideoStream::PrintRefusedSize(const std::string& fileName, int width, int height) const
{
    // Blames the texture limit when either side exceeds it, and the area limit otherwise.
    const bool texture = width > mSink->MaxTextureSide() || height > mSink->MaxTextureSide();
    // The size the file declares, not the decoder's whole macroblocks.
    std::cout << "Video '" << fileName << "' has frames of " << mInfo->sequence->picture_width
              << " x " << mInfo->sequence->picture_height
              << (texture ? ", larger than the largest texture" : ", larger than the game plays")
              << std::endl;
}

// False before textures exist or when the frame size differs from theirs, so no upload can run
// past a texture's edge.
bool VideoStream::FitsTextures(int width, int height) const
{
    return mTexturesMade && width == mWidth && height == mHeight;
}

// Runs once per stream: later calls, of any size, return at once. A pool texture the sink could
// not make (name 0) is left out, so the pool can hold fewer than poolCount; mTexturesMade is set
// even then.
void VideoStream::CreateTextures(int width, int height, int poolCount)
{
    if (mTexturesMade)
        return;
    mWidth = width;
    mHeight = height;
    mDisplayTexture = mSink->CreateTexture(width, height);
    for (int i = 0; i < poolCount; ++i) {
        const unsigned int texture = mSink->CreateTexture(width, height);
        if (texture != 0)
            mFree.push_back(texture);
    }
    mTexturesMade = true;
}

void VideoStream::UploadFrame(int width, int height, const unsigned char* pixels,
                              unsigned int* texture)
{
    // Skips names the sink does not know, such as a 0 from a failed CreateTexture.
    if (mSink->IsTexture(*texture))
        mSink->Upload(*texture, 0, 0, width, height, pixels);
}

// Decodes only while a pool texture is free; once every one holds a frame, or the decoder is
// closed, the stream switches to playing, which is how StateBuffering ends after a start,
// SetStopped(false) or a rebuffer.
void VideoStream::DecodeStep()
{
    // The pool is full, or there never was one.
    if (mFree.empty() || mDecoder == nullptr) {
        mState = StatePlaying;
        return;
    }
    switch (Parse()) {
    // Reads into the replaceable read buffer, mReadBufferSize bytes per step.
    case STATE_BUFFER: Feed(mReadBuffer.data(), mReadBufferSize); break;
    case STATE_SEQUENCE:
        // A later sequence too large to show ends the video instead.
        if (!FrameSizeAllowed(static_cast<int>(mInfo->sequence->width),
                              static_cast<int>(mInfo->sequence->height))) {
            CloseDecoder();
            mState = StateEnded;
            break;
        }
        mpeg2_convert(mDecoder, mpeg2convert_rgb24, nullptr);
        break;
    case STATE_END:
        mState = StateEnded;
        // The last picture is still taken after the state becomes StateEnded.
        TakePicture();
        break;
    case STATE_SLICE:
    case STATE_INVALID_END: TakePicture(); break;
    default: break;
    }
}

// Uploads the finished picture into the front free texture and appends it to mReady, so the ready
// list stays in decode order; textures are made here at DefaultPoolFrames if none exist yet.
void VideoStream::TakePicture()
{
    if (!PictureReady())
        return;
    const int width = static_cast<int>(mInfo->sequence->width);
    const int height = static_cast<int>(mInfo->sequence->height);
    if (!mTexturesMade && FrameSizeAllowed(width, height))
        CreateTextures(width, height, ClampPool(DefaultPoolFrames, width, height));
    // A later sequence of another size would overrun the textures.
    if (!FitsTextures(width, height) || mFree.empty())
        return;
    unsigned int texture = mFree.front();
    mFree.pop_front();
    UploadFrame(width, height, mInfo->display_fbuf->buf[0], &texture);
    mReady.push_back(texture);
}

// A frame advances only in StatePlaying, after the decode step, and only once mFramePeriod has
// passed. With mLastTime 1.00, now 1.03 gives no advance (1.04 >= 1.03); now 1.05 advances and
// stores 1.05, so the next advance waits until after 1.09.
int VideoStream::Update(float now)
{
    if (mState == StateStopped)
        return StateStopped;
    DecodeStep();
    if (mState == StateBuffering || mState == StateEnded)
        return mState;
    if (mLastTime + mFramePeriod >= now)
        return StatePlaying;
    AdvanceFrame();
    mLastTime = now;
    return mState;
}

// Frames move front to back: the frame under the cursor goes back to mFree, the cursor steps on,
// and the name it reaches is swapped with mDisplayTexture. Erasing the node behind mCursor leaves
// mCursor valid, since std::list erasure affects only the erased node.
void VideoStream::AdvanceFrame()
{
    if (mCursor == mReady.end() && !mReady.empty()) {
        // The first advance after a start or a rebuffer only finds its place.
        mCursor = mReady.begin();
        return;
    }
    // With nothing ready the stream rebuffers, and the stamp goes onto the picture last shown.
    if (mReady.empty()) {
        mState = StateBuffering;
        StampBuffering();
        return;
    }
    const std::list<unsigned int>::iterator shown = mCursor++;
    mFree.push_back(*shown);
    mReady.erase(shown);
    mState = StatePlaying;
    // Swapping names puts the new frame on display without copying pixels;
    // the node keeps the texture that was on display.
    if (mCursor != mReady.end() && mSink->IsTexture(*mCursor))
        std::swap(*mCursor, mDisplayTexture);
}

void VideoStream::StampBuffering()
{
    // The 32 x 8 stamp goes at texel (1, 1), so it needs a display texture of at least 33 x 9; a
    // 32 x 8 video gets no stamp.
    if (mWidth < StampWidth + 1 || mHeight < StampHeight + 1 || !mSink->IsTexture(mDisplayTexture))
        return;
    mSink->Upload(mDisplayTexture, 1, 1, StampWidth, StampHeight, GetBufferStamp());
}

void VideoStream::Draw(KVector2 corner0, KVector2 corner1)
{
    glEnable(GL_TEXTURE_2D);
    // Binds only a texture the sink knows; otherwise the quad draws with whatever is bound.
    if (mSink->IsTexture(mDisplayTexture))
        mSink->Bind(mDisplayTexture);
    DrawQuad(corner0.x, corner0.y, corner1.x, corner1.y);
}

void VideoStream::SetStopped(bool stopped)
{
    // Resuming goes through StateBuffering, so play restarts only when DecodeStep finds the pool
    // full.
    mState = stopped ? StateStopped : StateBuffering;
}

void VideoStream::Dump() const
{
    std::cout << "===========frame==================" << std::endl;
    // Prints each free name, then each ready name, in list order.
    for (unsigned int texture : mFree)
        std::cout << "fl: " << texture << std::endl;
    for (unsigned int texture : mReady)
        std::cout << "al: " << texture << std::endl;
}

unsigned int VideoStream::GetCursorTexture() const
{
    // Also 0 before the first advance places the cursor.
    return mCursor == mReady.end() ? 0 : *mCursor;
}

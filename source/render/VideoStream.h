#ifndef TARNHAL_RENDER_VIDEOSTREAM_H
#define TARNHAL_RENDER_VIDEOSTREAM_H

#include "core/VirtualFile.h"
#include "math/kvector2.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class VideoTextureSink;
struct mpeg2dec_s;
struct mpeg2_info_s;

// An MPEG-1/2 video file played into a texture. Each Update runs one parser
// step of the decoder, which fills a small pool of frame textures; at most
// every 0.04 seconds of game time the next decoded frame is swapped into the
// display texture. When decoding falls behind, the stream buffers and stamps
// "buffer" into the corner of the picture. Video only, no sound. Main thread,
// with the sink's context current.
class VideoStream
{
public:
    // Update's results and the stream's state.
    enum State
    {
        StateStopped = 0,   // Update does nothing
        StateEnded = 1,     // the decoder met the end of the stream
        StatePlaying = 2,   // frames advance on time
        StateBuffering = 3, // waiting for decoded frames
    };

    static const int DefaultPoolFrames = 5;
    static const int MaxPoolFrames = 60;
    // Frames larger than this many pixels are refused, whatever the largest
    // texture: the decoder's buffers and the pool grow with the area.
    static const int MaxFrameArea = 2048 * 2048;
    // The pool holds at most this many bytes of RGB frames (and one frame
    // whatever its size).
    static const int MaxPoolBytes = 64 << 20;
    static const int DefaultReadSize = 8000;
    static const int MaxReadSize = 1 << 20;
    // Bytes per read while Open looks for the first picture.
    static const int OpenChunkSize = 4096;
    // The "buffer" stamp: 32 x 8 RGB texels, white letters on black, written
    // at texel (1, 1) of the display texture.
    static const int StampWidth = 32;
    static const int StampHeight = 8;
    static const unsigned char* GetBufferStamp();

    // Frames in GL textures of the current context.
    VideoStream();
    // Frames in the given sink, which the caller owns and keeps alive for the
    // stream's lifetime.
    explicit VideoStream(VideoTextureSink* sink);
    // Frees the read buffer, deletes every texture, closes the decoder and
    // the file.
    virtual ~VideoStream();

    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    // Opens a file of the virtual file system and decodes up to its first
    // picture, which goes into the display texture; `poolCount` textures of
    // the frame size make the pool (<= 0 gives DefaultPoolFrames, at most
    // MaxPoolFrames and MaxPoolBytes). Sets a read size of DefaultReadSize.
    // False, with a one-line message naming the file, when the file cannot be
    // opened, no decoder can be made, the frames exceed the largest texture
    // or MaxFrameArea, or the file ends before a picture. A stream that
    // failed stays inert.
    bool Open(std::string fileName, int poolCount);
    // Bytes read per parser step during play. Replaces the read buffer;
    // <= 0 keeps the current one, more than MaxReadSize reads MaxReadSize.
    void SetBufferSize(int bytes);
    // One decoding step and, in play, the frame advance due at `now`
    // (seconds). Returns the state afterwards.
    int Update(float now);
    // Draws the display texture on the quad between the corners, with 2D
    // texturing enabled (left so).
    void Draw(KVector2 corner0, KVector2 corner1);
    // True stops the stream; false resumes it in StateBuffering.
    void SetStopped(bool stopped);
    // Prints the free and ready lists' texture names, for debugging.
    void Dump() const;

    int GetState() const { return mState; }
    // The frame size of the textures; 0 before any were made.
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    unsigned int GetDisplayTexture() const { return mDisplayTexture; }
    int GetReadBufferSize() const { return mReadBufferSize; }
    const std::list<unsigned int>& GetReadyList() const { return mReady; }
    const std::list<unsigned int>& GetFreeList() const { return mFree; }
    // The texture of the frame swapped in last; 0 when the cursor is at the
    // end of the ready list.
    unsigned int GetCursorTexture() const;

private:
    void DecodeStep();
    void CreateTextures(int width, int height, int poolCount);
    void UploadFrame(int width, int height, const unsigned char* pixels, unsigned int* texture);
    void AdvanceFrame();
    void StampBuffering();
    void TakePicture();
    // Reads up to `capacity` bytes into `buffer` and hands them to the
    // decoder; at the end of the file hands it the sequence end code once,
    // then empty ranges. Returns the bytes read.
    int Feed(unsigned char* buffer, int capacity);
    // One parser step, noting the frame buffers the decoder really filled.
    int Parse();
    bool PictureReady() const;
    bool FitsTextures(int width, int height) const;
    // Whether frames of this size may be decoded into textures.
    bool FrameSizeAllowed(int width, int height) const;
    // The line for a refused decoded size: it gives the size the current
    // sequence declares and says which limit the decoded size passed.
    void PrintRefusedSize(const std::string& fileName, int width, int height) const;
    void CloseDecoder();

    std::list<unsigned int>::iterator mCursor;
    unsigned int mDisplayTexture;
    std::list<unsigned int> mReady;
    std::list<unsigned int> mFree;
    std::vector<unsigned char> mReadBuffer;
    int mReadBufferSize;
    bool mTexturesMade;
    float mLastTime;
    float mFramePeriod;
    int mState;
    int mWidth;
    int mHeight;
    VirtualFile mFile;
    mpeg2dec_s* mDecoder;
    const mpeg2_info_s* mInfo;

    std::unique_ptr<VideoTextureSink> mOwnedSink;
    VideoTextureSink* mSink;
    // Open's chunks: the decoder keeps reading them after Open returns, so
    // they live as long as the stream, apart from the replaceable read buffer.
    unsigned char mOpenChunk[OpenChunkSize];
    // A read buffer replaced while the decoder still reads from it, kept
    // until the decoder asks for more.
    std::vector<unsigned char> mRetiredBuffer;
    bool mDecoderReadsReadBuffer;
    bool mEndCodeFed;
    unsigned char mEndCode[4];
    // Frame buffers the decoder started a picture in since the converter was
    // selected, and the frame size it was selected for. On some damaged
    // streams the decoder names a display buffer it never filled, with a stale
    // pixel pointer; only these are read.
    struct DecodedBuffer
    {
        const void* buffer;
        const unsigned char* pixels;
    };
    std::vector<DecodedBuffer> mDecoded;
    int mConvertedWidth;
    int mConvertedHeight;
};

#endif

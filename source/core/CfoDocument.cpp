#include "core/CfoDocument.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
const char* const kMissingScopes = "Parse failed: Missing scopes";
const char* const kTooDeep = "Parse failed: Blocks nested too deep";
const char* const kBadNesting = "Parse failed: Blocks not properly nested";

// The parse error line, naming the file when there is one.
void PrintParseError(const char* error, const std::string& fileName)
{
    if (fileName.empty())
        std::printf("%s\n", error);
    else
        std::printf("CFO Document '%s': %s\n", fileName.c_str(), error);
}

// Characters that the preprocessor must look at, outside and inside quotes:
// comment starts and carriage returns for the first pass, quotes and
// backslashes and, outside quotes, blanks for the second.
struct StopTable
{
    bool outside[256] = {};
    bool inside[256] = {};
    constexpr StopTable()
    {
        for (unsigned char c : {'/', '\r', ' ', '\n', '\t', '\\', '"'})
            outside[c] = true;
        for (unsigned char c : {'/', '\r', '\\', '"'})
            inside[c] = true;
    }
};
// Built at compile time, so documents parsed by other files' static objects see it filled.
constexpr StopTable kStops;

#ifdef __SSE2__
// Bits of the characters in 16 bytes that stop a plain run: quotes,
// backslashes, slashes and, outside quotes, every control character and blank
// (one comparison); inside quotes carriage returns. The careful path copies
// control characters other than blanks unchanged.
inline unsigned StopBits(__m128i chunk, bool quoted)
{
    __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('/')),
                                             _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\'))),
                                _mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')));
    if (quoted) {
        stop = _mm_or_si128(stop, _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r')));
    } else {
        const __m128i blank = _mm_set1_epi8(' ');
        stop = _mm_or_si128(stop, _mm_cmpeq_epi8(_mm_min_epu8(chunk, blank), chunk));
    }
    return static_cast<unsigned>(_mm_movemask_epi8(stop));
}

inline unsigned BlankBits(__m128i chunk)
{
    const __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(' ')),
                                                    _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n'))),
                                       _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\t')));
    return static_cast<unsigned>(_mm_movemask_epi8(blank));
}

inline __m128i Load16(const char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Copies `count` bytes down by at least 16 in pieces of 16; the last piece
// may write up to 15 bytes more, all below what is still unread.
inline void CopyDown(char* data, std::size_t from, std::size_t to, std::size_t count)
{
    for (std::size_t k = 0; k < count; k += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(data + to + k), Load16(data + from + k));
}

// Outside quotes, with the output at least 16 behind: 64 bytes up to the
// first stop that is not a blank, blanks dropped. False when such a stop was
// reached.
inline bool CopyWindow(char* data, std::size_t& in, std::size_t& out)
{
    std::uint64_t stop = 0;
    std::uint64_t blank = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i chunk = Load16(data + in + 16 * part);
        stop |= static_cast<std::uint64_t>(StopBits(chunk, false)) << (16 * part);
        blank |= static_cast<std::uint64_t>(BlankBits(chunk)) << (16 * part);
    }
    const std::uint64_t hard = stop & ~blank;
    const std::size_t end = hard ? static_cast<std::size_t>(__builtin_ctzll(hard)) : 64;
    std::uint64_t drops = hard ? blank & ((hard & (~hard + 1)) - 1) : blank;
    std::size_t start = 0;
    while (drops) {
        const std::size_t at = static_cast<std::size_t>(__builtin_ctzll(drops));
        CopyDown(data, in + start, out, at - start);
        out += at - start;
        start = at + 1;
        drops &= drops - 1;
    }
    CopyDown(data, in + start, out, end - start);
    out += end - start;
    in += end;
    return hard == 0;
}
#endif

// Copies plain characters from `in` to `out` (out <= in) up to the next one in
// the stop set, dropping blanks outside quotes on the way; `in` and `out`
// advance past what was handled.
void CopyPlain(char* data, std::size_t length, bool quoted, std::size_t& in, std::size_t& out)
{
#ifdef __SSE2__
    while (in + 16 <= length) {
        // Reads up to 16 bytes past the window, so it needs 80 in the text.
        if (!quoted && in - out >= 16 && in + 80 <= length) {
            if (!CopyWindow(data, in, out))
                return;
            continue;
        }
        const __m128i chunk = Load16(data + in);
        const unsigned mask = StopBits(chunk, quoted);
        const std::size_t run = mask ? static_cast<std::size_t>(__builtin_ctz(mask)) : 16;
        if (in - out >= 16) {
            // Far enough behind: the whole chunk fits before anything unread.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(data + out), chunk);
        } else if (out != in) {
            for (std::size_t k = 0; k < run; ++k)
                data[out + k] = data[in + k];
        }
        in += run;
        out += run;
        if (!mask)
            continue;
        // Blanks outside quotes are simply dropped; everything else needs the
        // careful path.
        const char c = data[in];
        if (quoted || (c != ' ' && c != '\n' && c != '\t'))
            return;
        ++in;
    }
#endif
    const bool* stops = quoted ? kStops.inside : kStops.outside;
    while (in < length && !stops[static_cast<unsigned char>(data[in])])
        data[out++] = data[in++];
}

// Both passes in one sweep, in place. The first pass drops "//" comments up to
// (not including) the line feed, nested "/* */" comments and carriage
// returns; the two comment kinds are seen independently of each other and of
// quotes, and the character right after a closing "*/" is copied without being
// looked at as the start of a comment. The second pass works on what the first
// one keeps: a double quote toggles quoting and is dropped, \" stands for a
// quote anywhere, and outside quotes blanks, line feeds, tabs and backslashes
// are dropped. Neither pass ever writes ahead of what it has read.
class Preprocessor
{
public:
    explicit Preprocessor(std::string& text) : mText(text), mData(&text[0]) {}

    void Run()
    {
        const std::size_t length = mText.size();
        std::size_t in = 0;
        bool lineComment = false;
        std::size_t depth = 0;
        while (in < length) {
            if (!lineComment && depth == 0 && !mBackslash) {
                CopyPlain(mData, length, mQuoted, in, mOut);
                if (in >= length)
                    break;
            }
            char c = mData[in];
            const char next = in + 1 < length ? mData[in + 1] : '\0';
            if (c == '/' && next == '/') {
                lineComment = true;
            } else if (c == '/' && next == '*') {
                ++depth;
            } else if (depth > 0 && c == '*' && next == '/') {
                --depth;
                in += 2;
                // A "*/" that ends the text leaves nothing to copy.
                if (in >= length)
                    break;
                c = mData[in];
            }
            if (lineComment && c == '\n')
                lineComment = false;
            if (!lineComment && depth == 0 && c != '\r')
                Keep(c);
            ++in;
        }
        if (mBackslash && mQuoted)
            mData[mOut++] = '\\';
        mText.resize(mOut);
    }

private:
    // The second pass for one character that the first pass keeps. A
    // backslash waits for the next kept character to see whether it escapes
    // a quote.
    void Keep(char c)
    {
        if (mBackslash) {
            mBackslash = false;
            if (c == '"') {
                mData[mOut++] = '"';
                return;
            }
            if (mQuoted)
                mData[mOut++] = '\\';
        }
        if (c == '\\') {
            mBackslash = true;
        } else if (c == '"') {
            mQuoted = !mQuoted;
        } else if (mQuoted || (c != ' ' && c != '\n' && c != '\t')) {
            mData[mOut++] = c;
        }
    }

    std::string& mText;
    char* mData;
    std::size_t mOut = 0;
    bool mQuoted = false;
    bool mBackslash = false;
};
}

CfoDocument::CfoDocument() {}

CfoDocument::CfoDocument(const std::string& fileName)
{
    Load(fileName);
}

CfoDocument::~CfoDocument()
{
    // The nodes must go while the blocks they live in are still there.
    DestroyChildren();
}

bool CfoDocument::Parse(std::string text)
{
    return ParseText(std::move(text), std::string());
}

bool CfoDocument::ParseText(std::string text, const std::string& fileName)
{
    Preprocess(text);
    SetName("Document");
    if (!CheckScopes(text)) {
        mError = kMissingScopes;
        PrintParseError(kMissingScopes, fileName);
        return false;
    }
    // The text moves into the store first: the nodes will point into it.
    std::unique_ptr<Store> store(new Store);
    store->text = std::move(text);
    const std::size_t end = ParseInPlace(store->text, store->blocks);
    const std::size_t length = store->text.size();
    if (!store->blocks.empty())
        mStores.push_back(std::move(store));
    if (end == ParseFailed) {
        mError = kTooDeep;
        PrintParseError(kTooDeep, fileName);
        return false;
    }
    if (end == length)
        return true;
    // Text alone gives no message here; a file's reader needs to know which one.
    if (!fileName.empty())
        PrintParseError(kBadNesting, fileName);
    return false;
}

void CfoDocument::Preprocess(std::string& text) const
{
    Preprocessor(text).Run();
}

bool CfoDocument::CheckScopes(const std::string& text) const
{
    const char* data = text.data();
    const std::size_t length = text.size();
    std::size_t open = 0;
    std::size_t close = 0;
    std::size_t i = 0;
#ifdef __SSE2__
    // Per-byte counters, summed before they can wrap after 255 chunks.
    const __m128i openChar = _mm_set1_epi8('{');
    const __m128i closeChar = _mm_set1_epi8('}');
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= length) {
        __m128i opens = zero;
        __m128i closes = zero;
        for (int n = 0; n < 255 && i + 16 <= length; ++n, i += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            opens = _mm_sub_epi8(opens, _mm_cmpeq_epi8(chunk, openChar));
            closes = _mm_sub_epi8(closes, _mm_cmpeq_epi8(chunk, closeChar));
        }
        const __m128i openSums = _mm_sad_epu8(opens, zero);
        const __m128i closeSums = _mm_sad_epu8(closes, zero);
        open += static_cast<std::size_t>(_mm_cvtsi128_si32(openSums)) +
                static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(openSums, 8)));
        close += static_cast<std::size_t>(_mm_cvtsi128_si32(closeSums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(closeSums, 8)));
    }
#endif
    for (; i < length; ++i) {
        open += data[i] == '{';
        close += data[i] == '}';
    }
    return open == close;
}

void CfoDocument::Serialize(std::string& out) const
{
    const std::string indent;
    for (const CfoNode* child : Children())
        child->Write(out, indent);
}

const std::string& CfoDocument::GetError() const
{
    return mError;
}

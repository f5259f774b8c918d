#include "core/CfoNode.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
// The four characters that end a token; everything else, "," included, is
// part of one.
struct SyntaxTable
{
    bool syntax[256] = {};
    constexpr SyntaxTable()
    {
        syntax[static_cast<unsigned char>('{')] = true;
        syntax[static_cast<unsigned char>('}')] = true;
        syntax[static_cast<unsigned char>('=')] = true;
        syntax[static_cast<unsigned char>(';')] = true;
    }
};
// Built at compile time, like the preprocessor's table.
constexpr SyntaxTable kSyntax;

}

// Hands out the positions of the syntax characters in order. They are found
// sixty-four characters at a time, as bits, so that a token of any length costs
// no loop of its own.
class CfoNode::SyntaxCursor
{
public:
    SyntaxCursor(const char* data, std::size_t length, std::size_t start)
        : mData(data), mLength(length), mBase(std::min(start, length)),
          mMask(start < length ? MaskAt(start) : 0)
    {}

    // The next syntax character's position, or the text's length.
    std::size_t Next()
    {
        while (mMask == 0) {
            if (mLength - mBase <= 64) {
                mBase = mLength;
                return mLength;
            }
            mBase += 64;
            mMask = MaskAt(mBase);
        }
        const std::size_t position = mBase + static_cast<std::size_t>(__builtin_ctzll(mMask));
        mMask &= mMask - 1;
        return position;
    }

private:
    std::uint64_t MaskAt(std::size_t base) const
    {
        const char* data = mData + base;
        const std::size_t count = std::min<std::size_t>(64, mLength - base);
        std::uint64_t mask = 0;
#ifdef __SSE2__
        if (count == 64) {
            const __m128i open = _mm_set1_epi8('{');
            const __m128i close = _mm_set1_epi8('}');
            const __m128i equals = _mm_set1_epi8('=');
            const __m128i semicolon = _mm_set1_epi8(';');
            for (int part = 0; part < 4; ++part) {
                const __m128i chunk =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * part));
                const __m128i found = _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(chunk, open), _mm_cmpeq_epi8(chunk, close)),
                    _mm_or_si128(_mm_cmpeq_epi8(chunk, equals), _mm_cmpeq_epi8(chunk, semicolon)));
                mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(found)))
                        << (16 * part);
            }
            return mask;
        }
#endif
        for (std::size_t i = 0; i < count; ++i)
            if (kSyntax.syntax[static_cast<unsigned char>(data[i])])
                mask |= std::uint64_t(1) << i;
        return mask;
    }

    const char* mData;
    std::size_t mLength;
    std::size_t mBase;
    std::uint64_t mMask;
};

namespace {
void AddCount(std::uint32_t& count)
{
    if (count < UINT32_MAX)
        ++count;
}

}

// The decisions of ParseNested without the nodes; slot 0 is the node parsed
// into. A count that came out too small would only make the parse allocate the
// extra nodes one by one.
// The child count of every block of a parse, in the order the blocks open.
// Most blocks have a few children, so a count takes one byte and the rare
// larger ones are kept aside.
class CfoNode::ChildCounts
{
public:
    std::size_t Open()
    {
        mSmall.push_back(0);
        return mSmall.size() - 1;
    }

    void Set(std::size_t slot, std::uint32_t count)
    {
        if (count < kLarge) {
            mSmall[slot] = static_cast<std::uint8_t>(count);
        } else {
            mSmall[slot] = kLarge;
            mLarge.emplace_back(slot, count);
        }
        mTotal += count;
    }

    // Blocks close in another order than they open.
    void Finish() { std::sort(mLarge.begin(), mLarge.end()); }

    std::size_t Total() const { return mTotal; }

    // The counts in the order the blocks open, one call per block.
    std::uint32_t Next()
    {
        const std::size_t slot = mNext++;
        if (slot >= mSmall.size())
            return 0;
        if (mSmall[slot] < kLarge)
            return mSmall[slot];
        while (mLargeNext < mLarge.size() && mLarge[mLargeNext].first < slot)
            ++mLargeNext;
        return mLargeNext < mLarge.size() && mLarge[mLargeNext].first == slot
                   ? mLarge[mLargeNext].second
                   : 0;
    }

private:
    static constexpr std::uint8_t kLarge = 255;

    std::vector<std::uint8_t> mSmall;
    std::vector<std::pair<std::size_t, std::uint32_t>> mLarge;
    std::size_t mTotal = 0;
    std::size_t mNext = 0;
    std::size_t mLargeNext = 0;
};

std::size_t CfoNode::CountChildren(const std::string& text, ChildCounts& counts)
{
    const char* data = text.data();
    const std::size_t length = text.size();
    struct Frame
    {
        std::size_t slot;
        std::uint32_t count;
        bool token;
    };
    // The enclosing blocks; the depth limit bounds them.
    Frame open[MaxDepth];
    std::size_t depth = 0;
    Frame frame = {counts.Open(), 0, false};
    bool pending = false;
    SyntaxCursor cursor(data, length, 0);
    std::size_t i = 0;
    while (i < length) {
        const std::size_t end = cursor.Next();
        if (end > i)
            frame.token = true;
        if (end >= length)
            break;
        const char c = data[end];
        i = end + 1;
        if (c == '{') {
            if (depth >= static_cast<std::size_t>(MaxDepth))
                break;
            AddCount(frame.count);
            open[depth++] = frame;
            frame = {counts.Open(), 0, false};
            pending = false;
        } else if (c == '}') {
            if (frame.token)
                AddCount(frame.count);
            if (depth == 0)
                break;
            counts.Set(frame.slot, frame.count);
            frame = open[--depth];
            pending = false;
        } else if (c == '=') {
            if (frame.token) {
                pending = true;
                frame.token = false;
            }
        } else if (frame.token) { // ';'
            if (pending)
                AddCount(frame.count);
            pending = false;
            frame.token = false;
        }
    }
    // Blocks still open where the text or the parse ends keep what they have.
    for (;;) {
        counts.Set(frame.slot, frame.count);
        if (depth == 0)
            break;
        frame = open[--depth];
    }
    counts.Finish();
    return counts.Total();
}

namespace {
// In front of every block: how it was allocated, for BlockDeleter.
struct BlockHeader
{
    std::size_t mappedBytes; // 0 for a block from new[]
    std::size_t padding;
};

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Memory for the nodes of one parse. A large block comes straight from the
// system in huge pages where it offers them: a level's tree is tens of
// megabytes, and touching them page by page costs more than parsing.
unsigned char* AllocateBlockMemory(std::size_t bytes)
{
    const std::size_t total = bytes + sizeof(BlockHeader);
#ifdef MADV_HUGEPAGE
    if (total >= 2 * kHugePage) {
        // Whole pages; the part past the last whole huge page stays in small
        // pages, so no more is resident than is used.
        const long pageSize = sysconf(_SC_PAGESIZE);
        const std::size_t page = pageSize > 0 ? static_cast<std::size_t>(pageSize) : 4096;
        const std::size_t rounded = (total + page - 1) / page * page;
        void* mapped = mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped != MAP_FAILED) {
            // Huge pages need an aligned start: give back the ends around it.
            const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
            const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
            if (aligned > start)
                munmap(mapped, aligned - start);
            const std::uintptr_t end = start + rounded + kHugePage;
            if (end > aligned + rounded)
                munmap(reinterpret_cast<void*>(aligned + rounded), end - (aligned + rounded));
            unsigned char* block = reinterpret_cast<unsigned char*>(aligned);
            madvise(block, rounded, MADV_HUGEPAGE);
            const BlockHeader header = {rounded, 0};
            std::memcpy(block, &header, sizeof(header));
            return block + sizeof(BlockHeader);
        }
    }
#endif
    unsigned char* block = new unsigned char[total];
    const BlockHeader header = {0, 0};
    std::memcpy(block, &header, sizeof(header));
    return block + sizeof(BlockHeader);
}
}

CfoNode::Block CfoNode::AllocateBlock(std::size_t bytes)
{
    return Block(AllocateBlockMemory(bytes));
}

void CfoNode::BlockDeleter::operator()(unsigned char* block) const
{
    unsigned char* start = block - sizeof(BlockHeader);
    BlockHeader header;
    std::memcpy(&header, start, sizeof(header));
#ifdef MADV_HUGEPAGE
    if (header.mappedBytes > 0) {
        munmap(start, header.mappedBytes);
        return;
    }
#endif
    delete[] start;
}

// A token or pending name: usually one piece of the text, pointed at. A token
// survives a block, so `a{...}b` makes "ab", which is collected in `joined`.
struct CfoNode::Token
{
    const char* data = nullptr;
    std::size_t size = 0;
    std::string joined;

    bool Empty() const { return size == 0; }
    bool Joined() const { return !joined.empty(); }
    std::string_view View() const { return std::string_view(data, size); }

    void Append(const char* run, std::size_t count)
    {
        if (size == 0) {
            data = run;
            size = count;
            return;
        }
        if (joined.empty())
            joined.assign(data, size);
        joined.append(run, count);
        data = joined.data();
        size = joined.size();
    }
    // A token that a block interrupts is copied, so that a name never has a
    // block between it and its value in the text.
    void Detach()
    {
        if (size > 0 && joined.empty()) {
            joined.assign(data, size);
            data = joined.data();
        }
    }
    // Takes the other token's text and leaves it empty.
    void Take(Token& other)
    {
        joined.swap(other.joined);
        size = other.size;
        data = joined.empty() ? other.data : joined.data();
        other.Clear();
    }
    void Clear()
    {
        data = nullptr;
        size = 0;
        joined.clear();
    }
};

// Room for one block's children in a document's node block.
struct CfoNode::Run
{
    CfoNode* slots = nullptr;
    std::uint32_t capacity = 0;
    std::uint32_t used = 0;
};

// ParseBlock on any node: each node allocated on its own with its own text.
class CfoNode::HeapBuilder
{
public:
    void OpenBlock(CfoNode*, Run&) {}

    CfoNode* Add(CfoNode* parent, Run&, const Token& name, const Token& value)
    {
        CfoNode* child = new CfoNode(std::string(name.View()), std::string(value.View()), parent);
        parent->AddChild(child);
        return child;
    }
};

// A document's parse: nodes in runs, as counted beforehand, cut from one
// block, and texts left in the document's text.
class CfoNode::InPlaceBuilder
{
public:
    InPlaceBuilder(std::string& text, ChildCounts& counts, std::size_t total,
                   std::vector<Block>& blocks)
        : mText(&text[0]), mCounts(counts), mNext(nullptr), mLeft(total)
    {
        if (total > 0) {
            blocks.push_back(AllocateBlock(total * sizeof(CfoNode)));
            mNext = reinterpret_cast<CfoNode*>(blocks.back().get());
        }
    }

    // Gives the node whose children come next its run. A node that already
    // has children (a document parsed before) gets the new ones appended.
    void OpenBlock(CfoNode* node, Run& run)
    {
        const std::uint32_t wanted = mCounts.Next();
        run.capacity = static_cast<std::uint32_t>(std::min<std::size_t>(wanted, mLeft));
        run.slots = Take(run.capacity);
        if (run.capacity > 0 && node->mChildCount == 0 && !node->IsList())
            node->mChildren =
                (node->mChildren & kFlags) | reinterpret_cast<std::uintptr_t>(run.slots);
    }

    CfoNode* Add(CfoNode* parent, Run& run, const Token& name, const Token& value)
    {
        const char* text = nullptr;
        bool owned =
            name.Joined() || value.Joined() || name.size > UINT32_MAX || value.size > UINT32_MAX;
        if (!owned) {
            if (value.Empty()) {
                text = name.data;
            } else if (name.data + name.size <= value.data) {
                // Only separators lie between a leaf's name and its value (a
                // name that a block interrupted is joined), so the name can
                // move up against the value and share its text.
                char* to = mText + (value.data - mText) - name.size;
                std::memmove(to, name.data, name.size);
                text = to;
            } else {
                owned = true;
            }
        }
        CfoNode* child;
        if (run.used < run.capacity) {
            child = new (run.slots + run.used)
                CfoNode(parent, text, static_cast<std::uint32_t>(name.size),
                        static_cast<std::uint32_t>(value.size));
            ++run.used;
            if (owned)
                child->SetText(name.View(), value.View());
        } else {
            child = new CfoNode(std::string(name.View()), std::string(value.View()), parent);
        }
        child->mIndex = static_cast<int>(parent->mChildCount);
        if (!parent->IsList() && parent->RunItems() == run.slots &&
            child == run.slots + parent->mChildCount)
            ++parent->mChildCount;
        else
            parent->AppendToList(child);
        return child;
    }

private:
    CfoNode* Take(std::size_t count)
    {
        if (count == 0)
            return nullptr;
        CfoNode* run = mNext;
        mNext += count;
        mLeft -= count;
        return run;
    }

    char* mText;
    ChildCounts& mCounts;
    CfoNode* mNext;
    std::size_t mLeft; // nodes left in the block
};

std::size_t CfoNode::ParseBlock(const std::string& text, std::size_t start)
{
    HeapBuilder builder;
    Run run;
    SyntaxCursor cursor(text.data(), text.size(), start);
    return ParseNested(builder, run, cursor, text, start, 0);
}

std::size_t CfoNode::ParseInPlace(std::string& text, std::vector<Block>& blocks)
{
    ChildCounts counts;
    const std::size_t total = CountChildren(text, counts);
    InPlaceBuilder builder(text, counts, total, blocks);
    Run run;
    builder.OpenBlock(this, run);
    SyntaxCursor cursor(text.data(), text.size(), 0);
    return ParseNested(builder, run, cursor, text, 0, 0);
}

// The grammar in short: `name=value;` is a leaf, `name={...}` or `{...}` a
// block, a token right before "}" a bare item. A name waits until a ";" or a
// "{" takes it, and a token survives a block, so `a{...}b` joins "a" and "b".
template <class Builder>
std::size_t CfoNode::ParseNested(Builder& builder, Run& run, SyntaxCursor& cursor,
                                 const std::string& text, std::size_t start, int depth)
{
    const char* data = text.data();
    const std::size_t length = text.size();
    const Token none;
    Token token;
    Token pending;
    std::size_t i = start;
    while (i < length) {
        const std::size_t end = cursor.Next();
        if (end > i)
            token.Append(data + i, end - i);
        i = end;
        if (i >= length)
            break;
        switch (data[i]) {
        case '{': {
            // The recursion is bounded so that hostile input cannot exhaust the stack.
            if (depth >= MaxDepth)
                return ParseFailed;
            CfoNode* block = builder.Add(this, run, pending, none);
            pending.Clear();
            token.Detach();
            Run inner;
            builder.OpenBlock(block, inner);
            const std::size_t close =
                block->ParseNested(builder, inner, cursor, text, i + 1, depth + 1);
            if (close == ParseFailed)
                return ParseFailed;
            i = close + 1;
            continue;
        }
        case '}':
            if (!token.Empty())
                builder.Add(this, run, token, none);
            return i;
        case '=':
            if (!token.Empty())
                pending.Take(token);
            break;
        default: // ';'
            if (!token.Empty()) {
                if (!pending.Empty()) {
                    builder.Add(this, run, pending, token);
                    pending.Clear();
                }
                token.Clear();
            }
            break;
        }
        ++i;
    }
    return length;
}

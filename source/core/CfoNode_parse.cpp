#include "core/CfoNode.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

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

// The position of the first syntax character from `i` on, or `length`.
// Sixteen characters at a time where the processor allows, since tokens are
// most of the text.
std::size_t FindSyntax(const char* data, std::size_t i, std::size_t length)
{
#ifdef __SSE2__
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const __m128i equals = _mm_set1_epi8('=');
    const __m128i semicolon = _mm_set1_epi8(';');
    while (i + 16 <= length) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i found = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, open), _mm_cmpeq_epi8(chunk, close)),
            _mm_or_si128(_mm_cmpeq_epi8(chunk, equals), _mm_cmpeq_epi8(chunk, semicolon)));
        const int mask = _mm_movemask_epi8(found);
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        i += 16;
    }
#endif
    while (i < length && !kSyntax.syntax[static_cast<unsigned char>(data[i])])
        ++i;
    return i;
}

void AddCount(std::uint32_t& count)
{
    if (count < UINT32_MAX)
        ++count;
}

// How many children the parse will give the node parsed into (slot 0) and
// each block, in the order their "{" appear: the decisions of ParseNested
// without the nodes. Returns the sum. A count that came out too small would
// only make the parse allocate the extra nodes one by one.
std::size_t CountChildren(const char* data, std::size_t length, std::vector<std::uint32_t>& counts)
{
    struct Frame
    {
        std::size_t slot;
        std::uint32_t count;
        bool token;
    };
    std::vector<Frame> open;
    Frame frame = {0, 0, false};
    counts.push_back(0);
    bool pending = false;
    std::size_t i = 0;
    while (i < length) {
        const std::size_t end = FindSyntax(data, i, length);
        if (end > i)
            frame.token = true;
        if (end >= length)
            break;
        const char c = data[end];
        i = end + 1;
        if (c == '{') {
            if (open.size() >= static_cast<std::size_t>(CfoNode::MaxDepth))
                break;
            AddCount(frame.count);
            open.push_back(frame);
            frame = {counts.size(), 0, false};
            counts.push_back(0);
            pending = false;
        } else if (c == '}') {
            if (frame.token)
                AddCount(frame.count);
            if (open.empty())
                break;
            counts[frame.slot] = frame.count;
            frame = open.back();
            open.pop_back();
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
        counts[frame.slot] = frame.count;
        if (open.empty())
            break;
        frame = open.back();
        open.pop_back();
    }
    std::size_t total = 0;
    for (std::uint32_t count : counts)
        total += count;
    return total;
}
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

// A document's parse: nodes in runs of one block, as counted beforehand, and
// texts left in the document's text.
class CfoNode::InPlaceBuilder
{
public:
    InPlaceBuilder(std::string& text, const std::vector<std::uint32_t>& counts, CfoNode* nodes,
                   std::size_t total)
        : mText(&text[0]), mCounts(counts), mNext(nodes), mLeft(total), mSlot(0)
    {}

    // Gives the node whose children come next its run. A node that already
    // has children (a document parsed before) gets the new ones appended.
    void OpenBlock(CfoNode* node, Run& run)
    {
        const std::uint32_t wanted = mSlot < mCounts.size() ? mCounts[mSlot] : 0;
        ++mSlot;
        run.capacity = static_cast<std::uint32_t>(std::min<std::size_t>(wanted, mLeft));
        run.slots = run.capacity > 0 ? mNext : nullptr;
        mNext += run.capacity;
        mLeft -= run.capacity;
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
    char* mText;
    const std::vector<std::uint32_t>& mCounts;
    CfoNode* mNext;
    std::size_t mLeft;
    std::size_t mSlot;
};

std::size_t CfoNode::ParseBlock(const std::string& text, std::size_t start)
{
    HeapBuilder builder;
    Run run;
    return ParseNested(builder, run, text, start, 0);
}

std::size_t CfoNode::ParseInPlace(std::string& text, std::unique_ptr<unsigned char[]>& nodes)
{
    std::vector<std::uint32_t> counts;
    const std::size_t total = CountChildren(text.data(), text.size(), counts);
    if (total > 0)
        nodes.reset(new unsigned char[total * sizeof(CfoNode)]);
    InPlaceBuilder builder(text, counts, reinterpret_cast<CfoNode*>(nodes.get()), total);
    Run run;
    builder.OpenBlock(this, run);
    return ParseNested(builder, run, text, 0, 0);
}

// The grammar in short: `name=value;` is a leaf, `name={...}` or `{...}` a
// block, a token right before "}" a bare item. A name waits until a ";" or a
// "{" takes it, and a token survives a block, so `a{...}b` joins "a" and "b".
template <class Builder>
std::size_t CfoNode::ParseNested(Builder& builder, Run& run, const std::string& text,
                                 std::size_t start, int depth)
{
    const char* data = text.data();
    const std::size_t length = text.size();
    const Token none;
    Token token;
    Token pending;
    std::size_t i = start;
    while (i < length) {
        const std::size_t end = FindSyntax(data, i, length);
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
            const std::size_t close = block->ParseNested(builder, inner, text, i + 1, depth + 1);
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

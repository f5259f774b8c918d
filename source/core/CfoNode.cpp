/*
 * Stores each node's name and value as one contiguous run of characters at mText, either owned
 * with an OwnedText header of both lengths just before it, or borrowed from a document's text with
 * the lengths in mNameLength and mValueLength; kOwnsText tells which. Children are reached through
 * mChildren, whose low three bits are flags and whose remaining bits address either a run of nodes
 * in a document's block or an owned array of pointers. ChildAt hides that difference for Children,
 * FindChild, FirstChild and NextSibling. Appending always turns a run into a list first. Teardown
 * goes through DestroyChildren, which destroys run nodes in place and hands list entries to
 * Dispose.
 */
#include "core/CfoNode.h"

#include <cstdio>
#include <cstring>
#include <new>

// A level's tree has about a million nodes: every byte of a node counts.
static_assert(sizeof(void*) != 8 || sizeof(CfoNode) == 48, "CfoNode grew");

namespace {
// The lengths in front of the characters of a node's owned text.
struct OwnedText
{
    std::size_t nameLength;
    std::size_t valueLength;
};

OwnedText HeaderOf(const char* text)
{
    OwnedText header;
    // memcpy reads the two lengths without casting the char pointer to a size_t pointer.
    std::memcpy(&header, text - sizeof(header), sizeof(header));
    return header;
}

// Lists start at four entries and double, so the capacity follows from the size.
std::size_t ListCapacity(std::size_t size)
{
    // Sizes 0 to 4 give 4, 5 gives 8, and 9 gives 16.
    std::size_t capacity = 4;
    while (capacity < size)
        capacity *= 2;
    return capacity;
}
}

// A zero mChildren is an empty run: no flags and a null address.
CfoNode::CfoNode()
    : mParent(nullptr), mText(nullptr), mChildren(0), mNameLength(0), mValueLength(0), mIndex(-1),
      mChildCount(0)
{}

CfoNode::CfoNode(std::string name, std::string value, CfoNode* parent) : CfoNode()
{
    mParent = parent;
    SetText(name, value);
}

// The text is borrowed, so kOwnsText stays clear and ReleaseText frees nothing.
CfoNode::CfoNode(CfoNode* parent, const char* text, std::uint32_t nameLength,
                 std::uint32_t valueLength)
    : mParent(parent), mText(text), mChildren(kInBlock), mNameLength(nameLength),
      mValueLength(valueLength), mIndex(-1), mChildCount(0)
{}

CfoNode::~CfoNode()
{
    DestroyChildren();
    ReleaseText();
}

void CfoNode::Dispose(CfoNode* child)
{
    // A node placed in a block was not made with new, so only its destructor runs; the document
    // frees the block itself.
    if (child->mChildren & kInBlock)
        child->~CfoNode();
    else
        delete child;
}

void CfoNode::DestroyChildren()
{
    if (IsList()) {
        CfoNode* const* items = ListItems();
        for (std::uint32_t i = 0; i < mChildCount; ++i)
            Dispose(items[i]);
        delete[] items;
    } else {
        // Run nodes share one block, so each is destroyed in place and no memory is freed here.
        CfoNode* items = RunItems();
        for (std::uint32_t i = 0; i < mChildCount; ++i)
            items[i].~CfoNode();
    }
    // Clearing kList and the address leaves an empty run while keeping what the node itself owns.
    mChildren &= kOwnsText | kInBlock;
    mChildCount = 0;
}

bool CfoNode::IsList() const
{
    return (mChildren & kList) != 0;
}

CfoNode* const* CfoNode::ListItems() const
{
    // The low three bits can hold flags only because every children array has an address that is a
    // multiple of 8.
    return reinterpret_cast<CfoNode* const*>(mChildren & ~kFlags);
}

CfoNode* CfoNode::RunItems() const
{
    return reinterpret_cast<CfoNode*>(mChildren & ~kFlags);
}

CfoNode* CfoNode::ChildAt(std::size_t position) const
{
    return IsList() ? ListItems()[position] : RunItems() + position;
}

std::string_view CfoNode::NameView() const
{
    // Owned text keeps its lengths in the header; the fields are 0 then.
    if (mChildren & kOwnsText)
        return std::string_view(mText, HeaderOf(mText).nameLength);
    return std::string_view(mText, mNameLength);
}

std::string_view CfoNode::ValueView() const
{
    if (mChildren & kOwnsText) {
        const OwnedText header = HeaderOf(mText);
        return std::string_view(mText + header.nameLength, header.valueLength);
    }
    return std::string_view(mText + mNameLength, mValueLength);
}

void CfoNode::SetText(std::string_view name, std::string_view value)
{
    const char* text = nullptr;
    if (!name.empty() || !value.empty()) {
        // With the header as two 8-byte size_t values, name "hp" and value "10" take 16+2+2 = 20
        // bytes, so mText points at 'h' and the value starts at mText+2.
        char* block = new char[sizeof(OwnedText) + name.size() + value.size()];
        const OwnedText header = {name.size(), value.size()};
        std::memcpy(block, &header, sizeof(header));
        if (!name.empty())
            std::memcpy(block + sizeof(header), name.data(), name.size());
        if (!value.empty())
            std::memcpy(block + sizeof(header) + name.size(), value.data(), value.size());
        text = block + sizeof(header);
    }
    // The new copy is made before the old text is released, so `name` and `value` may view this
    // node's own text.
    ReleaseText();
    mText = text;
    mNameLength = 0;
    mValueLength = 0;
    if (text)
        mChildren |= kOwnsText;
}

void CfoNode::ReleaseText()
{
    if (mChildren & kOwnsText)
        delete[](mText - sizeof(OwnedText));
    mChildren &= ~kOwnsText;
    mText = nullptr;
    mNameLength = 0;
    mValueLength = 0;
}

CfoNode::ChildRange CfoNode::Children() const
{
    return ChildRange(this);
}

CfoNode* CfoNode::FindChild(const std::string& name) const
{
    for (CfoNode* child : Children())
        if (child->NameView() == name)
            return child;
    return nullptr;
}

CfoNode* CfoNode::FirstChild() const
{
    return mChildCount == 0 ? nullptr : ChildAt(0);
}

CfoNode* CfoNode::NextSibling() const
{
    // A root, or a node whose index is still -1, has no next sibling.
    if (!mParent || mIndex < 0)
        return nullptr;
    const std::size_t next = static_cast<std::size_t>(mIndex) + 1;
    return next < mParent->mChildCount ? mParent->ChildAt(next) : nullptr;
}

std::string CfoNode::GetName() const
{
    return std::string(NameView());
}

std::string CfoNode::GetValue() const
{
    return std::string(ValueView());
}

int CfoNode::GetIndex() const
{
    return mIndex;
}

CfoNode* CfoNode::GetParent() const
{
    return mParent;
}

std::size_t CfoNode::GetChildCount() const
{
    return mChildCount;
}

void CfoNode::AddChild(CfoNode* child)
{
    if (!child)
        return;
    // The index is the position the child is about to take.
    child->mIndex = static_cast<int>(mChildCount);
    AppendToList(child);
}

void CfoNode::AppendToList(CfoNode* child)
{
    const std::size_t size = mChildCount;
    // A list is full exactly when its size equals ListCapacity(size): at size 4 the array grows to
    // 8, while at size 5 the new entry fits in place.
    if (!IsList() || size == ListCapacity(size)) {
        CfoNode** items = new CfoNode*[ListCapacity(size + 1)];
        for (std::size_t i = 0; i < size; ++i)
            items[i] = ChildAt(i);
        if (IsList())
            delete[] ListItems();
        // The new pointer array keeps the text and block flags and gains kList.
        mChildren =
            reinterpret_cast<std::uintptr_t>(items) | (mChildren & (kOwnsText | kInBlock)) | kList;
    }
    reinterpret_cast<CfoNode**>(mChildren & ~kFlags)[size] = child;
    ++mChildCount;
}

CfoNode* CfoNode::CreateChild()
{
    return CreateChild(std::string(), std::string());
}

CfoNode* CfoNode::CreateChild(const std::string& name)
{
    return CreateChild(name, std::string());
}

CfoNode* CfoNode::CreateChild(const std::string& name, const std::string& value)
{
    CfoNode* child = new CfoNode(name, value, this);
    AddChild(child);
    return child;
}

void CfoNode::SetName(const std::string& name)
{
    const std::string value(ValueView());
    SetText(name, value);
}

#ifdef TARNHAL_CFO_PLAIN_FILES
void CfoNode::SetValue(const std::string& value)
{
    const std::string name(NameView());
    SetText(name, value);
}
#endif

namespace {
// Names and values may hold NUL bytes, so they are written by length.
void PrintText(std::string_view text)
{
    if (!text.empty())
        std::fwrite(text.data(), 1, text.size(), stdout);
}

void PrintBlanks(int count)
{
    for (int i = 0; i < count; ++i)
        std::fputc(' ', stdout);
}
}

void CfoNode::Print(int depth) const
{
    PrintBlanks(depth);
    if (NameView().empty()) {
        std::fputs("node: unnamed", stdout);
    } else {
        std::fputs("node: ", stdout);
        PrintText(NameView());
    }
    if (!ValueView().empty()) {
        std::fputs(", value: ", stdout);
        PrintText(ValueView());
    }
    std::fputc('\n', stdout);
    for (const CfoNode* child : Children())
        child->Print(depth + 1);
}

void CfoNode::Dump(int depth) const
{
    PrintBlanks(depth);
    PrintText(NameView());
    std::fputs(" = ", stdout);
    PrintText(ValueView());
    std::fputc('\n', stdout);
    // Dump follows NextSibling, which depends on each child's index and parent, while Print walks
    // the positions with Children.
    for (const CfoNode* child = FirstChild(); child; child = child->NextSibling())
        child->Dump(depth + 1);
}

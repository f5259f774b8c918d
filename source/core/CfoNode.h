#ifndef TARNHAL_CORE_CFONODE_H
#define TARNHAL_CORE_CFONODE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KVector2;
class KVector3;
class KMatrix4;

// One node of a CFO document: a name, a text value and an ordered list of
// children that the node owns. A parsed tree holds leaves (name and value),
// blocks (children, empty value, possibly empty name) and bare items (name
// only). Nodes are not copyable: they own their subtree.
//
// Nodes made by a document's parse live in blocks that the document owns, with
// names and values pointing into its preprocessed text; they are destroyed with
// their parent like any other node, but never deleted one by one. Nodes made
// with new (CreateChild, or by hand for AddChild) own a copy of their text.
class CfoNode
{
public:
    CfoNode();
    // The parent is remembered but not told: AddChild on it is the caller's job.
    CfoNode(std::string name, std::string value, CfoNode* parent);
    // Deletes every child in list order, each with its own subtree.
    virtual ~CfoNode();

    CfoNode(const CfoNode&) = delete;
    CfoNode& operator=(const CfoNode&) = delete;

    // First child whose name equals `name` exactly; null when there is none.
    CfoNode* FindChild(const std::string& name) const;
    // Null when there are no children.
    CfoNode* FirstChild() const;
    // The next node in the parent's list; null for the last child and a root.
    CfoNode* NextSibling() const;
    std::string GetName() const;
    std::string GetValue() const;
    // Name and value without a copy; valid until the node changes or dies.
    std::string_view NameView() const;
    std::string_view ValueView() const;
    // Position in the parent's list; -1 until the node is added to one.
    int GetIndex() const;
    CfoNode* GetParent() const;
    std::size_t GetChildCount() const;

    // Appends `child` and takes ownership; its parent field is left as
    // constructed. A null pointer is ignored.
    void AddChild(CfoNode* child);
    // Construct a child with this node as parent, add it and return it (owned
    // by this node).
    CfoNode* CreateChild();
    CfoNode* CreateChild(const std::string& name);
    CfoNode* CreateChild(const std::string& name, const std::string& value);
#ifdef TARNHAL_CFO_PLAIN_FILES
    // The launcher edits values in place before saving.
    void SetValue(const std::string& value);
#endif

    // Reads the children of this node from preprocessed text, starting at
    // `start`. Returns the index of the "}" that closes the block, or the
    // text's length at its end, or ParseFailed when blocks nest deeper than
    // MaxDepth (the nodes made so far stay in the tree).
    std::size_t ParseBlock(const std::string& text, std::size_t start);
    static constexpr std::size_t ParseFailed = static_cast<std::size_t>(-1);
    static constexpr int MaxDepth = 256;

    // Appends this node and its subtree as text, each line prefixed by `indent`.
    void Write(std::string& out, const std::string& indent) const;
    // Appends the node's own name and, when it has one, "=value;" and a line feed.
    void WriteEntry(std::string& out) const;

    // Typed readers. Each looks up the first child named `key`: when it is
    // missing they return false and leave *out untouched; otherwise they set
    // *out from the child's value (0 for text that is no number) and return true.
    bool ReadBool(const std::string& key, bool* out) const; // atoi > 0
    bool ReadInt(const std::string& key, int* out) const;
    bool ReadUnsigned(const std::string& key, unsigned int* out) const; // -1 wraps
    bool ReadFloat(const std::string& key, float* out) const;
    bool ReadString(const std::string& key, std::string* out) const;
    bool ReadVector2(const std::string& key, KVector2* out) const;
    bool ReadVector3(const std::string& key, KVector3* out) const;
    // The child's first child's name holds twelve numbers (transf={1,0,0,...});
    // a key with no children returns true and leaves *out untouched.
    bool ReadMatrix4(const std::string& key, KMatrix4* out) const;

    // Console dumps for debugging, on standard output.
    void Print(int depth = 0) const;
    void Dump(int depth = 0) const;

protected:
    // The document root renames itself on every parse.
    void SetName(const std::string& name);

    // The children in list order, for range-for; valid until the list changes.
    class ChildRange;
    ChildRange Children() const;
    // The child at `position` (below GetChildCount()).
    CfoNode* ChildAt(std::size_t position) const;

    // Memory that a document's parse places nodes in.
    struct BlockDeleter
    {
        void operator()(unsigned char* block) const;
    };
    using Block = std::unique_ptr<unsigned char[], BlockDeleter>;
    // ParseBlock from 0 for a document: the nodes of the parse are placed in
    // large blocks of memory appended to `blocks`, and names and values point
    // into `text`, within which the parse moves a leaf's name next to its
    // value. Both must outlive the nodes: the document keeps them and calls
    // DestroyChildren before releasing them.
    std::size_t ParseInPlace(std::string& text, std::vector<Block>& blocks);
    // Destroys every child now, leaving the list empty.
    void DestroyChildren();

private:
    struct Token;
    struct Run;
    class SyntaxCursor;
    class HeapBuilder;
    class InPlaceBuilder;
    template <class Builder>
    std::size_t ParseNested(Builder& builder, Run& run, SyntaxCursor& cursor,
                            const std::string& text, std::size_t start, int depth);
    // How many children a parse from 0 gives the node and each block, in the
    // order their "{" appear; returns the sum.
    class ChildCounts;
    static std::size_t CountChildren(const std::string& text, ChildCounts& counts);

    // A node placed by ParseInPlace; its text is one run of the document's text.
    CfoNode(CfoNode* parent, const char* text, std::uint32_t nameLength, std::uint32_t valueLength);
    static Block AllocateBlock(std::size_t bytes);
    // Replaces name and value by an owned copy of both.
    void SetText(std::string_view name, std::string_view value);
    void ReleaseText();
    bool IsList() const;
    CfoNode* const* ListItems() const;
    CfoNode* RunItems() const;
    // Appends to the list, turning a run into a list first.
    void AppendToList(CfoNode* child);
    // Deletes a child, or only destroys it when it lives in a document's block.
    static void Dispose(CfoNode* child);

    // The low bits of mChildren tell how the children are held and what the
    // node itself owns; the rest is the address of the children. A run is an
    // array of nodes in a document's block; a list is an owned array of
    // pointers, grown by doubling.
    static constexpr std::uintptr_t kList = 1;     // children are a list, else a run
    static constexpr std::uintptr_t kOwnsText = 2; // mText is an owned OwnedText block
    static constexpr std::uintptr_t kInBlock = 4;  // this node lives in a document's block
    static constexpr std::uintptr_t kFlags = 7;

    CfoNode* mParent;
    // The name followed directly by the value. Owned text is preceded by its
    // lengths (OwnedText), so names and values of any size fit; the two
    // lengths here are for text in a document.
    const char* mText;
    std::uintptr_t mChildren;
    std::uint32_t mNameLength;
    std::uint32_t mValueLength;
    std::int32_t mIndex;
    std::uint32_t mChildCount;
};

class CfoNode::ChildRange
{
public:
    class Iterator
    {
    public:
        Iterator(const CfoNode* node, std::size_t position) : mNode(node), mPosition(position) {}
        CfoNode* operator*() const { return mNode->ChildAt(mPosition); }
        Iterator& operator++()
        {
            ++mPosition;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return mPosition != other.mPosition; }

    private:
        const CfoNode* mNode;
        std::size_t mPosition;
    };

    explicit ChildRange(const CfoNode* node) : mNode(node) {}
    Iterator begin() const { return Iterator(mNode, 0); }
    Iterator end() const { return Iterator(mNode, mNode->GetChildCount()); }

private:
    const CfoNode* mNode;
};

// Text helpers of the readers and writers.

// Up to two (three) numbers separated by ",", backspace or line feed; empty
// pieces are skipped and missing components are 0.
KVector2 ParseVector2(const std::string& text);
KVector3 ParseVector3(const std::string& text);
// Twelve numbers, column by column into the upper three rows; the last row is
// (0, 0, 0, 1) and entries without a number keep the identity's value.
KMatrix4 ParseMatrix4(const std::string& text);
// "x,y" in default stream formatting.
std::string Vector2ToString(KVector2 v);
// Appends every piece of `text` between separators to `out`, empty pieces
// included; returns out's size afterwards.
int SplitString(char separator, const std::string& text, std::vector<std::string>& out);

#endif

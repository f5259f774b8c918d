#ifndef TARNHAL_CORE_CFONODE_H
#define TARNHAL_CORE_CFONODE_H

#include <cstddef>
#include <string>
#include <vector>

class KVector2;
class KVector3;
class KMatrix4;

// One node of a CFO document: a name, a text value and an ordered list of
// children that the node owns. A parsed tree holds leaves (name and value),
// blocks (children, empty value, possibly empty name) and bare items (name
// only). Nodes are not copyable: they own their subtree.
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

    std::vector<CfoNode*> mChildren;

private:
    std::size_t ParseNested(const std::string& text, std::size_t start, int depth);

    std::string mName;
    std::string mValue;
    int mIndex;
    CfoNode* mParent;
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

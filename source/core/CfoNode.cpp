#include "core/CfoNode.h"

#include <cstdio>
#include <utility>

CfoNode::CfoNode() : mIndex(-1), mParent(nullptr) {}

CfoNode::CfoNode(std::string name, std::string value, CfoNode* parent)
    : mName(std::move(name)), mValue(std::move(value)), mIndex(-1), mParent(parent)
{}

CfoNode::~CfoNode()
{
    for (CfoNode* child : mChildren)
        delete child;
}

CfoNode* CfoNode::FindChild(const std::string& name) const
{
    for (CfoNode* child : mChildren)
        if (child->mName == name)
            return child;
    return nullptr;
}

CfoNode* CfoNode::FirstChild() const
{
    return mChildren.empty() ? nullptr : mChildren.front();
}

CfoNode* CfoNode::NextSibling() const
{
    if (!mParent || mIndex < 0)
        return nullptr;
    const std::size_t next = static_cast<std::size_t>(mIndex) + 1;
    return next < mParent->mChildren.size() ? mParent->mChildren[next] : nullptr;
}

std::string CfoNode::GetName() const
{
    return mName;
}

std::string CfoNode::GetValue() const
{
    return mValue;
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
    return mChildren.size();
}

void CfoNode::AddChild(CfoNode* child)
{
    if (!child)
        return;
    child->mIndex = static_cast<int>(mChildren.size());
    mChildren.push_back(child);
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
    mName = name;
}

#ifdef TARNHAL_CFO_PLAIN_FILES
void CfoNode::SetValue(const std::string& value)
{
    mValue = value;
}
#endif

namespace {
// Names and values may hold NUL bytes, so they are written by length.
void PrintText(const std::string& text)
{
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
    if (mName.empty()) {
        std::fputs("node: unnamed", stdout);
    } else {
        std::fputs("node: ", stdout);
        PrintText(mName);
    }
    if (!mValue.empty()) {
        std::fputs(", value: ", stdout);
        PrintText(mValue);
    }
    std::fputc('\n', stdout);
    for (const CfoNode* child : mChildren)
        child->Print(depth + 1);
}

void CfoNode::Dump(int depth) const
{
    PrintBlanks(depth);
    PrintText(mName);
    std::fputs(" = ", stdout);
    PrintText(mValue);
    std::fputc('\n', stdout);
    for (const CfoNode* child = FirstChild(); child; child = child->NextSibling())
        child->Dump(depth + 1);
}

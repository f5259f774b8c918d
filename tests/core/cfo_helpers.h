#ifndef TARNHAL_TESTS_CORE_CFO_HELPERS_H
#define TARNHAL_TESTS_CORE_CFO_HELPERS_H

#include "core/CfoNode.h"

#include <string>

// A compact picture of a node's children: each child as its name ("~" when
// empty), "=value" when it has one and "{...}" around its own children when it
// has some; siblings separated by "|". `a=1;b={c;}` becomes "a=1|b{c}".
std::string RenderChildren(const CfoNode& node);

// A scratch folder below TARNHAL_TEST_TMP, emptied and made anew.
std::string MakeScratchFolder(const std::string& name);
// Writes `bytes` to `path` as they are; true on success.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

#endif

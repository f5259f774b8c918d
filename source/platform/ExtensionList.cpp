/*
 * Finds each occurrence of the name with strstr and accepts the first one that has a blank or an
 * end of the string on both sides.
 */
#include "platform/ExtensionList.h"

#include <cstring>

bool ExtensionListHas(const char* list, const char* name)
{
    if (list == nullptr || name == nullptr || name[0] == '\0')
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; ++p) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

#ifndef TARNHAL_CORE_HUGEPAGES_H
#define TARNHAL_CORE_HUGEPAGES_H

#include <cstddef>

// Asks the system to back the whole 2 MB pages inside [data, data + bytes)
// with huge pages where it offers them. For large memory that is about to be
// filled once: on a virtual machine a fault per 4 KB page costs more than
// writing the page. Memory already touched keeps its pages; nothing else
// changes, and the call is free to do nothing.
void AdviseHugePages(void* data, std::size_t bytes);

#endif

// Feeds arbitrary text to the waypoint path reader through the CFO parser,
// then walks the path with every operation the enemy uses: indices from the
// file, negative or far outside the path, must never read past the list.
#include "game/WalkPath.h"
#include "core/CfoDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CfoDocument document;
    document.Parse(std::string(reinterpret_cast<const char*>(data), size));
    WalkPath path;
    path.Load(document.FindChild("walk_path"));
    const int count = path.Count();
    float sum = 0.0f;
    int nearest = -1;
    if (path.FindNearest(KVector2(0.0f, 0.0f), &nearest) && (nearest < 0 || nearest >= count))
        std::abort();
    int current = nearest;
    int previous = -1;
    for (int step = 0; step < 64; ++step) {
        const int next = path.NextWaypoint(current, previous);
        previous = current;
        current = next;
        sum += path.GetPosition(current).x + path.GetPosition(path.FirstLink(current)).y;
    }
    for (int index = -2; index < count + 2 && index < 256; ++index)
        sum += path.GetPosition(index).x + static_cast<float>(path.FirstLink(index));
    path.Append(KVector2(1.0f, 2.0f));
    sum += path.GetLastPosition().y;
    while (!path.IsEmpty())
        path.Remove(path.Count() - 1);
    path.Remove(-1);
    return sum == -12345.0f ? -1 : 0;
}

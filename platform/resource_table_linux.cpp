// The embedded resources of a build without a resource section (Linux):
// the generated table stands in for it. No OS call.
#include "platform/resource_table_linux.h"

#include <cstring>

#include "platform/bitmap_decoder.h"
#include "platform/platform.h"

namespace platform {

// Scans the table for the first entry whose id equals the low 16 bits of `id`; when several match,
// the earlier one wins. With a type name, only an entry with an equal name string matches. Without
// one, only an unnamed entry with the same numeric type matches.
static const ResourceEntry* FindEntry(int typeId, const char* typeName, int id) {
    // For example, 0x10065 is looked up as 0x65 (101).
    const int wantedId = id & 0xFFFF;
    for (std::size_t i = 0; i < g_embeddedResourceCount; ++i) {
        const ResourceEntry& entry = g_embeddedResources[i];
        if (entry.id != wantedId) continue;
        if (typeName != nullptr) {
            if (entry.typeName != nullptr && std::strcmp(entry.typeName, typeName) == 0) return &entry;
        } else if (entry.typeName == nullptr && entry.typeId == typeId) {
            return &entry;
        }
    }
    return nullptr;
}

// Sets both outputs even on a miss (null and 0), so a caller never reads stale values.
static bool ReturnEntry(const ResourceEntry* entry, const unsigned char** data, std::size_t* size) {
    *data = entry ? entry->data : nullptr;
    *size = entry ? entry->size : 0;
    return entry != nullptr;
}

bool FindResourceBytes(const char* typeName, int id, const unsigned char** data, std::size_t* size) {
    return ReturnEntry(FindEntry(0, typeName, id), data, size);
}

bool FindResourceBytes(ResourceKind kind, int id, const unsigned char** data, std::size_t* size) {
    // A null name limits the search to unnamed entries whose type number is the kind's value.
    return ReturnEntry(FindEntry(static_cast<int>(kind), nullptr, id), data, size);
}

bool LoadBitmapPixels(int id, int width, int height, std::vector<unsigned char>& bgra) {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    if (!FindResourceBytes(ResourceKind::Bitmap, id, &data, &size)) return false;
    // Fails when no bitmap has this id or DecodeDib rejects it.
    return DecodeDib(data, size, width, height, bgra);
}

}  // namespace platform

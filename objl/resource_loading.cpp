// The loader's only contact with the platform: texts from embedded resources,
// where the progress report goes, and the reason a load failed, for the
// developer.
#include "objl/model_loader.h"
#include "objl/text_utilities.h"
#include "platform/platform.h"

namespace objl {

std::string readTextResource(int resourceId) {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    if (!platform::FindResourceBytes("TEXTFILE", resourceId, &data, &size)) return std::string();
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The user is told only that the mesh did not load; the reason is for the
// developer.
bool ModelLoader::loadFromResources(int objResourceId, int mtlResourceId) {
    const LoadResult result = loadFromTexts(readTextResource(objResourceId), readTextResource(mtlResourceId),
                                            platform::LoaderProgressReport());
    if (!result.ok) {
        const std::string note = "Model resources " + std::to_string(objResourceId) + " and " +
                                 std::to_string(mtlResourceId) + " did not load: " + result.error;
        platform::WriteDeveloperNote(note.c_str());
    }
    return result.ok;
}

bool ModelLoader::loadMaterialResource(int mtlResourceId) {
    return loadMaterialText(readTextResource(mtlResourceId));
}

}  // namespace objl

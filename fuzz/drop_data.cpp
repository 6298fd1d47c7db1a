// What another program drops or copies: a text/uri-list and plain text.
#include "FuzzSupport.h"
#include "AppKitGtk/GtkDropData.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    GTKDROP_FilesFromUriList(bytes);
    GTKDROP_FileFromUri(bytes);
    // The URI made of a list names its file again.
    if (std::optional<std::string> uri = GTKDROP_FirstFileUri(bytes); uri && !GTKDROP_FileFromUri(*uri))
        __builtin_trap();
    if (std::optional<std::string> text = GTKDROP_Text(bytes, size / 2))
        (void)text->size();
    return 0;
}

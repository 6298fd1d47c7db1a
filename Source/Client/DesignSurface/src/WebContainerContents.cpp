#include "DesignSurface/WebContainerContents.h"

#include <cstdio>

std::string HTMLEscapeForPage(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string GenerateWebContainerContents(const Vireo::DBData& data, const Vireo::CoordRect& rect,
    const Vireo::unistring& title)
{
    char size[64];
    std::snprintf(size, sizeof size, "width:%dpx;height:%dpx", int(rect.width), int(rect.height));
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>"
        + HTMLEscapeForPage(title.ToUTF8()) + "</title></head><body style=\"margin:0\"><div style=\"" + size + "\">";
    const Vireo::DBBinaryData& binary = data.GetBinary();
    const auto* file = binary.GetStream(Vireo::DBBinaryData::Type("FNAM"));
    if (data.GetKind() != Vireo::DBData::Kind::kContainer || binary.IsEmpty()) {
        page += "<p class=\"empty\"></p>";
    } else {
        std::string name = file ? std::string(file->begin(), file->end()) : std::string();
        size_t bytes = 0;
        for (const auto& [type, stream] : binary.Streams())
            if (type != Vireo::DBBinaryData::Type("FNAM"))
                bytes += stream.size();
        page += "<p class=\"file\" title=\"" + HTMLEscapeForPage(name) + "\">" + HTMLEscapeForPage(name)
            + "</p><p class=\"size\">" + std::to_string(bytes) + "</p>";
    }
    return page + "</div></body></html>";
}

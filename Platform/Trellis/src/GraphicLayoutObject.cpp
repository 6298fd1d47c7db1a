/*
 * Writes and reads the attributes of a graphic object: image name, embedded picture and placement.
 * A picture is stored as text, one entry for each of its streams, in stream order. ReadPicture
 * rebuilds it and changes the target only when every entry is valid.
 */
#include "Trellis/GraphicLayoutObject.h"

#include <algorithm>

namespace Vireo {

void GraphicLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("image", LayoutAttr::FromText(m_image));
    // Older files have no picture: written only when there is one.
    if (!m_picture.IsEmpty())
        a.emplace_back("picture", WritePicture(m_picture));
    if (m_pictFormat != kPlacedDefault)
        a.emplace_back("pictFormat", LayoutAttr::FromInt(m_pictFormat));
}

bool GraphicLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "image") { m_image = LayoutAttr::ToText(value); return true; }
    if (name == "picture") return ReadPicture(value, m_picture);
    if (name == "pictFormat") return LayoutAttr::ToIntOf(value, m_pictFormat, 0, 0xFFFF);
    return false;
}

// Each entry is the four-character type, an equals sign and the bytes as text, with semicolons
// between entries: "ABCD=...;EFGH=...".
std::string GraphicLayoutObject::WritePicture(const DBBinaryData& picture)
{
    std::string text;
    for (const DBBinaryData::StreamType& type : picture.GetStreamOrder()) {
        if (!text.empty())
            text += ';';
        text.append(type.begin(), type.end());
        text += '=';
        text += LayoutAttr::FromBytes(*picture.GetStream(type));
    }
    return text;
}

bool GraphicLayoutObject::ReadPicture(std::string_view text, DBBinaryData& out)
{
    DBBinaryData picture;
    while (!text.empty()) {
        // Without a further semicolon find gives npos, and the minimum makes the rest of the text
        // the last entry.
        const size_t end = std::min(text.find(';'), text.size());
        const std::string_view entry = text.substr(0, end);
        // Skips the semicolon too; the minimum keeps the last entry from removing more than is
        // left.
        text.remove_prefix(std::min(text.size(), end + 1));
        DBBinaryData::StreamType type;
        std::vector<uint8_t> bytes;
        // Four type characters and the equals sign make five, the shortest entry that can be
        // split. The size limit holds for each stream by itself.
        if (entry.size() < 5 || entry[4] != '=' || !LayoutAttr::ToBytes(entry.substr(5), kMaxPictureBytes, bytes))
            return false;
        std::copy(entry.begin(), entry.begin() + 4, type.begin());
        // A repeated type is refused, since the second stream would replace the first.
        if (picture.HasStream(type))
            return false;
        picture.SetStream(type, std::move(bytes));
    }
    out = std::move(picture);
    return true;
}

}

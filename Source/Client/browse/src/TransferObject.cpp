/*
 * Reads typed data from a drag, or from the general pasteboard when no drag was given, and hands
 * it on as raw bytes, text, a file path or a field value. The readers of bytes, text and values go
 * through GetStreamHandle, which asks whatever Source returns for its first item. The file promise
 * calls speak to the drag alone and have no effect on the clipboard.
 */
#include "browse/TransferObject.h"

#include "docwindow/ContainerData.h"
#include "browse/NovaDropTargetSupport.h"

#include "cocoa/XCocoaDragReference.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "Stratum/DBBinaryData.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBData.h"

#include <cstring>

namespace {

using Vireo::QuadChar;

constexpr QuadChar kTEXT { 'T', 'E', 'X', 'T' }, kUtxt { 'u', 't', 'x', 't' }, kFPth { 'F', 'P', 't', 'h' },
    kFurl { 'f', 'u', 'r', 'l' };
constexpr unsigned long kNoItem = 0;

// Copies the bytes as UTF-16 units in the machine's own byte order. An odd last byte is dropped,
// so 5 bytes give 2 units, and one closing zero unit is taken off.
Vireo::unistring FromUnits(const std::vector<uint8_t>& bytes)
{
    size_t units = bytes.size() / 2;
    std::u16string text(units, u'\0');
    std::memcpy(text.data(), bytes.data(), units * 2);
    if (!text.empty() && text.back() == 0)
        text.pop_back();
    return Vireo::unistring(std::move(text));
}

}

TransferObject::TransferObject(XInternalDragReference* drag) : m_drag(drag) {}

TransferObject::~TransferObject() = default;

XInternalDragReference* TransferObject::Source()
{
    if (m_drag)
        return m_drag;
    // Made at the first request and kept, so that later reads go through the same object. A drag,
    // by contrast, belongs to the caller.
    if (!m_clipboard)
        m_clipboard = XCocoaDragReference::Create(nullptr, &NSPasteboard::pasteboardWithName(NSGeneralPboard), true);
    return m_clipboard.get();
}

bool TransferObject::Has(QuadChar type) { return NovaDropTargetSupport::CarriesFlavor(Source(), type); }

bool TransferObject::GetStreamHandle(QuadChar type, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    XInternalDragReference* source = Source();
    unsigned long item = kNoItem;
    long size = 0;
    // These calls answer nonzero on failure. The order matters: the item number must be filled in
    // before the size can be asked for.
    if (!source || source->GetDragItemReferenceNumber(1, &item) || source->GetFlavorDataSize(item, type, &size) || size <= 0)
        return false;
    bytes.resize(size_t(size));
    long length = size;
    if (source->GetFlavorData(item, type, bytes.data(), &length, 0) || length <= 0) {
        bytes.clear();
        return false;
    }
    // The second call may report a length other than the one asked for, so the smaller of the two
    // counts.
    bytes.resize(size_t(std::min(length, size)));
    return true;
}

bool TransferObject::HasFilePromise() const { return m_drag && m_drag->HasFilePromise(); }

void TransferObject::UseFilePromise()
{
    if (m_drag)
        m_drag->SetUseFilePromise(true);
}

bool TransferObject::GetFilePromisePath(std::string& path) const
{
    if (!m_drag)
        return false;
    path = m_drag->GetFilePromisePath().string();
    return !path.empty();
}

bool TransferObject::GetFURLFilePath(std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!GetStreamHandle(kFurl, bytes))
        return false;
    path = Vireo::UniversalPath::PathOfFileURL(std::string(bytes.begin(), bytes.end()));
    return !path.empty();
}

bool TransferObject::GetAsText(QuadChar type, Vireo::unistring& text)
{
    // From the clipboard the requested type is ignored, unless it is kFPth: Unicode text is tried
    // first, then UTF-8. The answer is true even if neither is there, and text then stays as it
    // was.
    if (!m_drag && type != kFPth) {
        std::vector<uint8_t> bytes;
        if (GetStreamHandle(kUtxt, bytes))
            text.append(FromUnits(bytes).str());
        else if (GetStreamHandle(kTEXT, bytes))
            text.append(Vireo::unistring::FromUTF8(std::string(bytes.begin(), bytes.end())).str());
        return true;
    }
    std::vector<uint8_t> bytes;
    if (!GetStreamHandle(type, bytes))
        return false;
    if (type == kTEXT)
        return true;
    text.append(FromUnits(bytes).str());
    return true;
}

bool TransferObject::GetText(Vireo::DBData& value, QuadChar type)
{
    Vireo::unistring text;
    if (!GetAsText(type, text))
        return false;
    if (m_drag && type == kTEXT)
        return true;
    value.SetAsText(text, Vireo::DBDataType::kText);
    return true;
}

bool TransferObject::Get(Vireo::DBData& value, QuadChar flavour, QuadChar stream)
{
    if (stream == QuadChar::kType_None)
        stream = flavour;
    Vireo::DBBinaryData& binary = value.GetBinaryData();
    std::vector<uint8_t> bytes;
    if (!GetStreamHandle(flavour, bytes))
        return false;
    // Works on the bytes in place, so it has to come before the move below gives them away.
    ContainerData::FlipContainerData(stream, &bytes, true);
    binary.SetStream(Vireo::DBBinaryData::Type(stream), std::move(bytes));
    return true;
}

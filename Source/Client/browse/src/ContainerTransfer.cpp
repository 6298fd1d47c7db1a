// Container values from the clipboard or a drag, and onto the clipboard.
#include "browse/ContainerTransfer.h"

#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "browse/TransferObject.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"

#include "cocoa/XCocoaDragReference.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "Lattice/IImage.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBData.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/PluginHelper.h"

#include <filesystem>

namespace {

using Vireo::DBBinaryData;
using Vireo::QuadChar;

constexpr int16_t kNothingUsable = 408, kNoClipboardData = 2, kNotAsChosenKind = 734, kShownNotAsChosenKind = 735;
constexpr QuadChar kLIST { 'L', 'I', 'S', 'T' }, kFPth { 'F', 'P', 't', 'h' }, kFurl { 'f', 'u', 'r', 'l' },
    kTEXT { 'T', 'E', 'X', 'T' }, kUtxt { 'u', 't', 'x', 't' }, kWTXT { 'W', 'T', 'X', 'T' }, kDIB { 'D', 'I', 'B', ' ' };

using DEV = Vireo::DataEntryView;

bool StaysWithTheValue(QuadChar t)
{
    return t == QuadChar::kType_SIGN || t == QuadChar::kType_ENCR || QuadChar::IsRemoteType(t);
}

}

ContainerTransfer::ContainerTransfer(Vireo::DBData& data, const Vireo::DBCursor* cursor)
    : m_data(data), m_value(data, cursor)
{
}

Vireo::Error ContainerTransfer::Paste(TNDocWindow& window, const Vireo::DBField* field)
{
    TransferObject clipboard(nullptr);
    return TakeTransferObject(window, clipboard, field);
}

Vireo::Error ContainerTransfer::Drop(TNDocWindow& window, XInternalDragReference* drag, const Vireo::DBField* field)
{
    TransferObject transfer(drag);
    return TakeTransferObject(window, transfer, field);
}

Vireo::Error ContainerTransfer::AddStreamFromClipboard(DBBinaryData& binary, QuadChar flavour, QuadChar stream)
{
    TransferObject clipboard(nullptr);
    std::vector<uint8_t> bytes;
    if (!clipboard.GetStreamHandle(flavour, bytes))
        return Vireo::Error(kNoClipboardData);
    ContainerData::FlipContainerData(flavour, &bytes, true);
    binary.SetStream(DBBinaryData::Type(stream == QuadChar::kType_None ? flavour : stream), std::move(bytes));
    return {};
}

Vireo::Error ContainerTransfer::TakeTransferObject(TNDocWindow& window, TransferObject& transfer, const Vireo::DBField* field)
{
    DBBinaryData& binary = m_data.GetBinaryData();
    binary.Clear();
    if (transfer.Has(QuadChar::kType_moov))
        return Vireo::Error(kNothingUsable);
    const int16_t mode = window.GetUserMode();
    if (mode == DEV::kBrowseMode && transfer.Has(kFPth))
        return transfer.GetText(m_data, kFPth) ? Vireo::Error() : Vireo::Error(kNothingUsable);

    // A picture from the PDF, JPEG or PICT flavours, in that order.
    auto addPicture = [&] {
        Vireo::Error result(kNothingUsable);
        if (transfer.Get(m_data, QuadChar::kType_PDF, {}))
            result = ContainerData::AddJPEGFromStream(m_data.GetBinaryData(), QuadChar::kType_PDF, ContainerData::kGenerateSizeStream);
        if (result && transfer.Get(m_data, QuadChar::kType_JPEG, {}))
            result = {};
        if (result && transfer.Get(m_data, QuadChar::kType_PICT, {}))
            result = ContainerData::AddJPEGFromStream(m_data.GetBinaryData(), QuadChar::kType_PICT, ContainerData::kGenerateSizeStream);
        return result;
    };

    Vireo::Error result;
    std::vector<uint8_t> list;
    Vireo::unistring text;
    std::string path;
    if (transfer.GetStreamHandle(kLIST, list)) {
        for (size_t at = 0; at + 4 <= list.size(); at += 4) {
            const QuadChar t { char(list[at]), char(list[at + 1]), char(list[at + 2]), char(list[at + 3]) };
            if (StaysWithTheValue(t))
                continue;
            if (!transfer.Get(m_data, t, {})) {
                result = Vireo::Error(kNothingUsable);
                break;
            }
        }
    } else if (transfer.Has(QuadChar::kType_XMLO2)) {
        if (!transfer.Get(m_data, QuadChar::kType_XMLO2, QuadChar::kType_XMLO2))
            result = Vireo::Error(kNothingUsable);
        else if (mode == DEV::kBrowseMode)
            // Layout objects alone are no picture for a field.
            result = addPicture();
    } else if (transfer.Has(kFurl)) {
        if (transfer.GetFURLFilePath(path))
            result = InsertFileFromPath(window, field, path);
    } else if (transfer.Has(kFPth)) {
        if (!transfer.GetAsText(kFPth, text)) {
            result = Vireo::Error(kNothingUsable);
        } else {
            const int32_t referenced = ContainerData::GetReferenceType(text);
            if (referenced == ContainerData::kContent_Movie && mode == DEV::kLayoutMode)
                result = addPicture();
            else if (!(referenced == ContainerData::kContent_File && mode == DEV::kLayoutMode))
                m_data.SetAsText(text, Vireo::DBDataType::kText);
        }
    } else if (transfer.Get(m_data, QuadChar::kType_PDF, {})) {
        result = ContainerData::AddJPEGFromStream(m_data.GetBinaryData(), QuadChar::kType_PDF, ContainerData::kGenerateSizeStream);
    } else if (transfer.Get(m_data, QuadChar::kType_JPEG, {})) {
        m_data.GetBinaryData().GenerateDimensions();
    } else if (transfer.Has(QuadChar::kType_PICT)) {
        Vireo::DBData shown;
        const bool taken = !transfer.GetText(shown, kUtxt) || !ContainerData::IsPathFromContainerCache(shown.GetAsText().ToUTF8());
        m_data = Vireo::DBData();
        if (taken) {
            transfer.Get(m_data, QuadChar::kType_PICT, {});
            result = ContainerData::AddJPEGFromStream(m_data.GetBinaryData(), QuadChar::kType_PICT, ContainerData::kGenerateSizeStream);
        } else {
            result = Vireo::Error(kNothingUsable);
        }
    } else if (transfer.Get(m_data, kDIB, QuadChar::kType_BMP)) {
        result = ContainerData::AddJPEGFromStream(m_data.GetBinaryData(), QuadChar::kType_BMP, ContainerData::kGenerateSizeStream);
    } else if (transfer.GetText(m_data, kUtxt)) {
        if (ContainerData::IsPathFromContainerCache(m_data.GetAsText().ToUTF8()))
            result = Vireo::Error(kNothingUsable);
    } else if (transfer.GetText(m_data, kWTXT)) {
    } else if (transfer.Has(kTEXT)) {
        transfer.GetText(m_data, kTEXT);
    } else if (transfer.HasFilePromise()) {
        if (transfer.GetFilePromisePath(path)) {
            result = InsertFileFromPath(window, field, path);
        } else {
            // The file comes once the drop has a place for it.
            transfer.UseFilePromise();
            result = Vireo::Error(kNothingUsable);
        }
    } else {
        result = Vireo::Error(kNothingUsable);
    }
    m_value.DetermineState();
    return result;
}

void ContainerTransfer::CopyToClipboard(TNDocWindow&) const
{
    NSPasteboard& board = NSPasteboard::pasteboardWithName(NSGeneralPboard);
    const DBBinaryData& binary = m_data.GetBinary();
    if (binary.GetStreamCount() == 0 || m_data.GetKind() != Vireo::DBData::Kind::kContainer) {
        const Vireo::unistring text = m_data.GetAsText();
        if (m_value.GetKind() == ContainerData::kKind_Text) {
            board.declareTypes({ NSStringPboardType });
            board.setDataForType(text.ToUTF8(), NSStringPboardType);
            return;
        }
        // A reference goes as its own text, without a terminator.
        std::shared_ptr<XCocoaDragReference> out = XCocoaDragReference::Create(nullptr, &board, false);
        out->AddDragItemFlavor(1, kFPth, text.str().data(), long(text.size() * 2), 0);
        return;
    }
    std::shared_ptr<XCocoaDragReference> out = XCocoaDragReference::Create(nullptr, &board, false);
    bool makeThumbnail = m_value.GetType() == ContainerData::kContent_Picture;
    std::vector<uint8_t> list;
    for (const auto& stream : binary.GetStreamOrder()) {
        const QuadChar t = DBBinaryData::Quad(stream);
        if (t == QuadChar::kType_PICT || StaysWithTheValue(t))
            continue;
        for (int i = 0; i < 4; ++i)
            list.push_back(t.At(i));
        std::vector<uint8_t> data = *binary.GetStream(stream);
        ContainerData::FlipContainerData(t, &data, false);
        if (t == QuadChar::kType_PNG || t == QuadChar::kType_JPEG)
            makeThumbnail = false;
        out->AddDragItemFlavor(1, t, data.data(), long(data.size()), 0);
    }
    out->AddDragItemFlavor(1, kLIST, list.data(), long(list.size()), 0);
    if (!makeThumbnail)
        return;
    const QuadChar master = binary.GetMasterType();
    const std::vector<uint8_t>* bytes = binary.GetStream(DBBinaryData::Type(master));
    std::unique_ptr<IImage> image = bytes ? IImage::CreateFromEncodedRawBits(bytes->data(), bytes->size(), master) : nullptr;
    std::vector<uint8_t> thumbnail;
    if (image && image->GetJPEGEncoding(thumbnail, 80))
        out->AddDragItemFlavor(1, QuadChar::kType_JPEG, thumbnail.data(), long(thumbnail.size()), 0);
}

Vireo::Error ContainerTransfer::InsertFileFromPath(TNDocWindow& window, const Vireo::DBField* field, std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        const fs::path original = fs::canonical(path, ec);
        if (!ec)
            path = original.string();
    }
    if (ContainerData::IsPathFromContainerCache(path))
        return {};
    if (const ActiveObject* active = BRWS_GetActive(window))
        if (Vireo::Error e = active->ValidateContainerFile(path, field))
            return e;
    const bool compress = Vireo::PluginHelper::IsTNPluginPackage(path);
    const ContainerData::InsertAsType k = ContainerData::GetFileInsertType(path);
    Vireo::Error e = ContainerData::LoadFileIntoBinaryData(m_data.GetBinaryData(), path, k, compress, false, nullptr);
    if (e.Code() != kNotAsChosenKind)
        return e;
    TNError::HandleError(TNError(kShownNotAsChosenKind));
    return ContainerData::LoadFileIntoBinaryData(m_data.GetBinaryData(), path, ContainerData::kInsertAsFile, compress, false,
        nullptr);
}

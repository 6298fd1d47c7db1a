#include "layoutmode/LayoutCommands.h"

#include "docwindow/TNDocWindow.h"
#include "files/OpenMgr.h"
#include "framework/XResString.h"

#include "Plinth/unistring.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBError.h"
#include "Trellis/GraphicLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using LO = Vireo::LayoutObject;

constexpr int16_t kCancelled = 1, kNoPictureData = 827, kCannotWrite = 800;
constexpr int16_t kExportPanelKind = 24000;
constexpr int16_t kUntitled = 108;

std::vector<const Vireo::GraphicLayoutObject*> SelectedGraphics(TNDocWindow& window)
{
    std::vector<const Vireo::GraphicLayoutObject*> graphics;
    const auto& layout = window.GetLayout();
    if (!layout)
        return graphics;
    for (const LO* object : layout->GetObjectStore().GetAllObjects())
        if (object->HasFlag(LO::kSelected) && object->GetKind() == LO::kGraphic)
            graphics.push_back(static_cast<const Vireo::GraphicLayoutObject*>(object));
    return graphics;
}

Vireo::Error FileError(int16_t code, const Vireo::unistring& name)
{
    return Vireo::DBFileError::Make(code, Vireo::DBFileError(code, name));
}

// Only the file the user chose is written, replaced when it exists.
Vireo::Error WriteChosenFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out ? Vireo::Error() : FileError(kCannotWrite, Vireo::unistring::FromUTF8(path.string()));
}

}

const std::vector<uint8_t>* LayoutCommands::GraphicDBBinaryDataToFileData(const Vireo::DBBinaryData& data,
    Vireo::unistring& name)
{
    Vireo::QuadChar type = data.GetMasterType();
    if (type == Vireo::QuadChar::kType_EMBO)
        type = Vireo::QuadChar::kType_JPEG;
    // A stored name is offered by its base name only.
    const std::string stored = fs::path(data.GetFileName().GetFileName()).filename().string();
    const bool usable = !stored.empty() && stored != "." && stored != ".."
        && std::none_of(stored.begin(), stored.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    if (usable)
        name = Vireo::unistring::FromUTF8(stored);
    else
        name = XGetResString(129, kUntitled) + Vireo::unistring(u".") + Vireo::unistring::FromUTF8(type.GetFileExtension());
    if (data.GetStreamCount() == 0)
        return nullptr;
    return data.GetStream(Vireo::DBBinaryData::Type(type));
}

bool LayoutCommands::CanExportGraphic(TNDocWindow& window)
{
    return !SelectedGraphics(window).empty();
}

Vireo::Error LayoutCommands::ExportGraphic(TNDocWindow& window)
{
    Vireo::Error e;
    for (const Vireo::GraphicLayoutObject* graphic : SelectedGraphics(window)) {
        Vireo::unistring name;
        const std::vector<uint8_t>* bytes = GraphicDBBinaryDataToFileData(graphic->GetPicture(), name);
        if (!bytes)
            return FileError(kNoPictureData, name);
        fs::path path = window.GetFileUser().GetFile().GetPath().parent_path() / name.ToUTF8();
        if (!OpenMgr::PutFileDialog(name, 0, kExportPanelKind, path, nullptr))
            return Vireo::Error(kCancelled);
        if ((e = WriteChosenFile(path, *bytes)))
            return e;
    }
    return e;
}

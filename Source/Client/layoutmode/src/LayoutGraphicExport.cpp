/*
 * Writes the pictures of selected graphic objects, or the stored image that fills the one selected
 * object, to files the user picks. Both exports turn the stored data into a suggested name and a
 * byte stream with GraphicDBBinaryDataToFileData, then go through SaveAs, which asks for the path
 * and hands it to WriteChosenFile. SelectedHasGraphicFill serves twice: it answers whether there
 * is a fill to export, and it gives ExportGraphicFill the image's key.
 */
#include "layoutmode/LayoutCommands.h"

#include "DesignSurface/DSResources.h"
#include "DesignSurface/StyleValues.h"
#include "docwindow/TNDocWindow.h"
#include "files/OpenMgr.h"
#include "framework/XResString.h"
#include "layoutmode/SelectionViewManager.h"

#include "Plinth/ReplacingFile.h"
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

// The pointers refer to objects of the layout's store, so the list must not be kept across a
// change to those objects. Without a layout it is empty.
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

// Only the file the user chose is written, replaced when it exists and
// only once the new one is complete.
Vireo::Error WriteChosenFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    Vireo::ReplacingFile out(path);
    if (!out.Open() || !out.Write(bytes.data(), bytes.size()) || !out.Commit())
        return FileError(kCannotWrite, Vireo::unistring::FromUTF8(path.string()));
    return {};
}

}

// The name is set before the streams are looked at, so it is filled in even when null is returned;
// ExportGraphic puts it into its error.
const std::vector<uint8_t>* LayoutCommands::GraphicDBBinaryDataToFileData(const Vireo::DBBinaryData& data,
    Vireo::unistring& name)
{
    Vireo::QuadChar type = data.GetMasterType();
    if (type == Vireo::QuadChar::kType_EMBO)
        type = Vireo::QuadChar::kType_JPEG;
    // A stored name is offered by its base name only.
    const std::string stored = fs::path(data.GetFileName().GetFileName()).filename().string();
    // A stored path of photos/cat.png offers cat.png. An empty name, a dot name or one with
    // control characters gives way to the untitled name with the type's extension.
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

// Offers the name in the save panel and writes the bytes where the user says.
Vireo::Error SaveAs(TNDocWindow& window, const Vireo::unistring& name, const std::vector<uint8_t>& bytes)
{
    // The panel starts from a path beside the solution file; a false result from it becomes
    // kCancelled and nothing is written.
    fs::path path = window.GetFileUser().GetFile().GetPath().parent_path() / name.ToUTF8();
    if (!OpenMgr::PutFileDialog(name, 0, kExportPanelKind, path, nullptr))
        return Vireo::Error(kCancelled);
    return WriteChosenFile(path, bytes);
}

Vireo::Error LayoutCommands::ExportGraphic(TNDocWindow& window)
{
    // The first error ends the loop, a cancelled panel included, and files already written stay.
    // With no graphic selected no error is returned.
    for (const Vireo::GraphicLayoutObject* graphic : SelectedGraphics(window)) {
        Vireo::unistring name;
        const std::vector<uint8_t>* bytes = GraphicDBBinaryDataToFileData(graphic->GetPicture(), name);
        if (!bytes)
            return FileError(kNoPictureData, name);
        if (Vireo::Error e = SaveAs(window, name, *bytes))
            return e;
    }
    return {};
}

bool LayoutCommands::SelectedHasGraphicFill(TNDocWindow& window, std::string* key)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    const LO* selected = nullptr;
    size_t count = 0;
    // Groups are not counted, so a selected group beside one other selected object still leaves a
    // single candidate.
    for (const LO* object : layout->GetObjectStore().GetAllObjects())
        if (object->HasFlag(LO::kSelected) && object->GetKind() != LO::kGroup) {
            selected = object;
            ++count;
        }
    if (count != 1)
        return false;
    SelectionViewManager* manager = window.GetSelectionViewManager();
    // Without a manager the object itself is examined rather than one of its components. The fill
    // is read for the normal state only.
    const Vireo::TNStyle::Component component = manager ? manager->GetComponentOfSelection() : Vireo::TNStyle::kSelf;
    const StyleValues values
        = StyleValues::FromStyle(selected->GetStyle(), layout->GetTheme(), selected->GetKind(), component, Vireo::TNStyle::kNormal);
    for (const StyleValues::Image& image : values.backgroundImages)
        if (image.kind == StyleValues::Image::kStored && !image.key.empty()) {
            if (key)
                *key = image.key;
            return true;
        }
    return false;
}

Vireo::Error LayoutCommands::ExportGraphicFill(TNDocWindow& window)
{
    std::string key;
    // With no fill, or a key that yields no data, the export ends without an error, unlike a
    // missing stream in ExportGraphic.
    const Vireo::DBBinaryData* data = SelectedHasGraphicFill(window, &key) ? DSThemeImageData(key) : nullptr;
    Vireo::unistring name;
    const std::vector<uint8_t>* bytes = data ? GraphicDBBinaryDataToFileData(*data, name) : nullptr;
    return bytes ? SaveAs(window, name, *bytes) : Vireo::Error();
}

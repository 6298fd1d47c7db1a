#pragma once

#include "files/CustomDlogData.h"
#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

class IXMacAccessoryViewModel;
class NSMenu;

// The one place through which the program asks the user for files to open
// or import: the type pop-up, the options, the panel and its item filter.
class OpenMgr {
public:
    enum Options : uint16_t {
        kOfferNew = 0x0001,
        kHideOtherFiles = 0x0004,
        kRemote = 0x0008,
        kShowForeign = 0x0010,
        kOnlyOwnFiles = 0x0080,
        kRelativePathOption = 0x0100,
        kForeignWithoutNew = 0x0200,
        kImportPopup = 0x0400,
        kImportScriptPopup = 0x0800,
        kKind24015 = 0x1000,
        kDamagedFile = 0x2000,
        kNoLocalPanel = 0x4000,
    };

    OpenMgr() = delete;

    // One file: path in (the starting place) and out; type in (preferred) and out.
    // With linkInfo the panel offers a recurring import and notes the choice there.
    static bool AskOpenFilePath(std::filesystem::path& path, Vireo::QuadChar& fileType, bool& created,
        uint16_t options, uint32_t bannerId, const Vireo::unistring& bannerParam,
        Vireo::TNImportLinkToInfo* linkInfo = nullptr);
    // One or many; the list's first element on entry is the starting place.
    static bool AskOpenFilePaths(std::vector<std::filesystem::path>& paths, Vireo::QuadChar& fileType,
        bool& created, uint16_t options, uint32_t bannerId, const Vireo::unistring& bannerParam, bool multiple,
        Vireo::TNImportLinkToInfo* linkInfo = nullptr);

    // A save panel: the proposed name, the title (list 329; 0 leaves the
    // panel's own), the panel kind, the model's controls. Path in: where the
    // panel starts; out: the chosen path. False when cancelled.
    static bool PutFileDialog(const Vireo::unistring& defaultName, int16_t titleId, int16_t kind,
        std::filesystem::path& path, IXMacAccessoryViewModel* model);
    // Where a new database file goes: the name given, or "Untitled" with
    // the database extension.
    static bool AskNewFilePath(std::filesystem::path& path, const Vireo::unistring& defaultName, int16_t titleId);

    static bool IsFileDialogUp();

    // An open panel that hides what the filter answers true for, with the
    // prompt (list 329; 0 leaves the panel's own). Path in: where it starts.
    static bool GetFileDialog(bool (*filter)(const std::filesystem::path&), int16_t promptId, std::filesystem::path& path);

    // Filter callbacks: true means the panel must not offer the item.
    static bool AllFileFilter(const std::filesystem::path& item);
    static bool TNFileFilter(Vireo::QuadChar type, const Vireo::unistring& extension, bool currentOnly);
    static bool TextFileFilter(const std::filesystem::path& item);
    // Offers text files and files named .xsl or .xslt (any case).
    static bool XSLFileFilter(const std::filesystem::path& item);

    // The type pop-up's menu for the options, made current.
    static NSMenu* SelectAppropriateTypeMenu(uint16_t options);
    static void ClearTypeMenu() { sCurrentTypeMenu = nullptr; }
    // The extension id of a pop-up item (1-based position); 0 for none.
    static uint32_t TypeMenuRefCon(NSMenu* menu, int16_t position);
    // A pop-up position names a type that closes the panel (ODBC, XML, folder).
    static bool IsPanelLessType(Vireo::QuadChar type);

    static NSMenu* sCurrentTypeMenu;
    static int16_t sMenuItem;
    static bool sShowForeign;
    static bool sHideOtherFiles;
    static bool sShowOnlyTablinumFiles;
    static int32_t sDlgDid;
    // Asked before a panel takes the type of new database files: whether
    // the program may make them; the application installs it and tells the
    // user when not (none installed: it may).
    static bool (*sMayMakeNewDatabases)();
    static bool MayMakeNewDatabases() { return !sMayMakeNewDatabases || sMayMakeNewDatabases(); }
    // Opens a file of another kind as a new database (the import layer
    // installs it; none installed: such files are not opened).
    static Vireo::Error (*sOpenForeignFile)(const std::filesystem::path& path, Vireo::QuadChar type);
    // Runs the open-remote dialog: true on OK with the chosen hosted
    // file's path in its typed form (the dialog layer installs it).
    static bool (*sRunOpenRemoteDialog)(std::filesystem::path& chosen);

private:
    static const Vireo::unistring& ValidFileExtensions(uint32_t refCon);
    static std::array<Vireo::unistring, 32> sStrValidFileExtensions;
};

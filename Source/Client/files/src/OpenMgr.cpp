/*
 * Runs the open and save panels for databases and foreign import files, and decides which items
 * the open panel shows. AskOpenFilePaths stores its options in static members before the panel
 * runs, because AllFileFilter is a plain function that receives only a path and reads its settings
 * from them. The chosen menu position leads through the menu item's tag to a cached extension
 * list, and after the panel it is turned back into a file type. In the filters here, true means
 * that the item is hidden.
 */
#include "files/OpenMgr.h"

#include "files/COpenMgrGetDlg.h"
#include "files/CSelectDamagedAccViewModel.h"
#include "files/COpenMgrPutDlg.h"
#include "COpenNewAccViewModel.h"
#include "framework/XApp.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "importexport/ImportMenuMapping.h"
#include "importexport/ImportPopup.h"

#include "AppKit/NSMenu.h"
#include "Carbon/LaunchServices.h"
#include "Plinth/DataTypeDetector.h"
#include "Plinth/ParamText.h"
#include "Stratum/HBEngine.h"
#include "Trellis/TNTranslationData.h"

#include <algorithm>
#include <cctype>

using Vireo::TNTranslationData;

NSMenu* OpenMgr::sCurrentTypeMenu = nullptr;
int16_t OpenMgr::sMenuItem = 1;
bool OpenMgr::sShowForeign = false;
bool OpenMgr::sHideOtherFiles = false;
bool OpenMgr::sShowOnlyTablinumFiles = false;
// Set to 0 when AskOpenFilePaths starts; a value of 2 marks that the result is a path from the
// remote dialog.
int32_t OpenMgr::sDlgDid = 0;
bool (*OpenMgr::sMayMakeNewDatabases)() = nullptr;
Vireo::Error (*OpenMgr::sOpenForeignFile)(const std::filesystem::path&, Vireo::QuadChar) = nullptr;
bool (*OpenMgr::sRunOpenRemoteDialog)(std::filesystem::path&) = nullptr;
std::array<Vireo::unistring, 32> OpenMgr::sStrValidFileExtensions;

namespace {

constexpr int16_t kOpenKind = 24002, kOpenOrCreateKind = 24003, kPanelKind24015 = 24015;
constexpr int16_t kOpenTitle = 1171, kDamagedTitle = 1172, kDamagedAction = 1173;
constexpr int16_t kDamagedKind = 24030;
constexpr int16_t kCurrentOnlyRefCon = 3;

bool SameText(const std::u16string_view a, const std::u16string_view b)
{
    // The size test must come first, since std::equal reads as many characters from b as a has.
    // Only ASCII is folded, which also keeps tolower within its valid range: ".TXT" equals ".txt",
    // but "É" and "é" stay different.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
        return (x < 128 ? std::tolower(x) : x) == (y < 128 ? std::tolower(y) : y);
    });
}

// The list holds the extension: ".a.b" lists ".a" and ".b"; a list of one
// character holds every extension.
bool ListHolds(const Vireo::unistring& list, const Vireo::unistring& extension)
{
    // Tested before the one-character rule, so an item without an extension matches no list, not
    // even the one that holds everything.
    if (extension.empty())
        return false;
    if (list.size() == 1)
        return true;
    std::u16string_view text(list.data(), list.size());
    size_t start = text.find(u'.');
    while (start != std::u16string_view::npos) {
        size_t next = text.find(u'.', start + 1);
        // For ".a.b" the first dot is at 0 and the next at 2, giving ".a"; then start is 2 with no
        // further dot, and the rest, ".b", is taken. Every dot starts a new piece, so an extension
        // with two dots can never match.
        std::u16string_view piece = text.substr(start, next == std::u16string_view::npos ? next : next - start);
        if (SameText(piece, std::u16string_view(extension.data(), extension.size())))
            return true;
        start = next;
    }
    return false;
}

constexpr Vireo::QuadChar kTEXT { 'T', 'E', 'X', 'T' }, kBINA { 'B', 'I', 'N', 'A' }, kLWKS { 'L', 'W', 'K', 'S' },
    kDSN { 'D', 'S', 'N', ' ' }, kMdos { 'm', 'd', 'o', 's' }, kXLS8 { 'X', 'L', 'S', '8' }, kXLSX { 'X', 'L', 'S', 'X' };

}

const Vireo::unistring& OpenMgr::ValidFileExtensions(uint32_t refCon)
{
    // The index is not checked here: refCon must be 1 to 31, as AllFileFilter ensures. The string
    // list is read one lower, so refCon 3 loads item 2. An empty slot means not loaded yet, so a
    // list that is really empty is fetched again on each call.
    Vireo::unistring& slot = sStrValidFileExtensions[refCon];
    if (slot.empty()) {
        slot = XGetResString(330, int16_t(refCon - 1));
        XApp::ReplaceFileExtensions(slot, false);
    }
    return slot;
}

uint32_t OpenMgr::TypeMenuRefCon(NSMenu* menu, int16_t position)
{
    // Positions count from 1 while itemAtIndex counts from 0. The result 0 stands for no list, and
    // negative tags are raised to it as well.
    if (!menu || position < 1 || position > menu->numberOfItems())
        return 0;
    NSMenuItem* item = menu->itemAtIndex(position - 1);
    return item ? uint32_t(std::max(0, int(item->tag()))) : 0;
}

bool OpenMgr::IsPanelLessType(Vireo::QuadChar type)
{
    // These types need no chosen file: AskOpenFilePaths reports them as a success with one empty
    // path.
    return type == TNTranslationData::FTODBC || type == TNTranslationData::FTBatchFile || type == TNTranslationData::FTXML;
}

NSMenu* OpenMgr::SelectAppropriateTypeMenu(uint16_t options)
{
    BuildImportPopup();
    // kImportPopup wins when both popup flags are set. The result is also kept in
    // sCurrentTypeMenu, where AllFileFilter looks up the tag for the current position.
    XMenu* menu = (options & kImportPopup) ? gStrucPopUpImport
        : (options & kImportScriptPopup)   ? gStrucPopUpImportScript
                                           : gStrucPopUp;
    sCurrentTypeMenu = menu ? menu->GetNativeMenu() : nullptr;
    return sCurrentTypeMenu;
}

bool OpenMgr::IsFileDialogUp() { return COpenMgrGetDlg::m_dlgCount > 0; }

bool OpenMgr::TNFileFilter(Vireo::QuadChar, const Vireo::unistring& extension, bool currentOnly)
{
    if (extension.empty())
        return true;
    if (SameText(extension, XGetResString(229, 5)))
        return false;
    // Past this point only the first extension has been let through. The two further extensions
    // below are considered only if neither the own-files setting nor currentOnly rules them out.
    if ((sShowOnlyTablinumFiles && !sShowForeign) || currentOnly)
        return true;
    return !(SameText(extension, u".tnp12") || SameText(extension, XGetResString(129, 701)));
}

bool OpenMgr::TextFileFilter(const std::filesystem::path& item)
{
    LSItemInfoRecord info;
    // An item whose information can't be read is hidden. One typed TEXT is shown whatever its
    // extension.
    if (LSCopyItemInfoForURL(item, kLSRequestTypeCreator, info) != 0)
        return true;
    if (info.filetype == kTEXT)
        return false;
    return !SameText(Vireo::unistring::FromUTF8(item.extension().string()), u".txt");
}

bool OpenMgr::XSLFileFilter(const std::filesystem::path& item)
{
    LSItemInfoRecord info;
    if (item.empty() || LSCopyItemInfoForURL(item, kLSRequestTypeCreator | kLSRequestBasicFlagsOnly, info) != 0)
        return true;
    if (info.filetype == kTEXT)
        return false;
    const Vireo::unistring extension = Vireo::unistring::FromUTF8(item.extension().string());
    return !SameText(extension, u".xsl") && !SameText(extension, u".xslt");
}

bool OpenMgr::AllFileFilter(const std::filesystem::path& item)
{
    if (item.empty())
        return true;
    Vireo::unistring extension = Vireo::unistring::FromUTF8(item.extension().string());
    uint32_t refCon = sCurrentTypeMenu ? TypeMenuRefCon(sCurrentTypeMenu, sMenuItem) : 0;
    // The bounds test protects the array access in ValidFileExtensions; a tag outside 1 to 31
    // simply leaves the item without a list.
    const Vireo::unistring* list = refCon > 0 && refCon < sStrValidFileExtensions.size() ? &ValidFileExtensions(refCon) : nullptr;

    LSItemInfoRecord info;
    int status = LSCopyItemInfoForURL(item, kLSRequestTypeCreator | kLSRequestBasicFlagsOnly, info);
    bool match = sShowForeign && list && !list->empty() && ListHolds(*list, extension);

    // Menu positions without a case keep this value, so they show everything while foreign files
    // are allowed.
    bool accept = sShowForeign;
    switch (sMenuItem) {
    case 1:
        accept = info.filetype == kTEXT || info.filetype == kBINA || info.filetype == kLWKS || info.filetype == kDSN
            || info.creator == kMdos || match;
        break;
    case 3:
    case 4:
    case 5:
    case 9:
        accept = match || info.filetype == kTEXT;
        break;
    case 6:
        accept = match || info.filetype == kXLS8;
        break;
    case 7:
        accept = match || info.filetype == kXLSX;
        break;
    case 8:
        accept = match;
        break;
    case 13:
        accept = false;
        break;
    default:
        break;
    }

    // Own databases are judged here: for position 2, when foreign files are off, or for position 1
    // when no foreign rule took the item. Unless sHideOtherFiles is set, everything that gets this
    // far is shown.
    if (sMenuItem == 2 || !sShowForeign || (sMenuItem == 1 && !accept)) {
        if (match || !sHideOtherFiles)
            return false;
        bool hidden = TNFileFilter({}, extension, refCon == kCurrentOnlyRefCon);
        accept = !hidden;
        // An unfamiliar extension gets a second chance through GuessDataType, but not for
        // containers, aliases or items whose information failed to load. With tag 3 only a current
        // database passes; with other tags a convertible one does too, so it is shown despite its
        // extension.
        if (hidden && status == 0 && !(info.flags & (kLSItemInfoIsContainer | kLSItemInfoIsAliasFile))) {
            Vireo::DataTypeDetector::Kind kind = Vireo::DataTypeDetector::GuessDataType(item);
            accept = refCon == kCurrentOnlyRefCon ? kind == Vireo::DataTypeDetector::kCurrentDatabase
                                                  : kind == Vireo::DataTypeDetector::kCurrentDatabase
                    || kind == Vireo::DataTypeDetector::kConvertibleDatabase;
        }
    }
    return !accept;
}

bool OpenMgr::AskOpenFilePath(std::filesystem::path& path, Vireo::QuadChar& fileType, bool& created,
    uint16_t options, uint32_t bannerId, const Vireo::unistring& bannerParam, Vireo::TNImportLinkToInfo* linkInfo)
{
    // The incoming path is only the starting point and stays unchanged on failure. On success it
    // can be empty, for the types that need no file.
    std::vector<std::filesystem::path> paths { path };
    if (!AskOpenFilePaths(paths, fileType, created, options, bannerId, bannerParam, false, linkInfo) || paths.empty())
        return false;
    path = paths.front();
    return true;
}

bool OpenMgr::GetFileDialog(bool (*filter)(const std::filesystem::path&), int16_t promptId, std::filesystem::path& path)
{
    std::filesystem::path working = path;
    std::vector<std::filesystem::path> chosen;
    COpenMgrGetDlg dialog(filter, kOpenKind, working, nullptr, kOpenTitle, promptId, {});
    dialog.SetResultList(&chosen);
    if (!dialog.DoModal() || chosen.empty())
        return false;
    path = chosen.front();
    return true;
}

bool OpenMgr::AskOpenFilePaths(std::vector<std::filesystem::path>& paths, Vireo::QuadChar& fileType,
    bool& created, uint16_t options, uint32_t bannerId, const Vireo::unistring& bannerParam, bool multiple,
    Vireo::TNImportLinkToInfo* linkInfo)
{
    // Copied before the clear, because paths serves as both the starting location and the result
    // list.
    std::filesystem::path start = paths.empty() ? std::filesystem::path() : paths.front();
    paths.clear();
    CustomDlogData record;
    created = false;
    sDlgDid = 0;

    sShowForeign = options & kShowForeign;
    sShowOnlyTablinumFiles = options & kOnlyOwnFiles;
    // The type is settled before it is mapped to a menu position. A type that needs no file starts
    // the panel at all available types, and without foreign files any requested type gives way to
    // FTTNNova.
    if (IsPanelLessType(fileType))
        fileType = TNTranslationData::FTAllAvailable;
    if (!sShowForeign)
        fileType = TNTranslationData::FTTNNova;
    sMenuItem = ImportMenuMapping::TypeToMenu(fileType);

    record.flags = options;
    record.linkInfo = linkInfo;
    sHideOtherFiles = options & kHideOtherFiles;

    if (options & kRemote) {
        fileType = TNTranslationData::FTTNNova;
        std::filesystem::path chosen;
        // A hook that was not installed counts as a cancel. This branch comes before the
        // kNoLocalPanel test, so a caller setting both flags still gets the remote dialog.
        if (!sRunOpenRemoteDialog || !sRunOpenRemoteDialog(chosen))
            return false;
        sDlgDid = 2;
        paths.push_back(chosen);
        return true;
    }
    if (options & kNoLocalPanel)
        return false;

    int16_t kind = kOpenKind, title = kOpenTitle;
    // The order sets the priority when several flags are given: kKind24015, then kOfferNew, then
    // kDamagedFile. Only the last changes the title.
    if (options & kKind24015)
        kind = kPanelKind24015;
    else if (options & kOfferNew)
        kind = kOpenOrCreateKind;
    else if (options & kDamagedFile)
        kind = kDamagedKind, title = kDamagedTitle;

    std::filesystem::path working = start;
    COpenNewAccViewModel model(record);
    CSelectDamagedAccViewModel damaged;
    Vireo::unistring banner;
    if (bannerId != 0) {
        banner = XGetResString(329, int16_t(bannerId));
        Vireo::Unicode::ParamText(banner, bannerParam, {}, {}, {});
    }
    COpenMgrGetDlg dialog(&AllFileFilter, kind, working,
        kind == kDamagedKind ? static_cast<IXMacAccessoryViewModel*>(&damaged) : &model, title, 0, banner);
    if (kind == kDamagedKind)
        dialog.SetActionLabel(XGetResString(329, kDamagedAction));
    dialog.SetMultipleSelection(multiple);
    dialog.SetResultList(&paths);
    // A false result is not always a cancel. sDlgDid was reset above, so 2 means a remote path was
    // picked while the panel ran, and model must still exist to supply it. Otherwise a menu type
    // that needs no file still succeeds, with one empty path.
    if (!dialog.DoModal()) {
        if (sDlgDid == 2) {
            paths.assign(1, model.GetRemotePath());
            fileType = TNTranslationData::FTTNNova;
            return true;
        }
        Vireo::QuadChar chosen = ImportMenuMapping::MenuToType(sMenuItem);
        if (!IsPanelLessType(chosen))
            return false;
        paths.clear();
        paths.emplace_back();
        fileType = chosen;
        return true;
    }
    // Position 2 is the own format and position 1 all available types; from 3 upwards the menu
    // mapping decides.
    if (sMenuItem == 2 || !sShowForeign)
        fileType = TNTranslationData::FTTNNova;
    else if (sMenuItem < 3)
        fileType = TNTranslationData::FTAllAvailable;
    else
        fileType = ImportMenuMapping::MenuToType(sMenuItem);
    return true;
}

bool OpenMgr::PutFileDialog(const Vireo::unistring& defaultName, int16_t titleId, int16_t kind,
    std::filesystem::path& path, IXMacAccessoryViewModel* model)
{
    COpenMgrPutDlg dialog(defaultName, titleId ? XGetResString(329, titleId) : Vireo::unistring(), kind, path, model);
    return dialog.DoModal();
}

bool OpenMgr::AskNewFilePath(std::filesystem::path& path, const Vireo::unistring& defaultName, int16_t titleId)
{
    Vireo::unistring name = defaultName;
    // Without a default name, one is built from a resource string followed by the engine's file
    // extension.
    if (name.empty())
        name = XGetResString(129, 108) + std::u16string_view(Vireo::HBEngine::sEngine.GetFileExtension().str());
    return PutFileDialog(name, titleId, 0, path, nullptr);
}

/*
 * Moves files into container fields or onto the layout, and exports a field's contents to a file,
 * for both menu commands and script steps. BRWS_DoFieldImportExport (menu) and ContainerStep
 * (scripts) lead to the same FLTR_ import and export functions; a null step pointer means the
 * menu. A path comes either from a panel or from the list a step names. It is then loaded into the
 * active field inside one modification, pasted as a layout object, or written to disk.
 * FLTR_InstallSteps has to run before the script runtime can reach these handlers.
 */
#include "browse/ContainerFileCommands.h"

#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "FLTR_CustomSelectFileModel.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "dialogs/CursorStack.h"
#include "dialogs/TNError.h"
#include "docwindow/ContainerData.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"
#include "files/CExportFileAccViewModel.h"
#include "files/OpenMgr.h"
#include "framework/XApp.h"
#include "framework/XRegistry.h"
#include "framework/XResString.h"
#include "framework/XURL.h"
#include "layoutmode/LMU_PastePictCommand.h"
#include "scripts/SCRIPTS.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSMenu.h"
#include "Plinth/HeldFile.h"
#include "Plinth/QuadChar.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBData.h"
#include "Stratum/DBError.h"
#include "Stratum/DBFile.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/PluginHelper.h"
#include "Trellis/ScriptStep.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNFileUser.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using Vireo::QuadChar;
using Vireo::unistring;
namespace fs = std::filesystem;

namespace {

constexpr int16_t kInUse = 20407;
constexpr int16_t kCancelled = 1, kNotAvailable = 3, kNoField = 102, kNotText = 413, kCannotWrite = 800,
                  kFileMissing = 100, kReferenceGone = 20405, kNotAsChosenKind = 734, kShownNotAsChosenKind = 735;
constexpr int kInsertUndoOperation = 22;
constexpr int16_t kExportPanelKind = 24000;
constexpr int16_t kPictPrompt = 1174, kPDFPrompt = 1176, kAudioVideoPrompt = 1177, kFilePrompt = 1178,
                  kInsertButton = 1179, kExportPrompt = 473, kAllTypesTitle = 1713, kPDFTitle = 2505;
// Equals 37, the same value as kScriptPictureTypes. Tested against the bits in kSetTypes it
// selects the EPSF (0x20), GIFf (0x04) and JPEG (0x01) rows, and no others.
constexpr uint32_t kCommandTypes = 0x20 | 0x04 | 0x01;
const char16_t* const kPrefSection = u"ImpFltrOptions";
const char16_t* const kPrefKey = u"FileRef";

// The position of an item in the record matters as well as its title: the filters look up the
// selected title and then branch on its index.
struct MenuItemSpec {
    QuadChar type;
    unistring title;
};

// What the filters read while a panel is up.
struct ImportRecord {
    unistring selectedTitle;
    unistring extensionText;
    unistring allTypesTitle;
    std::vector<MenuItemSpec> items;
    uint32_t typeSet = 0;
    // The pop-up offers the all-types item before the items.
    bool withAllTypes = false;
};

// The record the filters read; no panel of this build sets one.
ImportRecord* gPicImportUD = nullptr;

struct SetType {
    uint32_t bit;
    QuadChar type;
    int16_t title;
};
// Row order sets the order of the pop-up entries, since FLTR_AskImportPictFile walks the table
// from the top and adds the rows whose bit is in the requested set.
const SetType kSetTypes[] = { { 0x20, QuadChar('E', 'P', 'S', 'F'), 1714 }, { 0x04, QuadChar('G', 'I', 'F', 'f'), 1715 },
    { 0x01, QuadChar('J', 'P', 'E', 'G'), 1716 }, { 0x08, QuadChar('B', 'M', 'P', 'f'), 1717 },
    { 0x02, QuadChar('P', 'N', 'G', 'f'), 2534 }, { 0x10, QuadChar('T', 'I', 'F', 'F'), 2531 },
    { 0x40, QuadChar('S', 'V', 'G', ' '), 2536 } };

// Further picture types, each with its standard extension.
struct TableType {
    QuadChar type;
    int16_t title;
    const char* extension;
};
// Rows that share a title must stay next to each other, because FLTR_AskImportPictFile compares
// each title only with the one just before it. The extensions are lower case and keep their dot:
// the filter compares them with a lowered extension, and PictureExtensions skips one character.
const TableType kImageTypesSupported[] = { { QuadChar::kType_PDF, 1718, ".pdf" },
    { QuadChar::kType_PSD, 1719, ".psd" }, { QuadChar::kType_SGI, 1720, ".sgi" },
    { QuadChar::kType_TGA, 1721, ".tga" }, { QuadChar::kType_JP2, 1722, ".jp2" },
    { QuadChar::kType_MACP, 1723, ".mac" }, { QuadChar::kType_PNG, 1724, ".png" },
    { QuadChar::kType_BMP, 1717, ".bmp" }, { QuadChar::kType_TIFF, 1725, ".tif" } };

const char* const kMovies[] = { ".mov", ".qt", ".mpg", ".mpeg", ".mp4", ".m4v", ".wmv", ".avi" };
const char* const kSounds[] = { ".mp3", ".wav", ".wave", ".au", ".aif", ".aiff", ".m4a", ".wma" };

std::string Lower(std::string text)
{
    // The unsigned char parameter is needed because tolower is undefined for negative values,
    // which plain char can give for bytes of a UTF-8 sequence.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool SameCaseless(const unistring& a, const unistring& b) { return Lower(a.ToUTF8()) == Lower(b.ToUTF8()); }

unistring Text(int16_t index) { return XGetResString(329, index); }

// Without a registry, or when nothing is stored under the key, the answer is false, so files are
// embedded by default.
bool ReadReferencePreference()
{
    int32_t value = 0;
    if (XRegistry* registry = XGetAppRegistry())
        registry->Read(kPrefSection, kPrefKey, value, 0);
    return value != 0;
}

void WriteReferencePreference(bool value)
{
    if (XRegistry* registry = XGetAppRegistry())
        registry->Write(kPrefSection, kPrefKey, int32_t(value ? 1 : 0));
}

// Runs the custom select-file panel over the filter (its first entry
// chosen); the chosen file and the reference choice come back, and the
// choice is remembered. Only a caller that takes the compression choice
// (in and out) is offered it.
Vireo::Error RunInsertPanel(Vireo::FileFilterSpec filter, int16_t prompt, fs::path& path, bool* storeReference,
    bool noReferenceOption, bool* compress = nullptr)
{
    constexpr int16_t kUsersChoice = 0, kNever = 2, kNotOffered = 1;
    filter.SetStorageSetting(noReferenceOption ? kNever : kUsersChoice);
    filter.SetCompressSetting(compress ? kUsersChoice : kNotOffered);
    // The model receives the address of this function's own filter, so both settings are put on
    // the filter first and the filter outlives the panel.
    FLTR_CustomSelectFileModel model(&filter);
    model.SetCanMultipleSelect(false);
    model.SetCanChooseFiles(true);
    model.SetCanChooseFolders(false);
    model.SetDialogTitle(Text(prompt));
    model.SetOpenActionButtonTitle(Text(kInsertButton));
    model.SetShouldInsertAsReference(ReadReferencePreference());
    model.SetShouldCompress(compress && *compress);
    // Leaving here changes neither the caller's path, its flags nor the stored preference.
    if (!DisplayCustomSelectFile(model) || model.GetSelectedFiles().empty())
        return Vireo::Error(kCancelled);
    path = model.GetSelectedFiles().front();
    // A reference stores no contents to compress, so the reference answer wins: with both compress
    // and reference chosen, compress comes back false.
    if (compress)
        *compress = model.GetShouldCompress() && !model.GetShouldInsertAsReference();
    if (storeReference)
        *storeReference = model.GetShouldInsertAsReference();
    // The preference is written only when the user was really offered the choice; a panel without
    // the option leaves the earlier answer alone.
    if (!noReferenceOption)
        WriteReferencePreference(model.GetShouldInsertAsReference());
    return {};
}

// The extensions of a picture type, without the dot.
std::vector<unistring> PictureExtensions(QuadChar type)
{
    struct Known {
        QuadChar type;
        std::vector<const char*> extensions;
    };
    // This table is looked up first because it can give several extensions for a type, such as jpg
    // and jpeg for JPEG. The supported-types table adds its single extension only when nothing was
    // found here.
    static const Known known[] = { { QuadChar('E', 'P', 'S', 'F'), { "eps", "epsf" } },
        { QuadChar('G', 'I', 'F', 'f'), { "gif" } }, { QuadChar('J', 'P', 'E', 'G'), { "jpg", "jpeg" } },
        { QuadChar('B', 'M', 'P', 'f'), { "bmp" } }, { QuadChar('P', 'N', 'G', 'f'), { "png" } },
        { QuadChar('T', 'I', 'F', 'F'), { "tif", "tiff" } }, { QuadChar('S', 'V', 'G', ' '), { "svg" } } };
    std::vector<unistring> out;
    for (const Known& k : known)
        if (k.type == type)
            for (const char* extension : k.extensions)
                out.push_back(unistring::FromASCII(extension));
    // The + 1 steps over the dot, so ".psd" gives "psd", the form the panel's filters take.
    for (const TableType& t : kImageTypesSupported)
        if (t.type == type && out.empty())
            out.push_back(unistring::FromASCII(t.extension + 1));
    return out;
}

// Turns the half-open range of dotted extensions into panel form, so ".mov" becomes "mov". The
// entries must begin with a dot, as the first character is dropped unseen.
std::vector<unistring> Extensions(const char* const* begin, const char* const* end)
{
    std::vector<unistring> out;
    for (const char* const* e = begin; e != end; ++e)
        out.push_back(unistring::FromASCII(*e + 1));
    return out;
}

// Returns null both when nothing is active and when the active object's field is of another type,
// so callers need a single test.
ActiveObject* ActiveContainer(TNDocWindow& window)
{
    ActiveObject* active = BRWS_GetActive(window);
    if (!active || active->GetFieldDefinition().dataType != Vireo::DBDataType::kContainer)
        return nullptr;
    return active;
}

Vireo::Error FileError(int16_t code, const fs::path& path)
{
    return Vireo::DBFileError::Make(code, Vireo::DBFileError(code, unistring::FromUTF8(path.string())));
}

// Loads the file into the active container inside one modification; a
// file that is not the kind asked for says so and goes in as a file.
Vireo::Error InsertIntoActiveField(TNDocWindow& window, const fs::path& file, bool storeReference,
    ContainerData::InsertAsType kind, bool compress = false)
{
    ActiveObject* active = ActiveContainer(window);
    // Refusals, the open-file test and validation all come before BeginModify, so a file turned
    // down by them opens no modification that would have to be closed.
    if (!active || active->HasFlag(Vireo::ActiveObjectBase::kFlagNoModify))
        return Vireo::Error(kNotAvailable);
    // The program's own open file is not read behind the engine's back.
    if (!storeReference && Vireo::HeldFile::IsOpenHere(file))
        return FileError(kInUse, file);
    // Only embedding validates the file here; a reference goes straight on to the modification.
    if (!storeReference)
        if (Vireo::Error e = active->ValidateContainerFile(file.string(), nullptr))
            return e;
    // Once this succeeds, every path below must reach EndModify, which is why load errors are kept
    // in e and not returned at once.
    if (Vireo::Error e = active->BeginModify(kInsertUndoOperation))
        return e;
    Vireo::DBData value = active->GetData();
    // The container works on value: what it loads is read back from there, and the field's own
    // data is assigned only after a load that succeeded.
    ContainerData container(value, nullptr);
    auto load = [&](ContainerData::InsertAsType k) {
        return storeReference ? container.LoadFileByReference(&window.GetFileUser(), file.string(), k)
                              : container.LoadFile(window, file.string(), k, compress, nullptr);
    };
    Vireo::Error e = load(kind);
    // Code 734 from the loader is shown to the user as 735, then the same file is loaded again as
    // a plain file. For example, a file that cannot go in as a picture gives the message and is
    // still stored. The second result replaces e, so a failure there ends the modification as
    // failed.
    if (e.Code() == kNotAsChosenKind) {
        TNError::HandleError(TNError(Vireo::Error(kShownNotAsChosenKind)));
        e = load(ContainerData::kInsertAsFile);
    }
    if (!e)
        active->GetData() = value;
    // Closes the modification on success and failure alike; the argument is true only when a load
    // succeeded and its value was assigned.
    active->EndModify(!e);
    if (e)
        return e;
    // The field shows the new value while it is being edited.
    active->SetTypedSinceEntry();
    if (LayoutObjectRenderProxyManager* manager = window.GetLayoutObjectRenderProxyManager())
        manager->NotifyChangeInLayoutObjectFieldData(active->GetObjectKey());
    return {};
}

// In layout mode the picture (or the PDF's first page) becomes a graphic
// object of its size, as one undo step, and the layout view is rebuilt.
// The object holds the picture itself: a layout keeps no references.
Vireo::Error InsertIntoLayout(TNDocWindow& window, const fs::path& file, ContainerData::InsertAsType kind)
{
    // Works without an active field: the file is loaded into a temporary value whose binary data
    // is then pasted. Nothing falls back to a plain file here, so a file of the wrong kind is an
    // error.
    if (!window.GetLayout())
        return Vireo::Error(kNotAvailable);
    Vireo::DBData value;
    ContainerData container(value, nullptr);
    Vireo::Error e = container.LoadFile(window, file.string(), kind, false, nullptr);
    if (e.Code() == kNotAsChosenKind)
        e = Vireo::Error(kShownNotAsChosenKind);
    if (e)
        return e;
    e = LMU_PastePictCommand::PastePict(window, value.GetBinary());
    // The paste can also report 734, apart from the load, so the change to the code meant for
    // display is made a second time.
    if (e.Code() == kNotAsChosenKind)
        e = Vireo::Error(kShownNotAsChosenKind);
    // The update is requested whether or not the paste succeeded; only a load failure returns
    // before it.
    if (DocViewController* doc = window.GetDocViewController())
        doc->LayoutViewNeedsUpdate(true);
    return e;
}

// Options of the container steps.
constexpr uint32_t kStepTargetField = 0x1, kStepNamesFile = 0x20, kStepReferenceOnly = 0x800,
                   kStepOpenFile = 0x20000000, kStepMailFile = 0x40000000;
constexpr uint16_t kStepFileSetting = 1;
constexpr int16_t kInsertPictureStep = 56, kInsertFileStep = 131, kExportContentsStep = 132, kInsertPDFStep = 158,
                  kInsertAudioVideoStep = 159;
// The picture question of a step's options: EPS, GIF and JPEG, its prompt.
constexpr uint32_t kScriptPictureTypes = 37;
constexpr int16_t kScriptPicturePrompt = 1174;
constexpr int16_t kScriptExportPrompt = 473;

// A null step answers false for each option, which lets the import and export functions serve menu
// commands without separate tests.
bool Has(const Vireo::TNScriptStep* step, uint32_t bit) { return step && (step->optionBits & bit); }

// The file a step names: the first of its paths that exists, relative to
// the window's file; error 100 naming the first path when none does.
Vireo::Error StepFile(TNDocWindow& window, const Vireo::TNScriptStep& step, const unistring& kind, fs::path& path)
{
    // The path is filled in even when error 100 is returned. ImportFileWithFilter depends on that,
    // testing the missing path to see whether it is a plug-in package.
    const std::string base = window.GetFileUser().GetFile().GetPath().string();
    const std::vector<Vireo::UniversalPath> list = Vireo::TextToUniversalPathList(step.GetTextData(kStepFileSetting));
    // A step of any file takes plain paths and those its options mark as
    // files or media.
    auto find = [&](Vireo::UniversalPath& out, bool acceptMissing) {
        // The kind asked for is tried over the whole list first. Only an empty kind goes on to
        // file paths and then movie paths, so a step wanting an image never picks up an entry
        // marked as a file.
        if (Vireo::FindFile(list, base, out, acceptMissing, kind))
            return true;
        return kind.empty()
            && (Vireo::FindFile(list, base, out, acceptMissing, Vireo::UniversalPath::kType_File)
                || Vireo::FindFile(list, base, out, acceptMissing, Vireo::UniversalPath::kType_Movie));
    };
    Vireo::UniversalPath found;
    if (find(found, false)) {
        path = found.GetPath();
        // A relative path is taken from the folder holding the window's file: with the file at
        // /data/Sales.db, "pics/a.png" becomes /data/pics/a.png.
        if (path.is_relative())
            path = window.GetFileUser().GetFile().GetPath().parent_path() / path;
        return FLTR_CheckStepPath(window, path);
    }
    // The second search accepts missing files just to obtain a path for the error, so its result
    // is not tested.
    find(found, true);
    path = found.GetPath();
    if (path.is_relative())
        path = window.GetFileUser().GetFile().GetPath().parent_path() / path;
    return FileError(kFileMissing, path);
}

}

// Returns true to hide a file and false to show it, as do the other filter functions here. An
// empty path or a null record hides everything.
bool PicImportFileFilterProc(const fs::path& file)
{
    if (file.empty() || !gPicImportUD)
        return true;
    const ImportRecord& record = *gPicImportUD;
    const std::string ext = Lower(file.extension().string());
    if (record.selectedTitle == record.allTypesTitle) {
        // The all-types item goes by the type derived from the extension, passed without its dot,
        // and shows whatever ContainerData supports. It does not consult the extension tables.
        const QuadChar type = QuadChar::GetTypeFromFileExtension(ext.empty() ? ext : ext.substr(1), true);
        return !ContainerData::IsFormatSupported(type, false);
    }
    // Positions 0, 1 and 2 stand for EPS, GIF and JPEG, so the record's items must begin in that
    // order. Starting at 3 sends a title that is not among the items to the table search by title.
    size_t k = 3;
    for (size_t i = 0; i < record.items.size(); ++i)
        if (record.items[i].title == record.selectedTitle) {
            k = i;
            break;
        }
    bool show = false;
    if (ext.empty())
        return true;
    if (k == 0)
        show = ext == ".eps";
    else if (k == 1)
        show = ext == ".gif";
    else if (k == 2)
        show = ext == ".jpeg" || ext == ".jpg";
    else
        for (const TableType& t : kImageTypesSupported)
            if (Text(t.title) == record.selectedTitle) {
                show = ext == t.extension;
                break;
            }
    // A second chance for an extension given as text. The file's extension still has its dot here,
    // so the text matches only when it has one too: ".abc" matches "abc" in no case.
    if (!show && !record.extensionText.empty())
        show = SameCaseless(unistring::FromUTF8(ext), record.extensionText);
    return !show;
}

bool ImportAudioVideoFileFilterProc(const fs::path& file)
{
    const std::string ext = Lower(file.extension().string());
    if (file.empty() || ext.empty() || !gPicImportUD)
        return true;
    // Position 0 shows movies and sounds, 1 movies, 2 sounds, and later positions nothing. A title
    // that is not found stays at 0 and so shows all media, unlike the picture filter, which starts
    // at 3. With item 2 selected, "Clip.MOV" is lowered to ".mov", found to be a movie and hidden.
    size_t k = 0;
    for (size_t i = 0; i < gPicImportUD->items.size(); ++i)
        if (gPicImportUD->items[i].title == gPicImportUD->selectedTitle) {
            k = i;
            break;
        }
    const bool movie = std::find(std::begin(kMovies), std::end(kMovies), ext) != std::end(kMovies);
    const bool sound = std::find(std::begin(kSounds), std::end(kSounds), ext) != std::end(kSounds);
    const bool show = k == 0 ? movie || sound : k == 1 ? movie : k == 2 ? sound : false;
    return !show;
}

bool AllFilesFilterProc(const fs::path& file) { return file.empty(); }

Vireo::Error FLTR_AskImportPictFile(fs::path& path, bool* storeReference, bool noReferenceOption, uint32_t typeSet,
    int16_t prompt)
{
    std::vector<std::pair<unistring, std::vector<unistring>>> entries;
    for (const SetType& t : kSetTypes)
        if (typeSet & t.bit)
            entries.emplace_back(Text(t.title), PictureExtensions(t.type));
    // Neighbouring table rows with the same title, ignoring case, give one pop-up entry, which
    // carries the extensions of the first of them.
    unistring previous;
    for (const TableType& t : kImageTypesSupported) {
        const unistring title = Text(t.title);
        if (!SameCaseless(title, previous))
            entries.emplace_back(title, PictureExtensions(t.type));
        previous = title;
    }
    Vireo::FileFilterSpec filter;
    // The first pop-up entry joins the extensions of all the others, each listed once in order of
    // first appearance. For type set 37 it begins eps, epsf, gif, jpg, jpeg. It has to be built
    // before the loop below, which moves the entries' contents away.
    std::vector<unistring> all;
    for (const auto& entry : entries)
        for (const unistring& extension : entry.second)
            if (std::find(all.begin(), all.end(), extension) == all.end())
                all.push_back(extension);
    filter.AddFilter(Text(kAllTypesTitle), all);
    for (auto& entry : entries)
        filter.AddFilter(std::move(entry.first), std::move(entry.second));
    return RunInsertPanel(std::move(filter), prompt, path, storeReference, noReferenceOption);
}

Vireo::Error FLTR_AskImportPDFFile(fs::path& path, bool* storeReference, bool noReferenceOption)
{
    Vireo::FileFilterSpec filter;
    filter.AddFilter(Text(kPDFTitle), { unistring(u"pdf") });
    return RunInsertPanel(std::move(filter), kPDFPrompt, path, storeReference, noReferenceOption);
}

namespace {

// All media, movies and sounds; each goes in as its type says, never compressed.
Vireo::FileFilterSpec AudioVideoFilter()
{
    std::vector<unistring> movies = Extensions(std::begin(kMovies), std::end(kMovies));
    std::vector<unistring> sounds = Extensions(std::begin(kSounds), std::end(kSounds));
    // Copied before the separate lists are moved into the filter below.
    std::vector<unistring> both = movies;
    both.insert(both.end(), sounds.begin(), sounds.end());
    Vireo::FileFilterSpec filter;
    filter.SetDialogTitleSolvedText(Text(kAudioVideoPrompt));
    // Storage 0 leaves the reference choice to the user and compression 1 offers none.
    // ImportFileWithFilter reads these settings, while RunInsertPanel replaces them with its own.
    filter.SetStorageSetting(0);
    filter.SetCompressSetting(1);
    filter.SetDisplaySetting(1);
    // The order, all media, then movies, then sounds, is the one ImportAudioVideoFileFilterProc
    // assumes for positions 0, 1 and 2.
    filter.AddFilter(Text(2511), std::move(both));
    filter.AddFilter(Text(2513), std::move(movies));
    filter.AddFilter(Text(2512), std::move(sounds));
    return filter;
}

}

Vireo::Error FLTR_AskImportAudioVideo(fs::path& path, bool* storeReference, bool noReferenceOption)
{
    return RunInsertPanel(AudioVideoFilter(), kAudioVideoPrompt, path, storeReference, noReferenceOption);
}

Vireo::Error FLTR_AskImportFile(fs::path& path, bool* storeReference, bool noReferenceOption, bool* compress)
{
    // Every file: the pop-up has nothing to narrow.
    return RunInsertPanel(Vireo::FileFilterSpec(), kFilePrompt, path, storeReference, noReferenceOption, compress);
}

// The path serves both ways: its last component is proposed as the name, and the chosen path
// replaces it. Cancelling returns 1 before either flag is written, and a caller that needs no flag
// may pass null for it.
Vireo::Error FLTR_AskExportFile(fs::path& path, bool* openAutomatically, bool* createEmail, bool noOptions,
    int16_t prompt)
{
    CExportFileAccViewModel model;
    if (!OpenMgr::PutFileDialog(unistring::FromUTF8(path.filename().string()), prompt, kExportPanelKind, path,
            noOptions ? nullptr : &model))
        return Vireo::Error(kCancelled);
    // The choices are read into the view model class's static values, so this call must come
    // before the two copies below.
    model.ReadChoices();
    if (openAutomatically)
        *openAutomatically = CExportFileAccViewModel::s_openAutomaticallyValue;
    if (createEmail)
        *createEmail = CExportFileAccViewModel::s_createEmailValue;
    return {};
}

namespace {

Vireo::Error ImportPictOrPDF(TNDocWindow& window, bool picture, const Vireo::TNScriptStep* step)
{
    // The cursor is pushed once and popped at the single exit, so errors are carried in e; an
    // early return would leave the cursor stack unbalanced.
    PushCursor(0);
    fs::path path;
    // The step's option holds when the step names its file. When a panel runs instead, the user's
    // answer is written over it.
    bool storeReference = Has(step, kStepReferenceOnly);
    Vireo::Error e;
    if (Has(step, kStepNamesFile))
        e = StepFile(window, *step, Vireo::UniversalPath::kType_Image, path);
    else
        e = picture ? FLTR_AskImportPictFile(path, &storeReference, false, kCommandTypes, kPictPrompt)
                    : FLTR_AskImportPDFFile(path, &storeReference, false);
    const ContainerData::InsertAsType kind = picture ? ContainerData::kInsertAsPicture : ContainerData::kInsertAsPDF;
    // Layout mode drops the reference choice, since the layout object holds the picture itself.
    if (!e && window.GetUserMode() == Vireo::DataEntryView::kLayoutMode)
        e = InsertIntoLayout(window, path, kind);
    else if (!e)
        e = InsertIntoActiveField(window, path, storeReference, kind);
    PopCursor();
    return e;
}

// A file through the filter's panel, or the one the step names: stored as
// the filter and the user's choices say, compressed when chosen (a plug-in
// package always).
Vireo::Error ImportFileWithFilter(TNDocWindow& window, const Vireo::FileFilterSpec& filter,
    ContainerData::InsertAsType kind, const Vireo::TNScriptStep* step)
{
    PushCursor(0);
    // Storage 1 forces a reference. Compression 2 forces compression and 0 leaves it to the user.
    const int16_t storage = filter.GetStorageSetting(), compression = filter.GetCompressSetting();
    bool storeReference = Has(step, kStepReferenceOnly) || storage == 1;
    bool compress = compression == 2;
    FLTR_CustomSelectFileModel model(&filter);
    fs::path path;
    Vireo::Error e;
    bool askUser = !Has(step, kStepNamesFile);
    if (!askUser) {
        e = StepFile(window, *step, unistring(), path);
        // Only a plain file insert looks for a package. The path passes the same check as other
        // step paths, and that result replaces error 100.
        if (e.Code() == kFileMissing && kind == ContainerData::kInsertAsFile
            && Vireo::PluginHelper::IsTNPluginPackage(path.string())) {
            // A package is a folder, which the step's search passes over.
            e = FLTR_CheckStepPath(window, path);
        } else if (e.Code() == kFileMissing) {
            // Said at once; the user then picks the file, unless the
            // script captures its errors.
            Vireo::ScriptRuntimeBase* runtime = window.GetScriptRuntime();
            if (!runtime || !runtime->SuppressesErrorDialogs()) {
                // After the message, both the runtime's last error and e are cleared, so the
                // script goes on as if the panel had been its first source. When the script
                // captures errors this block is skipped: e stays 100, no panel opens and nothing
                // is inserted.
                TNError::HandleError(TNError(e));
                if (runtime)
                    runtime->SetLastError({});
                e = {};
                askUser = true;
            }
        } else if (!e) {
            // For a named file that exists, the kind the caller passed gives way to the one the
            // filter model derives from the path.
            kind = model.GetInsertAsType(path.string());
        }
    }
    if (askUser) {
        const unistring title = filter.GetDialogTitle_Solved();
        model.SetDialogTitle(title.empty() ? Text(kFilePrompt) : title);
        model.SetOpenActionButtonTitle(Text(kInsertButton));
        // A step starts the panel from its own option and the menu from the remembered preference,
        // so a script does not depend on what the user chose last.
        model.SetShouldInsertAsReference(step ? Has(step, kStepReferenceOnly) : ReadReferencePreference());
        if (!DisplayCustomSelectFile(model) || model.GetSelectedFiles().empty()) {
            e = Vireo::Error(kCancelled);
        } else {
            storeReference = model.GetShouldInsertAsReference();
            // With compression 0, a ticked compress box and no reference this gives true; with a
            // reference it is false even for compression 2.
            compress = !storeReference && (compression == 2 || (compression == 0 && model.GetShouldCompress()));
            path = model.GetSelectedFiles().front();
            // From the menu Insert File takes every file as a file.
            if (step || kind != ContainerData::kInsertAsFile)
                kind = model.GetInsertAsType(path.string());
            // Remembered only from the menu and only when the filter leaves storage to the user,
            // so scripts and fixed settings do not change the preference.
            if (!step && storage == 0)
                WriteReferencePreference(storeReference);
        }
    }
    if (!e) {
        std::error_code ec;
        // A symbolic link is followed to its target, so that the file itself is inserted and
        // tested for being a package. If the link cannot be resolved, ec is set and the path is
        // used as given.
        const fs::path original = fs::is_symlink(path, ec) ? fs::canonical(path, ec) : path;
        const fs::path file = ec ? path : original;
        e = InsertIntoActiveField(window, file, storeReference, kind,
            compress || Vireo::PluginHelper::IsTNPluginPackage(file.string()));
    }
    PopCursor();
    return e;
}

}

Vireo::Error FLTR_ImportPict(TNDocWindow& window, const Vireo::TNScriptStep* step)
{
    return ImportPictOrPDF(window, true, step);
}

Vireo::Error FLTR_ImportPDFIntoContainer(TNDocWindow& window, const Vireo::TNScriptStep* step)
{
    return ImportPictOrPDF(window, false, step);
}

Vireo::Error FLTR_ImportAudioVideo(TNDocWindow& window, const Vireo::TNScriptStep* step)
{
    // The movie kind is only a starting value: ImportFileWithFilter derives the kind from the
    // chosen file before loading, so a sound is not forced in as a movie.
    return ImportFileWithFilter(window, AudioVideoFilter(), ContainerData::kInsertAsMovie, step);
}

Vireo::Error FLTR_ImportFile(TNDocWindow& window, const Vireo::TNScriptStep* step)
{
    // Stays empty from the menu and for steps without a filter of their own; ImportFileWithFilter
    // then uses its default panel title.
    Vireo::FileFilterSpec filter;
    if (step && (step->optionBits & Vireo::TNScriptStep::kHasFileFilter))
        Vireo::ScriptStep::GetFileFilterSpec(*step, filter);
    return ImportFileWithFilter(window, filter, ContainerData::kInsertAsFile, step);
}

namespace {

// Judges the name alone and does not look at the disk. A trailing slash leaves an empty last
// component, so "/out/Tool.tnplugin/" is first cut to "/out/Tool.tnplugin"; case is ignored.
bool IsPackageName(fs::path path)
{
    if (path.filename().empty())
        path = path.parent_path();
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".tnplugin";
}

// A stored plug-in package is unpacked as the chosen folder; a value that
// is no archive is written as it is.
Vireo::Error ExportPackage(TNDocWindow& window, const ContainerData& data, fs::path path)
{
    if (path.filename().empty())
        path = path.parent_path();
    std::error_code ec;
    // An existing target is refused, never merged or replaced. symlink_status looks at the link
    // itself, so even a link whose target is gone counts as existing.
    if (fs::symlink_status(path, ec).type() != fs::file_type::not_found)
        return FileError(kCannotWrite, path);
    // mkdtemp replaces the six X characters in place, so temp must be a writable string;
    // afterwards it holds the real folder name.
    std::string temp = (fs::temp_directory_path(ec) / "tnexport-XXXXXX").string();
    if (!mkdtemp(temp.data()))
        return FileError(kCannotWrite, path);
    const fs::path exported = fs::path(temp) / path.filename();
    Vireo::Error e = data.Export(window, exported);
    if (!e) {
        e = Vireo::PluginHelper::ExtractXarFile(exported.string(), path.string());
        // Only this code leads to the plain copy, made under the chosen name. Any other unpacking
        // error is reported as 800 with the target path.
        if (e.Code() == Vireo::PluginHelper::kNotAnArchive) {
            fs::copy_file(exported, path, fs::copy_options::none, ec);
            e = ec ? FileError(kCannotWrite, path) : Vireo::Error();
        } else if (e) {
            e = FileError(kCannotWrite, path);
        }
    }
    // Runs after success and failure alike. Its outcome goes into ec, which is no longer read, so
    // trouble with cleaning up does not change the export's result.
    fs::remove_all(temp, ec);
    return e;
}

}

Vireo::Error FLTR_ExportFile(TNDocWindow& window, const Vireo::TNScriptStep* step)
{
    // The step's field must become active before the active object is fetched below. ContainerStep
    // leaves this move to this function for exports.
    if (Has(step, kStepTargetField))
        if (auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(window.GetScriptRuntime()))
            runtime->DoGoToField(window);
    ActiveObject* active = BRWS_GetActive(window);
    if (!active || !active->GetField())
        return Vireo::Error(kNoField);
    PushCursor(0);
    // Typed text counts as the field's contents.
    active->SaveField();
    Vireo::DBData value = active->GetData();
    const bool container = active->GetFieldDefinition().dataType == Vireo::DBDataType::kContainer;
    ContainerData data(value, nullptr);
    fs::path path = window.GetFileUser().GetFile().GetPath().parent_path();
    const unistring untitled = XGetResString(129, 108) + unistring(u".");
    // Only the proposed name is built here. Text contents, or a field that is no container, get
    // the untitled name with "txt"; embedded files keep their stored name, or the untitled name if
    // they have none; references use the last component of their display path.
    if (!container || data.GetKind() == ContainerData::kKind_Text) {
        path /= (untitled + unistring(u"txt")).ToUTF8();
    } else if (data.GetKind() == ContainerData::kKind_Embedded) {
        std::string stored = value.GetBinary().GetFileName().GetFileName();
        // A stored plug-in package is offered as the package it holds.
        if (IsPackageName(fs::path(stored).replace_extension()) && fs::path(stored).extension() == ".xar")
            stored = fs::path(stored).replace_extension().string();
        path /= stored.empty() ? untitled.ToUTF8() : stored;
    } else if (data.GetKind() == ContainerData::kKind_Reference) {
        path /= fs::path(data.GetDisplayFilePath(window.GetFileUser().GetFile().GetPath().string()).GetPath()).filename();
    }
    bool openAutomatically = Has(step, kStepOpenFile), createEmail = Has(step, kStepMailFile);
    Vireo::Error e;
    if (Has(step, kStepNamesFile)) {
        // A file the step names is made where it says: the first plain or
        // file path of its list (as its options write it).
        const unistring text = step->GetTextData(kStepFileSetting);
        // The whole text serves as the path when no entry of the list qualifies. The file need not
        // exist, so the list is read directly and not through StepFile.
        path = fs::path(text.ToUTF8());
        for (const Vireo::UniversalPath& listed : Vireo::TextToUniversalPathList(text))
            if (listed.GetPrefix().empty() || Vireo::IsPrefixOfKind(listed.GetPrefix(), Vireo::UniversalPath::kType_File)) {
                path = listed.GetPath();
                break;
            }
        if (path.is_relative())
            path = window.GetFileUser().GetFile().GetPath().parent_path() / path;
        e = FLTR_CheckStepPath(window, path);
    } else {
        // Saved first because the panel overwrites path. If "note.txt" is proposed and the folder
        // /out is chosen, the next panel starts from /out/note.txt. The loop ends on an error,
        // including cancel, or on a path that is no folder.
        const fs::path proposed = path.filename();
        e = FLTR_AskExportFile(path, &openAutomatically, &createEmail, false, kExportPrompt);
        // A folder chosen in the panel is where the file goes: its name is asked again there.
        std::error_code ec;
        while (!e && fs::is_directory(path, ec)) {
            path /= proposed;
            e = FLTR_AskExportFile(path, &openAutomatically, &createEmail, false, kExportPrompt);
        }
    }
    if (!e) {
        // The destination's name decides on unpacking, not the stored contents, so renaming a
        // package in the panel to another extension exports it as an ordinary file.
        if (container && IsPackageName(path))
            e = ExportPackage(window, data, path);
        else if (container)
            e = data.Export(window, path);
        else if (int16_t(active->GetFieldDefinition().dataType) > int16_t(Vireo::DBDataType::kTimestamp))
            e = Vireo::Error(kNotText);
        else
            e = ContainerData::ExportText(path, value.GetAsText());
        // Opening and mailing follow only a successful write. Opening needs a confirmation as
        // well; mailing does not, and both can happen for one export.
        if (!e && openAutomatically && ContainerData::ConfirmOpen(path.string()))
            XURLRunOpener(path.string());
        if (!e && createEmail)
            XURLRunMailer(path.string());
    }
    PopCursor();
    return e;
}

// Reports success at once for a value that is no reference or whose file is found. Otherwise the
// user may pick a replacement, which goes in through the normal import and so lands in the active
// field, or on the layout in layout mode.
Vireo::Error FLTR_TryReloadFileRefObject(TNDocWindow& window, Vireo::DBData& value)
{
    ContainerData data(value, nullptr);
    if (data.GetKind() != ContainerData::kKind_Reference)
        return {};
    Vireo::UniversalPath found;
    Vireo::Error e = data.GetAbsolutePath(window.GetFileUser().GetFile().GetPath().string(), found,
        ContainerData::kTestIfFileExists);
    if (!e)
        return {};
    // Code 20405 is turned into 100 first, so scripts and callers see the ordinary missing-file
    // error.
    if (e.Code() == kReferenceGone)
        e = Vireo::Error(kFileMissing);
    const Vireo::ScriptRuntimeBase* runtime = window.GetScriptRuntime();
    // A script that captures errors gets the code and no panel. For the rest, pictures and files
    // open their import panel, and other content types just return the error.
    if (runtime && runtime->SuppressesErrorDialogs())
        return e;
    if (data.GetType() == ContainerData::kContent_Picture)
        return FLTR_ImportPict(window);
    if (data.GetType() == ContainerData::kContent_File)
        return FLTR_ImportFile(window);
    return e;
}

bool Allow_Insert_Image(const TNDocWindow* window)
{
    // The cast is there because BRWS_GetActive takes a non-const window. A null window counts as
    // having nothing active.
    const ActiveObject* active = window ? BRWS_GetActive(const_cast<TNDocWindow&>(*window)) : nullptr;
    return active
        && (active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveContainer
            || active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveWebContainer)
        && !active->HasFlag(Vireo::ActiveObjectBase::kFlagNoModify);
}

void BRWS_DoFieldImportExport(TNDocWindow& window, unsigned int command)
{
    // Starts as cancelled, so a command refused below, or one the switch does not know, is
    // reported as a cancel.
    Vireo::Error e(kCancelled);
    ActiveObject* active = BRWS_GetActive(window);
    // Layout mode takes pictures and PDFs onto the layout, no field contents.
    const bool layout = window.GetUserMode() == Vireo::DataEntryView::kLayoutMode;
    // The condition depends on the mode: in layout mode anything but the picture and PDF commands
    // is refused, while elsewhere an active object is required.
    if (layout ? command != cmd::kInsertPicture && command != cmd::kInsertPDF : !active) {
        TNError::HandleError(TNError(e));
        return;
    }
    switch (command) {
    case cmd::kInsertFile:
        e = FLTR_ImportFile(window);
        break;
    case cmd::kExportFieldContents:
        e = FLTR_ExportFile(window);
        break;
    case cmd::kInsertPicture:
        e = FLTR_ImportPict(window);
        break;
    case cmd::kInsertAudioOrVideo:
        e = FLTR_ImportAudioVideo(window);
        break;
    case cmd::kInsertPDF:
        e = FLTR_ImportPDFIntoContainer(window);
        break;
    default:
        break;
    }
    TNError::HandleError(TNError(e));
}

namespace {

// A step acts on the field it names, or the active one, when the command
// could run from the menu; 3 otherwise.
Vireo::Error ContainerStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step, unsigned int command)
{
    auto* window = dynamic_cast<TNDocWindow*>(runtime.GetWindow(true));
    if (!window)
        return Vireo::Error(kNotAvailable);
    // Export is left out because FLTR_ExportFile moves to the field itself, and only if the step
    // names one.
    if (command != cmd::kExportFieldContents)
        if (Vireo::Error e = runtime.DoGoToField(*window))
            return e;
    // Fetched after the move, since going to the step's field can change which object is active.
    const ActiveObject* active = BRWS_GetActive(*window);
    const bool interactive = active && active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveWebContainer;
    if ((command == cmd::kInsertPicture || command == cmd::kInsertFile) && !Allow_Insert_Image(window))
        return Vireo::Error(kNotAvailable);
    // Audio, video and PDF need the active object to be a web container. An ordinary active
    // container passes the test above for pictures and files but is answered with 3 here.
    if ((command == cmd::kInsertAudioOrVideo || command == cmd::kInsertPDF)
        && !(interactive && Allow_Insert_Image(window)))
        return Vireo::Error(kNotAvailable);
    switch (command) {
    case cmd::kInsertFile:
        return FLTR_ImportFile(*window, &step);
    case cmd::kExportFieldContents:
        return FLTR_ExportFile(*window, &step);
    case cmd::kInsertPicture:
        return FLTR_ImportPict(*window, &step);
    case cmd::kInsertAudioOrVideo:
        return FLTR_ImportAudioVideo(*window, &step);
    // PDF shares the default branch, so a further command needs a case of its own or it would run
    // as a PDF insert.
    default:
        return FLTR_ImportPDFIntoContainer(*window, &step);
    }
}

}

void FLTR_InstallSteps()
{
    // Ties each step number to a menu command; ContainerStep then makes the checks they share. The
    // lambdas capture nothing and receive the runtime and step on each call.
    DSScriptRuntimeBase::SetStepHandler(kInsertPictureStep,
        [](DSScriptRuntimeBase& r, const Vireo::TNScriptStep& s) { return ContainerStep(r, s, cmd::kInsertPicture); });
    DSScriptRuntimeBase::SetStepHandler(kInsertFileStep,
        [](DSScriptRuntimeBase& r, const Vireo::TNScriptStep& s) { return ContainerStep(r, s, cmd::kInsertFile); });
    DSScriptRuntimeBase::SetStepHandler(kExportContentsStep, [](DSScriptRuntimeBase& r, const Vireo::TNScriptStep& s) {
        return ContainerStep(r, s, cmd::kExportFieldContents);
    });
    DSScriptRuntimeBase::SetStepHandler(kInsertPDFStep,
        [](DSScriptRuntimeBase& r, const Vireo::TNScriptStep& s) { return ContainerStep(r, s, cmd::kInsertPDF); });
    DSScriptRuntimeBase::SetStepHandler(kInsertAudioVideoStep,
        [](DSScriptRuntimeBase& r, const Vireo::TNScriptStep& s) {
            return ContainerStep(r, s, cmd::kInsertAudioOrVideo);
        });
    // The file a step's options name, chosen without the reference choice.
    SCRIPTS_SetFileQuestion(kInsertPictureStep, [](std::filesystem::path& path, bool*) {
        // The reference answer is discarded: when the step runs, the choice is read from its own
        // option bits.
        bool reference = false;
        return FLTR_AskImportPictFile(path, &reference, true, kScriptPictureTypes, kScriptPicturePrompt);
    });
    // The one question that hands the compression choice on, in and out; the others ignore that
    // parameter.
    SCRIPTS_SetFileQuestion(kInsertFileStep, [](std::filesystem::path& path, bool* compress) {
        bool reference = false;
        return FLTR_AskImportFile(path, &reference, true, compress);
    });
    SCRIPTS_SetFileQuestion(kExportContentsStep, [](std::filesystem::path& path, bool*) {
        // No option model is shown and both flags are null, because opening and mailing are read
        // from the step's option bits when it runs.
        return FLTR_AskExportFile(path, nullptr, nullptr, true, kScriptExportPrompt);
    });
    SCRIPTS_SetFileQuestion(kInsertPDFStep, [](std::filesystem::path& path, bool*) {
        bool reference = false;
        return FLTR_AskImportPDFFile(path, &reference, true);
    });
    SCRIPTS_SetFileQuestion(kInsertAudioVideoStep, [](std::filesystem::path& path, bool*) {
        bool reference = false;
        return FLTR_AskImportAudioVideo(path, &reference, true);
    });
}

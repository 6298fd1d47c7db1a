/*
 * Tells the services feature which data types the front document can give and take, by appending
 * type names to the caller's vector, and forwards help requests to the application object. Both
 * queries find the front window and its active object, then pass four-character codes to
 * AddTypeCodeToArray. Giving follows the Copy command's state; accepting follows the window's mode
 * and the active object's kind.
 */
#include "app/AppServicesMenu.h"

#include "app/AppUpdateCommand.h"
#include "app/CTNNovaApp.h"

#include "Trellis/ActiveObjectBase.h"
#include "Trellis/TNWindowModel.h"
#include "Plinth/CommandIds.h"

#include <map>

namespace {

const Vireo::QuadChar kTypeText('T', 'E', 'X', 'T');
const Vireo::QuadChar kTypeTIFF('T', 'I', 'F', 'F');
const Vireo::QuadChar kTypePDF('P', 'D', 'F', ' ');
const Vireo::QuadChar kTypeEPS('E', 'P', 'S', 'F');

const std::map<Vireo::QuadChar, std::string>& PasteboardNames()
{
    static const std::map<Vireo::QuadChar, std::string> names {
        { kTypeText, "NSStringPboardType" },
        { kTypeTIFF, "NSTIFFPboardType" },
        { kTypePDF, "NSPDFPboardType" },
        { kTypeEPS, "NSPostScriptPboardType" },
    };
    return names;
}

// Sets window even when it returns null, so callers can tell no window from a window with nothing
// active.
const Vireo::ActiveObjectBase* FrontActiveObject(Vireo::TNWindowModel*& window)
{
    window = CTNNovaApp::TopDocumentWindow(false, true);
    return window ? window->GetDataEntryModel().GetActiveObject() : nullptr;
}

} // namespace

void AddTypeCodeToArray(Vireo::QuadChar code, std::vector<std::string>* array)
{
    // A null vector or zero code adds nothing. Codes already in the vector are not looked for, so
    // repeated calls append duplicates.
    if (!array || code.Value() == 0)
        return;
    auto it = PasteboardNames().find(code);
    if (it != PasteboardNames().end()) {
        array->push_back(it->second);
        return;
    }
    // A code without a pasteboard name goes out as its own four characters: G, I, F, f becomes
    // "GIFf".
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += char(code.At(i));
    array->push_back(text);
}

void SCRAP_GetAvailableAppServiceDataTypes_Wrapper(std::vector<std::string>* array)
{
    Vireo::TNWindowModel* window = nullptr;
    const Vireo::ActiveObjectBase* active = FrontActiveObject(window);
    if (!window || !AppCommandEnabled(nullptr, cmd::kCopy, Scripted::No))
        return;
    // Copy can be enabled with nothing active, where it takes the record; text is offered only
    // from an active object.
    if (active && active->HasActiveText())
        AddTypeCodeToArray(kTypeText, array);
}

void SCRAP_GetAcceptableAppServiceDataTypes_Wrapper(std::vector<std::string>* array)
{
    Vireo::TNWindowModel* window = nullptr;
    const Vireo::ActiveObjectBase* active = FrontActiveObject(window);
    // Service data goes in as a paste into what is being edited, which
    // only browse and find mode allow; the clipboard may still be empty.
    if (!window || !active
        || (window->GetUserMode() != Vireo::DataEntryView::kBrowseMode
            && window->GetUserMode() != Vireo::DataEntryView::kFindMode))
        return;
    if (active->HasActiveText()) {
        AddTypeCodeToArray(kTypeText, array);
        return;
    }
    if (active->GetActiveKind() != Vireo::ActiveObjectBase::kActiveContainer
        && active->GetActiveKind() != Vireo::ActiveObjectBase::kActiveWebContainer)
        return;
    const Vireo::QuadChar containerTypes[] = { kTypePDF, { 's', 'n', 'd', ' ' }, { 'T', 'N', 'P', '5' },
        { 'F', 'T', 'R', '5' }, kTypeEPS, { 'G', 'I', 'F', 'f' }, { 'J', 'P', 'E', 'G' }, { 'M', 'E', 'T', 'A' },
        { 'D', 'I', 'B', ' ' }, kTypeTIFF, { 'W', 'A', 'V', 'E' }, { 'E', 'M', 'B', 'O' } };
    for (Vireo::QuadChar code : containerTypes)
        AddTypeCodeToArray(code, array);
}

void TNHelpCocoa_ShowHelpFor(const Vireo::unistring* contextText)
{
    // A null context becomes an empty string.
    if (gCMacApp)
        gCMacApp->ShowHelpFor(contextText ? *contextText : Vireo::unistring());
}

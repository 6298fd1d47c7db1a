/*
 * Answers Apple event queries about one script of a file and runs it on request. The object holds
 * just the script's key and looks up name, visibility and access level at each query, so nothing
 * is cached here that could go stale. Execution needs a window and the script runtime, then passes
 * the privilege check before the runtime is called.
 */
#include "OSLDBScript.h"

#include "Carbon/AEObjects.h"
#include "Stratum/DBPrivileges.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "framework/ShellGlobals.h"
#include "dialogs/TNError.h"
#include "AEThrow.h"

namespace {

constexpr DescType kName = FourCharCode("pnam");
constexpr DescType kVisible = FourCharCode("pvis");
constexpr DescType kAccess = FourCharCode("pACS");
constexpr DescType kProtection = FourCharCode("ppro");
constexpr int32_t kFullAccess = 3;

// Null when the file user is not a TNFileUser; such a file has no script catalog, and callers must
// test for that.
const Vireo::TNScriptCatalog* Scripts(Vireo::DBFileUser& file)
{
    auto* solution = dynamic_cast<Vireo::TNFileUser*>(&file);
    return solution ? &solution->GetScriptCatalog() : nullptr;
}

}

OSLDBScript::OSLDBScript(const Vireo::DBFileUser& file, uint32_t script, OSLModelObject* superModel)
    : OSLDBObject(file, superModel, FourCharCode("cSCP"))
    , mScript(script)
{
}

OSLDBScript::~OSLDBScript() = default;

void OSLDBScript::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    const Vireo::TNScriptCatalog* scripts = Scripts(GetFile());
    switch (property) {
    case formUniqueID: {
        // A double holds any 32-bit key exactly.
        const double id = mScript;
        ThrowIfOSErr(AECreateDesc(typeIEEE64BitFloatingPoint, &id, sizeof id, &result));
        return;
    }
    case kName: {
        // A file without a catalog and a key without a script end in the same errAENoSuchObject.
        auto script = scripts ? scripts->GetScript(mScript) : nullptr;
        if (!script)
            ThrowOSErr(errAENoSuchObject);
        const std::u16string name = script->GetName().str();
        ThrowIfOSErr(AECreateDesc(typeUnicodeText, name.data(), name.size() * 2, &result));
        return;
    }
    case kVisible: {
        // Without a catalog the script counts as not visible instead of raising an error.
        const uint8_t visible = scripts && !scripts->IsScriptHidden(mScript);
        ThrowIfOSErr(AECreateDesc(typeBoolean, &visible, 1, &result));
        return;
    }
    case kAccess:
    case kProtection: {
        // The level the account's privilege set gives the script.
        int32_t level = kFullAccess;
        // Global access keeps the full level of 3 and skips reading the privilege set.
        if (!GetFile().HasGlobalAccess()) {
            Vireo::DBCatalog sets(GetFile().GetFile(), Vireo::DBCatalogKeys::kPrivileges);
            level = Vireo::TNScriptCatalog::GetPrivileges(Vireo::DBPrivileges(sets, GetFile().GetPrivilegesKey()), mScript);
        }
        ThrowIfOSErr(AECreateDesc(typeSInt32, &level, sizeof level, &result));
        return;
    }
    default:
        OSLDBObject::GetAEProperty(property, requestedType, result);
    }
}

bool OSLDBScript::AEPropertyExists(DescType property) const
{
    // Keep this list in step with the cases of GetAEProperty.
    return property == formUniqueID || property == kName || property == kVisible || property == kAccess
        || property == kProtection || OSLDBObject::AEPropertyExists(property);
}

void OSLDBScript::ExecuteScript()
{
    auto* solution = dynamic_cast<Vireo::TNFileUser*>(&GetFile());
    Vireo::TNWindowModel* window = solution ? solution->GetDefaultWindow() : nullptr;
    if (!window || !gpScriptRuntime)
        ThrowOSErr(errAEEventNotHandled);
    // The user has already been told by now, so the event ends without a second error.
    if (RefuseScriptsByEvent(GetFile()))
        return;
    const bool queue = !gpScriptRuntime->IsScriptPaused();
    const Vireo::Error e = gpScriptRuntime->CallScript(window, mScript, Vireo::unistring(), 0, queue, nullptr,
        nullptr, false);
    if (e)
        throw TNError(e);
}

bool OSLDBScript::RefuseScriptsByEvent(const Vireo::DBFileUser& file)
{
    constexpr int32_t kNoScriptsByEvent = 6;
    const Vireo::DBPrivilegeExtensions extension(file.GetFile(), kNoScriptsByEvent);
    if (!extension.IsPrivilegeSetInList(file.GetPrivilegesKey()))
        return false;
    // The error is handled here and not thrown; the caller learns of the refusal from the return
    // value alone and must stop.
    TNError::HandleError(TNError(9));
    return true;
}

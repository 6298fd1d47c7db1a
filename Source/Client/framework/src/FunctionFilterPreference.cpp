/*
 * Keeps a 0 or 1 preference in the registry under one key that may sit in either of two sections.
 * Reading tries kScriptingWorkspaceSection first and falls back to kScriptWorkspaceSection.
 * Writing stores in the fallback section and deletes the key from the other.
 */
#include "framework/FunctionFilterPreference.h"

#include "framework/XApp.h"
#include "framework/XRegistry.h"

using Vireo::unistring;

const unistring kScriptingWorkspaceSection = u"ScriptingWorkspace";
const unistring kScriptWorkspaceSection = u"ScriptWorkspace";
const unistring kCalcDialogFunctionsFilter = u"kCalcDialogFunctionsFilter";

namespace {

// Without the application's registry (tools, tests) one of this process
// reads and writes the same preference domain.
template <typename Fn> auto WithRegistry(Fn&& fn)
{
    if (XRegistry* registry = XGetAppRegistry())
        return fn(*registry);
    XRegistry local;
    return fn(local);
}

}

int FunctionFilterPreference::Read()
{
    return WithRegistry([](XRegistry& registry) {
        int32_t value = 0;
        // The result of the read, not the value, decides whether the fallback section is tried.
        if (!registry.Read(kScriptingWorkspaceSection, kCalcDialogFunctionsFilter, value, 0))
            registry.Read(kScriptWorkspaceSection, kCalcDialogFunctionsFilter, value, 0);
        return value != 0 ? 1 : 0;
    });
}

void FunctionFilterPreference::Write(int value)
{
    WithRegistry([value](XRegistry& registry) {
        registry.Write(kScriptWorkspaceSection, kCalcDialogFunctionsFilter, int32_t(value != 0 ? 1 : 0));
        // Read looks in this section first, so a value left here would hide the one just written.
        registry.DeleteKey(kScriptingWorkspaceSection + u"\\" + kCalcDialogFunctionsFilter);
    });
}

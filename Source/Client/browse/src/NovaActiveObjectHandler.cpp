/*
 * Runs what a pressed button or group asks for through the file's script runtime: its own step if
 * it has one, otherwise the script it names, found in the file's catalog.
 */
#include "browse/NovaActiveObjectHandler.h"

#include "docwindow/TNDocWindow.h"
#include "framework/XSound.h"

#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"

void NovaActiveObjectHandler::DoButtonPress(const Vireo::LayoutObject& object)
{
    // A button's own step goes before any script it names.
    if (object.HasButtonStep()) {
        // Without a runtime the step is dropped, and the named script is still not tried.
        if (Vireo::ScriptRuntimeBase* runtime = m_window.GetFileUser().GetScriptRuntime())
            runtime->CallStep(&m_window, *object.GetButtonStep());
        return;
    }
    Vireo::unistring name, parameter;
    if (const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(&object)) {
        name = button->GetScriptName();
        parameter = button->GetScriptParameter();
    } else if (const auto* group = dynamic_cast<const Vireo::GroupLayoutObject*>(&object)) {
        // A group gives no parameter, so its script gets an empty one.
        name = group->GetScriptName();
    }
    if (name.empty())
        return;
    Vireo::TNFileUser& file = m_window.GetFileUser();
    Vireo::RefCountedObjPtr<Vireo::TNScript> script = file.GetScriptCatalog().FindScriptByName(name);
    Vireo::ScriptRuntimeBase* runtime = file.GetScriptRuntime();
    // A name with no script in the catalog does nothing.
    if (!script || !runtime)
        return;
    runtime->CallScript(&m_window, script->GetKey(), parameter, 0, false, nullptr, nullptr, false);
}

void NovaActiveObjectHandler::SystemBeep() { XSound::SysBeep(1); }

#include "browse/NovaActiveObjectHandler.h"

#include "docwindow/TNDocWindow.h"
#include "framework/XSound.h"

#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"

void NovaActiveObjectHandler::DoButtonPress(const Vireo::LayoutObject& object)
{
    const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(&object);
    if (!button || button->GetScriptName().empty())
        return;
    Vireo::TNFileUser& file = m_window.GetFileUser();
    Vireo::RefCountedObjPtr<Vireo::TNScript> script = file.GetScriptCatalog().FindScriptByName(button->GetScriptName());
    Vireo::ScriptRuntimeBase* runtime = file.GetScriptRuntime();
    if (!script || !runtime)
        return;
    runtime->CallScript(&m_window, script->GetKey(), button->GetScriptParameter(), 0, false, nullptr, nullptr, false);
}

void NovaActiveObjectHandler::SystemBeep() { XSound::SysBeep(1); }

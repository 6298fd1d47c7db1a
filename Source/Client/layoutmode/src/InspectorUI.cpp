/*
 * Creates the shared inspector on first use, as an InspectorWindowUI, and never destroys it.
 */
#include "layoutmode/InspectorUI.h"

#include "layoutmode/InspectorWindowUI.h"

InspectorUI& InspectorUI::GetInstance()
{
    static InspectorUI* instance = Create().release();
    return *instance;
}

std::unique_ptr<InspectorUI> InspectorUI::Create() { return std::make_unique<InspectorWindowUI>(); }

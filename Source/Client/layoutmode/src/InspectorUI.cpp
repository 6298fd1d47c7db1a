#include "layoutmode/InspectorUI.h"

InspectorUI& InspectorUI::GetInstance()
{
    static InspectorUI* instance = Create().release();
    return *instance;
}

std::unique_ptr<InspectorUI> InspectorUI::Create()
{
    return std::unique_ptr<InspectorUI>(new InspectorUI());
}

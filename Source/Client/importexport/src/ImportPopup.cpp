#include "importexport/ImportPopup.h"

#include "framework/XMenu.h"

XMenu* gStrucPopUp = nullptr;
XMenu* gStrucPopUpImport = nullptr;
XMenu* gStrucPopUpImportScript = nullptr;

namespace {

void Build(XMenu*& global, short id)
{
    if (global)
        return;
    global = XMenu::Create(id);
    if (global)
        global->OnMenuAdded();
}

void Destroy(XMenu*& global)
{
    if (!global)
        return;
    global->OnMenuRemoved();
    global->Destroy();
    global = nullptr;
}

}

void BuildImportPopup()
{
    Build(gStrucPopUp, 34);
    Build(gStrucPopUpImport, 150);
    Build(gStrucPopUpImportScript, 158);
}

void DestroyImportPopup()
{
    Destroy(gStrucPopUp);
    Destroy(gStrucPopUpImport);
    Destroy(gStrucPopUpImportScript);
}

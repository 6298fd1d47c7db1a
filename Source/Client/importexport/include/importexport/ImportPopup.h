#pragma once

class XMenu;

// The file-type pop-up menus of the open panels, made once: the plain open
// panel's (34), the import panel's (150) and the import script step's (158).
// Each item's tag is its extension id (an entry of string list 330, from 1).
extern XMenu* gStrucPopUp;
extern XMenu* gStrucPopUpImport;
extern XMenu* gStrucPopUpImportScript;

void BuildImportPopup();
void DestroyImportPopup();

#pragma once

class TNDocWindow;

// Cut, Copy and Paste of a document window: on the object being edited,
// else Copy takes the current record (browse, find) or the page (preview).
// Cut and Copy empty the clipboard first, so it stays empty when there is
// nothing to cut or copy.
namespace SCRAP {

void DoCut(TNDocWindow& window);
// copyAll: the whole found set, as the record copy understands it.
void DoCopy(TNDocWindow& window, bool copyAll);
// plainText: no styles, as also in a find request.
void DoPaste(TNDocWindow& window, bool plainText);

}

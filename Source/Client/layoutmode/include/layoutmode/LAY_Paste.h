#pragma once

#include "layoutmode/LMU_Command.h"

#include <cstdint>

class TNDocWindow;

// Pasting layout objects (as layout XML) and plain text from the clipboard
// in layout mode. Each deselects first and places what it adds inside the
// layout; what does not fit is removed again.

// Layout objects as layout XML on the clipboard.
constexpr uint32_t kScrapTypeLayoutXML = 0x584D4C32; // 'XML2'

// The clipboard holds layout objects or text that layout mode takes.
bool LAY_CanPaste();
// The objects land by the cascading paste offset and become the selection;
// false when none was added.
bool LAY_PasteObjects(TNDocWindow& window);
// Text becomes a text object as large as its text, centred on the last
// mouse-down point; false when none was made.
bool LAY_PasteText(TNDocWindow& window);

// Paste in layout mode as one undo step: objects when the clipboard has
// them, else text.
class LMU_DropItemsCommand : public LMU_Command {
public:
    explicit LMU_DropItemsCommand(TNDocWindow& window);
    static Vireo::Error DropItems(TNDocWindow& window);

protected:
    Vireo::Error ExecuteCommand() override;
};

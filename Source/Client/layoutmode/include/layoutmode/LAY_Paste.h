#pragma once

#include "layoutmode/LMU_Command.h"

#include "Plinth/CoordGeometry.h"
#include "Plinth/Error.h"

#include <cstdint>

class TNDocWindow;
namespace Vireo {
class DBBinaryData;
}

// Pasting layout objects (as layout XML) and plain text from the clipboard
// in layout mode. Each deselects first and places what it adds inside the
// layout; what does not fit is removed again.

// Layout objects as layout XML on the clipboard.
constexpr uint32_t kScrapTypeLayoutXML = 0x584D4C32; // 'XML2'

// Pictures on the clipboard, by their four-character types.
constexpr uint32_t kScrapTypePNG = 0x504E4766;  // 'PNGf'
constexpr uint32_t kScrapTypeJPEG = 0x4A504547; // 'JPEG'

// The clipboard holds layout objects, a picture or text that layout mode takes.
bool LAY_CanPaste();
// The objects land by the cascading paste offset and become the selection;
// false when none was added.
bool LAY_PasteObjects(TNDocWindow& window);
// Text becomes a text object as large as its text, centred on the last
// mouse-down point; false when none was made.
bool LAY_PasteText(TNDocWindow& window);

// The picture's size in points: its pixels at its resolution (72 dpi when
// it tells none); 734 when it has no size.
Vireo::Error GetPictBounds(const Vireo::DBBinaryData& picture, Vireo::CoordRect& rect);
// The picture becomes a graphic object of its size holding its data,
// centred on the last mouse-down point and selected; 1 when it does not
// fit, 734 when it has no size.
Vireo::Error LAY_PastePict(TNDocWindow& window, const Vireo::DBBinaryData& picture);

// Paste in layout mode as one undo step: objects when the clipboard has
// them, else a picture, else text.
class LMU_DropItemsCommand : public LMU_Command {
public:
    explicit LMU_DropItemsCommand(TNDocWindow& window);
    static Vireo::Error DropItems(TNDocWindow& window);

protected:
    Vireo::Error ExecuteCommand() override;
};

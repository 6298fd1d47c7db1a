#pragma once

#include "layoutmode/LMU_Command.h"

#include "Plinth/CoordGeometry.h"
#include "Plinth/Error.h"

#include <cstdint>
#include <string>

class TNDocWindow;
class XInternalDragReference;
namespace Vireo {
class DBBinaryData;
class TextLayoutObject;
}

// Pasting layout objects (as layout XML), pictures and plain text from the
// clipboard, or from an item of a drag dropped on the layout, in layout
// mode. Each deselects first and places what it adds inside the layout;
// what does not fit is removed again. Data of a type larger than
// kMaxPastedBytes, or that does not read, adds nothing.

// Layout objects as layout XML on the clipboard.
constexpr uint32_t kScrapTypeLayoutXML = 0x584D4C32; // 'XML2'

// Marks a drag item that carries layout objects.
constexpr uint32_t kScrapTypeLayoutDrag = 0x584D4C44; // 'XMLD'

// Pictures on the clipboard, by their four-character types.
constexpr uint32_t kScrapTypePNG = 0x504E4766;  // 'PNGf'
constexpr uint32_t kScrapTypeJPEG = 0x4A504547; // 'JPEG'
// A file of this machine named by its URL, as the desktop's drops give it.
constexpr uint32_t kScrapTypeFileURL = 0x6675726C; // 'furl'

constexpr int64_t kMaxPastedBytes = 64 << 20;

// The clipboard (or the drag's item) holds layout objects, a picture or
// text that layout mode takes.
bool LAY_CanPaste(XInternalDragReference* drag = nullptr, unsigned long item = 1);
// The objects land by the cascading paste offset, or dropped with their
// top-left at the drop point, and become the selection; false when none
// was added.
bool LAY_PasteObjects(TNDocWindow& window, XInternalDragReference* drag = nullptr, unsigned long item = 1);
// Text becomes a text object as large as its text, centred on the last
// mouse-down point, or dropped from the drop point; false when none was
// made.
bool LAY_PasteText(TNDocWindow& window, XInternalDragReference* drag = nullptr, unsigned long item = 1);

// The width a label needs: its text's width plus 5, rounded up; false
// for an empty text. Labels of a layout-object drag take it when dropped.
bool CalculateTextLabelWidth(TNDocWindow& window, Vireo::TextLayoutObject& text, double& width);

// The picture's size in points: its pixels at its resolution (72 dpi when
// it tells none); 734 when it has no size.
Vireo::Error GetPictBounds(const Vireo::DBBinaryData& picture, Vireo::CoordRect& rect);
// A picture file: read only when path names an existing regular file of
// 1 byte to kMaxPastedBytes, decoded by the picture readers and measured;
// 734 otherwise.
Vireo::Error LAY_ReadPictureFile(const std::string& path, Vireo::DBBinaryData& picture, Vireo::CoordRect& bounds);
// The picture becomes a graphic object of its size holding its data,
// centred on the last mouse-down point, or with its top-left at the drop
// point, and selected; 1 when it does not fit, 734 when it has no size.
Vireo::Error LAY_PastePict(TNDocWindow& window, const Vireo::DBBinaryData& picture,
    XInternalDragReference* drag = nullptr, unsigned long item = 1);

// Paste, or a drop on the layout, as one undo step: objects when there
// are any, else a picture (of the drag's file too), else text. A drag of the window's own selection
// dropped on its layout duplicates the selection at the drop point.
class LMU_DropItemsCommand : public LMU_Command {
public:
    LMU_DropItemsCommand(TNDocWindow& window, XInternalDragReference* drag, unsigned long item,
        Vireo::UndoOperations operation = Vireo::kUndoInsert);
    // The undo step is named by operation: Insert for layout objects whose
    // size the drag describes, Drop for anything else.
    static Vireo::Error DropItems(TNDocWindow& window, XInternalDragReference* drag = nullptr, unsigned long item = 1,
        Vireo::UndoOperations operation = Vireo::kUndoInsert);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    XInternalDragReference* m_drag;
    unsigned long m_item;
};

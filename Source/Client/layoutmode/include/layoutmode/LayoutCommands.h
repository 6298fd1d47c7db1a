#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/Error.h"
#include "Trellis/LayoutObject.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class SelectionViewManager;
class TNDocWindow;
namespace Vireo {
class DBBinaryData;
class LayoutObjectStore;
class unistring;
}

// The object-level edit commands of layout mode: each runs inside the
// undoable command that calls it.
class LayoutCommands {
public:
    // Runs one of the commands below; other ids do nothing.
    static void Handle(TNDocWindow& window, unsigned int id);
    // Duplicate, clear and select all: whether they can run now.
    static bool IsEditCommandEnabled(TNDocWindow& window, unsigned int id);
    // Group, lock, rotate, the four reorders, align, distribute and resize
    // to a common size.
    static bool IsArrangeCommand(unsigned int id);
    static bool IsArrangeEnabled(TNDocWindow& window, unsigned int id);

    // Copies the selected objects, with everything inside them, by offset
    // or, without one, by the cascading offset; the copies become the
    // selection. False when nothing was copied.
    static bool DuplicateSelection(TNDocWindow& window, const Vireo::CoordPoint* offset);
    // Puts the selected objects, with everything inside them and the
    // popovers of their popover buttons, on the clipboard as layout XML
    // (nothing else stays there); a cut's objects paste back where they
    // were, a copy's beside them. False when nothing was selected.
    static bool CopySelection(TNDocWindow& window, bool cut = false);
    // Removes the selected objects that are not locked; with confirm a
    // tab or slide control whose panels hold objects is asked about first.
    // False when nothing was removed.
    static bool DeleteSelection(TNDocWindow& window, bool confirm);
    // Removes the listed objects and the objects that go with them; a
    // locked object stays unless force is set.
    static void DeleteObjectsInList(const std::vector<Vireo::LayoutObject::Key>& keys, TNDocWindow& window, bool force);
    // Lock or unlock the selected objects; false when none changed.
    static bool LockSelection(TNDocWindow& window, bool lock);
    // Moves the outermost selected objects back or forward among their
    // container's objects; false when the order stayed.
    static bool ReorderSelection(TNDocWindow& window, unsigned int id);
    static bool SwithSelectedObject(Vireo::LayoutObjectStore& store, const std::set<Vireo::LayoutObject::Key>& selected,
        Vireo::LayoutObject::Key key, unsigned int id);
    // Whether a and b overlap or one lies inside the other.
    static bool HitDetect(const Vireo::LayoutObject& a, const Vireo::LayoutObject& b);
    // Gives the selected objects the smallest or largest width, height or
    // both among them; false when none changed size.
    static bool ResizeSelection(TNDocWindow& window, unsigned int id);
    // False when nothing moved.
    static bool AlignDistribute(TNDocWindow& window, unsigned int id);
    // Copy style: the style of the one selected object (a button bar's
    // with its first segment's); nothing for several. Paste style gives
    // it to every selected object but locked ones (3312 afterwards), and
    // text objects take the size of their text in it.
    static Vireo::Error CopyObjectStyle(TNDocWindow& window, SelectionViewManager* manager);
    static Vireo::Error PasteObjectStyle(TNDocWindow& window, SelectionViewManager* manager);
    static Vireo::Error PasteObjectStyle(TNDocWindow& window) { return PasteObjectStyle(window, nullptr); }
    static void DoPasteObjectStyle(Vireo::LayoutObject& object, TNDocWindow& window, SelectionViewManager* manager);
    static bool HasCopiedStyle();
    static bool IsStyleCommandEnabled(TNDocWindow& window, unsigned int id);
    // The selected objects drop the values set on them; a button bar's
    // segments that are not selected themselves do too.
    static Vireo::Error RevertLocalStyles(TNDocWindow& window, bool all);
    // The selected objects (but slide panels) drop their named style and
    // their own values; a segment stands for its bar unless the bar is
    // selected too, and a bar takes its segments along.
    static Vireo::Error ApplyDefaultStyle(TNDocWindow& window);
    // Writes the picture of each selected graphic, in preorder, to a file
    // the user chooses (its stored name, or "Untitled" with the picture's
    // extension, offered); stops at the first error, a cancel included.
    // A graphic without a picture is file error 827.
    static Vireo::Error ExportGraphic(TNDocWindow& window);
    static bool CanExportGraphic(TNDocWindow& window);
    // The same for the image that fills the one selected object's
    // background; nothing without one.
    static Vireo::Error ExportGraphicFill(TNDocWindow& window);
    // Whether the one selected object (groups aside) has a stored image as
    // its background, and which.
    static bool SelectedHasGraphicFill(TNDocWindow& window, std::string* key);
    // The stream of the data's master type (an embedded type read as JPEG)
    // and the name to offer for it; null without streams.
    static const std::vector<uint8_t>* GraphicDBBinaryDataToFileData(const Vireo::DBBinaryData& data,
        Vireo::unistring& name);
    // The layout view is rebuilt for the changed objects.
    static void FinishCommand(TNDocWindow& window);
};

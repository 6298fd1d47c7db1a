#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/Error.h"
#include "Stratum/HBAbstractKey.h"
#include "Trellis/LayoutObject.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class SelectionViewManager;
class TNDocWindow;
struct SelectionStyleFacts;
namespace Vireo {
class DBBinaryData;
class LayoutObjectStore;
class TNThemeMember;
class unistring;
struct ObjectStyle;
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
    // The selected objects with what lies in them as layout XML, and the
    // rectangle they cover; empty without a selection.
    static std::string GetSelectionAsLayoutXML(TNDocWindow& window, Vireo::CoordRect& covered);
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
    // Copy style: the style of the selected part, of the one selected
    // object (a button bar's with its first segment's) or, with nothing
    // selected, of the background; nothing for several. Paste style gives
    // it to the selected part, or every selected object but locked ones
    // (3312 afterwards), text objects taking the size of their text in it;
    // with nothing selected the background takes its fill alone.
    static Vireo::Error CopyObjectStyle(TNDocWindow& window, SelectionViewManager* manager);
    static Vireo::Error PasteObjectStyle(TNDocWindow& window, SelectionViewManager* manager);
    static Vireo::Error PasteObjectStyle(TNDocWindow& window) { return PasteObjectStyle(window, nullptr); }
    // With a selection manager the state the inspector edits is copied or
    // pasted alone; while text is edited, its selection's style is.
    static Vireo::Error PasteObjectStyleState(TNDocWindow& window);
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
    // Named styles. Apply gives the style the menu item of the command id
    // names to the selection (a segment through its bar, a bar with its
    // segments, a shared tab style to every panel; with nothing selected
    // the background), skipping types whose local definitions delete it.
    static Vireo::Error ApplyStyleToSelection(TNDocWindow& window, uint32_t command);
    // The selected style's own values become its named style's.
    static Vireo::Error RedefineStyle(TNDocWindow& window);
    // Deletes the selected style's name for its type; with a name, that
    // name for the type id.
    static Vireo::Error DeleteStyle(TNDocWindow& window);
    static Vireo::Error DeleteStyle(TNDocWindow& window, const std::string& name, uint8_t type);
    static void DeleteStyleImpl(TNDocWindow& window, const std::string& name, uint8_t type);
    // Forgets the style's named style when it is exactly this one.
    static bool ClearCustomStyle(Vireo::ObjectStyle& style, const std::string& name);
    // The style the named-style commands act on: the selected part's, the
    // one selected object's (or button bar's), or the background's with
    // nothing selected; null for several objects.
    static Vireo::ObjectStyle* GetSelectedObjectStyle(TNDocWindow& window, uint8_t* type = nullptr);
    static bool GetSelectedStyleNameAndType(TNDocWindow& window, std::string& name, uint8_t& type);
    static Vireo::LayoutObject* GetSelectedTabLayoutObject(TNDocWindow& window);
    static Vireo::LayoutObject* GetSelectedSegmentedBarObject(TNDocWindow& window);
    static Vireo::LayoutObject* GetSelectedPanelContainerLayoutObject(TNDocWindow& window);
    // The style type, named styles and own changes of what the style
    // commands act on.
    static SelectionStyleFacts GetSelectionStyleFacts(TNDocWindow& window);
    // The named styles of the selection's type, as the style menu's items:
    // names with their command ids, in name order.
    static std::vector<std::pair<std::string, uint32_t>> BuildStyleMenu(TNDocWindow& window);

    // Themes. Save moves the layout's style changes into its theme, with
    // a picture of the layout, after the user confirms (once the box is
    // ticked, never again); the changes stay with the layout when the
    // theme cannot be written.
    static void SaveTheme(TNDocWindow& window);
    static Vireo::Error SaveThemePreviewImage(TNDocWindow& window, Vireo::TNThemeMember& theme);
    // Drops the layout's style changes.
    static Vireo::Error RevertTheme(TNDocWindow& window);
    // A custom copy of the theme; the key stays unknown when that fails.
    static void DuplicateTheme(Vireo::TNThemeMember& source, Vireo::HBAbstractKey& key);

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

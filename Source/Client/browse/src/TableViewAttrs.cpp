/*
 * Supplies the layout object attributes that a new table column or break field starts from. One
 * function copies them from the body's existing object of a field, by the full field name, and
 * answers false when there is none. The other builds the window's defaults, which
 * TABLE_ShowBreakField hands on for that case.
 */
#include "browse/TableViewAttrs.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/TSelectionAttrs.h"

#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"

bool TABLE_GetColumnObjAttrs(const Vireo::TNLayout& layout, const Vireo::unistring& field,
    Vireo::TLayoutObjectAttrs& attrs)
{
    const Vireo::LayoutPartList& parts = layout.GetPartList();
    const int body = parts.FindPart(Vireo::LayoutPart::kBody);
    if (body < 0)
        return false;
    const Vireo::LayoutObjectStore& store = layout.GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        const Vireo::LayoutObject& object = store.GetObjectAt(i);
        // An object counts as in the body when its top edge lies there. The kind is tested first
        // because the cast below holds for field objects alone.
        if (object.GetKind() != Vireo::LayoutObject::kField || parts.PartAt(object.GetBounds().top) != body
            || static_cast<const Vireo::FieldLayoutObject&>(object).GetFieldName() != field)
            continue;
        attrs.GetFromObject(object);
        return true;
    }
    return false;
}

Vireo::TLayoutObjectAttrs TABLE_GetDefaultObjAttrs(TNDocWindow& window)
{
    SelectionPropMgr& manager = window.GetSelectionPropMgr();
    // Loaded first, so that the attributes read next are the defaults and not those of a current
    // selection.
    manager.LoadDefaultSelectionAttrs();
    Vireo::TLayoutObjectAttrs attrs = manager.GetSelectionAttrs();
    // The theme's style of fields: no name, no values of the object's own.
    attrs.SetObjectStyle(Vireo::ObjectStyle());
    LAY_SetLineHeightOfText(window.GetFileUser().GetFile(), attrs);
    return attrs;
}

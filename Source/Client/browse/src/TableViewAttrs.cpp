#include "browse/TableViewAttrs.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/TSelectionAttrs.h"

#include "CoreText/CTFont.h"
#include "Stratum/DBFontManager.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"

#include <cmath>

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
    manager.LoadDefaultSelectionAttrs();
    Vireo::TLayoutObjectAttrs attrs = manager.GetSelectionAttrs();
    // The theme's style of fields: no name, no values of the object's own.
    attrs.SetObjectStyle(Vireo::ObjectStyle());
    const Vireo::CharacterStyle text = attrs.GetTextStyle(Vireo::TNStyle::kNormal);
    Vireo::DBFontMapper fonts(window.GetFileUser().GetFile());
    std::string family = fonts.GetFontName(text.font).ToUTF8();
    if (family.empty())
        family = "DejaVu Sans";
    if (const auto font = CoreText::CTFont::Create(family, text.size > 0 ? text.size : 12))
        attrs.SetLineHeight(int16_t(std::lround(font->Ascent() + font->Descent() + font->Leading())));
    return attrs;
}

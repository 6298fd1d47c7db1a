/*
 * Works out where each repetition of a repeating field stands, turns a view's frame back into the
 * field's stored bounds, and finds the definition of the field behind a layout object. The sign of
 * the repetition count carries the direction: negative runs across, positive runs down, and its
 * absolute value is the number of repetitions. The functions keep no state of their own.
 */
#include "DesignSurface/FieldLayoutObjectBehavior.h"

#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TableLayoutBuilder.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace FieldLayoutObjectBehavior {

bool IsRepetition(const Vireo::FieldLayoutObject* field)
{
    return field && std::abs(int(field->GetRepetitionCount())) > 1;
}

bool IsHorizontalRepetition(const Vireo::FieldLayoutObject* field)
{
    return field && field->GetRepetitionCount() < 0;
}

bool IsPrimaryRepetition(const Vireo::FieldLayoutObject* field, int16_t repetition)
{
    // No field counts as primary, though IsFinalRepetition says no for it.
    return !field || repetition == field->GetFirstRepetition();
}

bool IsFinalRepetition(const Vireo::FieldLayoutObject* field, int16_t repetition)
{
    // Repetition numbers start at the field's first one: first 2 and count 3 make 4 the final one.
    return field && repetition == field->GetFirstRepetition() + std::abs(int(field->GetRepetitionCount())) - 1;
}

Vireo::CoordRect GetFieldLayoutObjectFrame(const LayoutObjectBehavior& behavior, const Vireo::FieldLayoutObject& field,
    int16_t repetition, bool, bool rotated)
{
    // A copy, so the table cell can replace it without touching the field's own bounds.
    Vireo::XRect b = field.GetBounds();
    // A column of the table view stands in its cell of the table's row.
    if (const Vireo::TNWindowModel& window = behavior.GetWindow(); window.ShowsTableRows() && window.GetLayout()
        && field.IsTopLevelObject())
        Vireo::TableLayoutBuilder::GetColumnCell(*window.GetLayout(), field.GetKey(), b);
    Vireo::CoordRect frame { double(b.left), double(b.top), double(b.Width()), double(b.Height()) };
    const int count = std::max(1, std::abs(int(field.GetRepetitionCount())));
    // A repetition out of range is drawn in the nearest valid place; a count of 0 is treated as 1.
    const int index = std::clamp(repetition - field.GetFirstRepetition(), 0, count - 1);
    if (count > 1) {
        // The bounds cover all repetitions. With count -4 and a width of 400, index 2 gets a width
        // of 100 and starts 200 further right.
        if (field.GetRepetitionCount() < 0) {
            frame.width /= count;
            frame.left += frame.width * index;
        } else {
            frame.height /= count;
            frame.top += frame.height * index;
        }
    }
    // The first repetition keeps its full share; each later one gives up room for the border
    // between it and the one before.
    if (index > 0)
        AdjustFrameForBorders(frame, behavior, field, rotated);
    return frame;
}

void AdjustFrameForBorders(Vireo::CoordRect& frame, const LayoutObjectBehavior& behavior,
    const Vireo::FieldLayoutObject& field, bool rotated)
{
    // Stands when there is no proxy, no style or a border of style 1. Otherwise the width is
    // rounded up, so 1.5 takes 2.
    double inset = 1;
    if (LayoutObjectRenderProxy* proxy = behavior.GetProxy()) {
        const Vireo::CoordRect origin { 0, 0, frame.width, frame.height };
        if (auto style = proxy->GetRenderStyle(&origin, Vireo::TNStyle::kSelf, behavior.GetState());
            style && style->RepeatBorder().style != 1)
            inset = std::ceil(style->RepeatBorderWidth());
    }
    const int rotation = rotated ? field.GetRotation() : 0;
    const bool horizontal = field.GetRepetitionCount() < 0;
    // Rotation decides which edge gives way. Moving the left or top edge needs both the origin and
    // the size changed, while the right or bottom needs the size alone. Other rotations leave the
    // frame as it is.
    switch (rotation) {
    case 0:
        if (horizontal) {
            frame.left += inset;
            frame.width -= inset;
        } else {
            frame.top += inset;
            frame.height -= inset;
        }
        break;
    case 900:
        if (horizontal)
            frame.height -= inset;
        else {
            frame.left += inset;
            frame.width -= inset;
        }
        break;
    case 1800:
        if (horizontal)
            frame.width -= inset;
        else
            frame.height -= inset;
        break;
    case 2700:
        if (horizontal) {
            frame.top += inset;
            frame.height -= inset;
        } else {
            frame.width -= inset;
        }
        break;
    default:
        break;
    }
}

// Takes the rect as that of the first repetition and stores the bounds of them all: 100 wide with
// count -3 is stored as 300. Fractions are cut off by the int16_t casts.
void SetFieldLayoutObjectBoundsForViewFrame(LayoutObjectBehavior& behavior, const Vireo::FieldLayoutObject& field,
    const Vireo::CoordRect& rect)
{
    const auto& layout = behavior.GetWindow().GetLayout();
    if (!layout)
        return;
    const int count = std::max(1, std::abs(int(field.GetRepetitionCount())));
    Vireo::CoordRect all = rect;
    if (field.GetRepetitionCount() < 0)
        all.width *= count;
    else
        all.height *= count;
    layout->GetObjectStore().SetBounds(field.GetKey(),
        Vireo::XRect { int16_t(all.top), int16_t(all.left), int16_t(all.top + all.height), int16_t(all.left + all.width) });
}

// Splits the name at its first "::", so "Orders::Total" looks for table alias "Orders" and field
// "Total". A name without it gives false, and a 0 from any lookup skips the rest.
bool GetFieldDefinition(const Vireo::TNWindowModel& window, const Vireo::FieldLayoutObject& field,
    Vireo::DBFieldDefinition& out)
{
    const Vireo::unistring& name = field.GetFieldName();
    const size_t sep = name.find(u"::");
    if (sep == Vireo::unistring::npos)
        return false;
    const Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    const uint64_t alias = schema.FindTableAlias(name.substr(0, sep));
    const uint64_t table = alias ? schema.GetAliasTable(alias) : 0;
    const uint64_t id = table ? schema.FindField(table, name.substr(sep + 2)) : 0;
    // GetFieldDefinition returns zero on success, hence the negation.
    return id && !schema.GetFieldDefinition(table, id, out);
}

}

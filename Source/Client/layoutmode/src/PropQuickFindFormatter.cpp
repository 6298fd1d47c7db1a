/*
 * Applies the quick-find property to an object by rewriting one bit of its field flags, and turns
 * down any other property.
 */
#include "layoutmode/PropQuickFindFormatter.h"

#include "layoutmode/Prop.h"

#include "Trellis/FieldLayoutObject.h"

const PropQuickFindFormatter& PropQuickFindFormatter::GetFormatter()
{
    static const PropQuickFindFormatter* formatter = new PropQuickFindFormatter;
    return *formatter;
}

bool PropQuickFindFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow*) const
{
    if (prop.GetName() != PropBase::kFieldQuickFind)
        return false;
    if (auto* field = dynamic_cast<Vireo::FieldLayoutObject*>(&object)) {
        constexpr uint32_t kNoQuickFind = Vireo::FieldLayoutObject::kNoQuickFind;
        const uint32_t flags = field->GetFieldFlags();
        // The flag has the opposite sense to the property: true clears the bit, false sets it.
        field->SetFieldFlags(prop.GetValueBool() ? flags & ~kNoQuickFind : flags | kNoQuickFind);
    }
    // Reached for non-field objects too.
    mNeedsLayoutViewUpdate = true;
    return true;
}

/*
 * Answers questions about the text of an object whatever its kind: its flags, its part in quick
 * find, its words and its expanded form. The class is found by dynamic_cast, and objects without
 * such text give 0, false or an empty string.
 */
#include "Trellis/LayoutObjectText.h"

#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PanelLayoutObject.h"
#include "Trellis/TNTextSymbolAlgorithm.h"
#include "Trellis/TextLayoutObject.h"

namespace Vireo {

namespace {

const PanelLayoutObject* AsTabPanel(const LayoutObject& object)
{
    // Slide panels are PanelLayoutObjects too, so the kind has to be tested as well as the class.
    return object.GetKind() == LayoutObject::kTabPanel ? dynamic_cast<const PanelLayoutObject*>(&object) : nullptr;
}

}

uint32_t ITextFlags::Of(const LayoutObject& object)
{
    if (const auto* text = dynamic_cast<const TextLayoutObject*>(&object))
        return text->GetTextFlags();
    const PanelLayoutObject* panel = AsTabPanel(object);
    // For a tab panel the flag is worked out: it is set when the panel has a label calculation.
    return panel && !panel->GetLabelCalc().empty() ? kExpanded : 0;
}

bool IQuickFind::Concerns(const LayoutObject& object)
{
    if (object.GetKind() == LayoutObject::kField)
        return true;
    const auto* text = dynamic_cast<const TextLayoutObject*>(&object);
    // Text without merge fields or symbols is the same on every record, so quick find passes it
    // by.
    return text && TNTextSymbolAlgorithm::ContainsMergeFieldsOrSymbols(text->GetText());
}

bool IQuickFind::IsIncluded(const LayoutObject& object)
{
    const auto* field = dynamic_cast<const FieldLayoutObject*>(&object);
    // The opt-out flag exists for fields; text that is concerned is included.
    return Concerns(object) && !(field && (field->GetFieldFlags() & FieldLayoutObject::kNoQuickFind));
}

bool IExtendedData::GetText(const LayoutObject& object, unistring& text)
{
    // When the answer is false, text keeps its former value.
    if (const auto* words = dynamic_cast<const TextLayoutObject*>(&object))
        text = words->GetText();
    else if (const auto* button = dynamic_cast<const ButtonLayoutObject*>(&object))
        text = button->GetLabel();
    else if (const PanelLayoutObject* panel = AsTabPanel(object))
        text = panel->GetLabel();
    else
        return false;
    return true;
}

unistring GetExpandedText(const LayoutObject& object)
{
    if (const auto* text = dynamic_cast<const TextLayoutObject*>(&object))
        return text->GetTextFlags() & ITextFlags::kExpanded ? text->GetText() : unistring();
    const PanelLayoutObject* panel = AsTabPanel(object);
    return panel && (ITextFlags::Of(object) & ITextFlags::kExpanded) ? panel->GetLabelCalc() : unistring();
}

}

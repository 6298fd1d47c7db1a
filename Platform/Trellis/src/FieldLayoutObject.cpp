/*
 * Writes and reads the attributes of a field object on a layout, and maps its display kind to a
 * control style. The names written by GetKindAttributes are the ones SetKindAttribute accepts, so
 * a new attribute has to be added to both. Attributes at their default may be left out, and
 * reading does not reset them, so a layout should be read into a newly made object.
 */
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNStyle.h"

namespace Vireo {

void FieldLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("field", LayoutAttr::FromText(m_field));
    a.emplace_back("display", LayoutAttr::FromInt(m_display));
    a.emplace_back("fieldFlags", LayoutAttr::FromInt(m_fieldFlags));
    a.emplace_back("valueList", LayoutAttr::FromText(m_valueList));
    a.emplace_back("repetitions", LayoutAttr::FromInt(m_repetitions));
    a.emplace_back("firstRepetition", LayoutAttr::FromInt(m_firstRepetition));
    a.emplace_back("placeholder", LayoutAttr::FromText(m_placeholder));
    if (m_placeholderInFind)
        a.emplace_back("placeholderInFind", LayoutAttr::FromInt(1));
    a.emplace_back("pictFormat", LayoutAttr::FromInt(m_pictFormat));
    // Left out when automatic, so a text without this attribute relies on the object starting in
    // that mode.
    if (m_inputMode != kInputModeAutomatic)
        a.emplace_back("inputMode", LayoutAttr::FromInt(m_inputMode));
    if (m_keyboardType)
        a.emplace_back("keyboardType", LayoutAttr::FromInt(m_keyboardType));
    // Written only when the field has a label object.
    if (m_labelKey != kNoObjectKey)
        a.emplace_back("labelKey", LayoutAttr::FromInt(m_labelKey));
}

// False means either an unknown name or a value that was refused; the caller cannot tell which
// from the result.
bool FieldLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "field") { m_field = LayoutAttr::ToText(value); return true; }
    if (name == "display") return LayoutAttr::ToIntOf(value, m_display, 0, 255);
    if (name == "fieldFlags") return LayoutAttr::ToIntOf(value, m_fieldFlags, 0, 4294967295LL);
    if (name == "valueList") { m_valueList = LayoutAttr::ToText(value); return true; }
    // Both repetition numbers take the full signed 16-bit range; whether the repetition exists is
    // not checked here.
    if (name == "repetitions") return LayoutAttr::ToIntOf(value, m_repetitions, -32768, 32767);
    if (name == "firstRepetition") return LayoutAttr::ToIntOf(value, m_firstRepetition, -32768, 32767);
    if (name == "placeholder") { m_placeholder = LayoutAttr::ToText(value); return true; }
    if (name == "placeholderInFind") return LayoutAttr::ToIntOf(value, m_placeholderInFind, 0, 1);
    // The current form holds the whole format in 16 bits and is the only one written.
    if (name == "pictFormat") return LayoutAttr::ToIntOf(value, m_pictFormat, 0, 0xFFFF);
    // Older layouts kept only the sizing, with proportions kept and the picture centred.
    if (name == "pictureFormat") {
        // Read into a local first, so that a sizing outside 0 to 2 leaves the present format
        // alone.
        uint8_t sizing;
        if (!LayoutAttr::ToIntOf(value, sizing, 0, 2))
            return false;
        // An old text sets the same format as a new one, and the object is saved with pictFormat
        // from then on.
        SetPictureFormat(sizing);
        return true;
    }
    if (name == "inputMode") return LayoutAttr::ToIntOf(value, m_inputMode, 0, 255);
    if (name == "keyboardType") return LayoutAttr::ToIntOf(value, m_keyboardType, 0, 255);
    if (name == "labelKey") return LayoutAttr::ToIntOf(value, m_labelKey, 0, 4294967295LL);
    return false;
}

}

namespace Vireo {

uint8_t FieldLayoutObject::GetControlStyleType() const
{
    switch (m_display) {
    case kDropDownList:
        return TNStyle::kFieldDropDownList;
    case kPopupMenu:
        return TNStyle::kFieldPopUpMenu;
    case kCheckBoxSet:
        return TNStyle::kFieldCheckboxSet;
    case kRadioButtonSet:
        return TNStyle::kFieldRadioButtonSet;
    case kCalendar:
        return TNStyle::kFieldDropDownCalendar;
    // Any display kind not listed, including unknown values up to 255 that SetKindAttribute lets
    // through, is styled as an edit box.
    default:
        return TNStyle::kFieldEditBox;
    }
}

}

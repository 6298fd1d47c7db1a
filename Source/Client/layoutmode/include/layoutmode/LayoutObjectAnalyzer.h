#pragma once

#include "layoutmode/PropValueTypes.h"

#include "Plinth/ParagraphStyle.h"
#include "Plinth/unistring.h"

class PropGroup;
class TNDocWindow;

namespace Vireo {
class FieldLayoutObject;
struct TDateStyle;
}

// The choice lists of the inspector's pop-up menus that the reading of a
// selection fills: an entry keyed 127 with the text "-" is a separator line.
class LayoutObjectAnalyzer {
public:
    static constexpr int32_t kSeparatorKey = 127;

    // The custom date elements, each shown as it shows the sample date; the
    // Japanese forms only where Japanese dates are in use.
    static UnistringKeyVectorValue GetDateElementStrings(const TNDocWindow& window);
    // The separators a custom date may put between its elements.
    static UnistringVectorValue GetDateSepStrings(const TNDocWindow& window);
    // The keyboard types of fields, keyed by type.
    static UnistringKeyVectorValue GetKeyboardTypeStrings();
    // The name of a paragraph spacing unit; empty for an unknown one.
    static Vireo::unistring GetPgfSpaceUnitString(Vireo::ParagraphStyle::SpaceUnits units);

    // One object's date format; the element and separator menus are built
    // for the first one read in a pass.
    static void SetDateProps(PropGroup& group, const Vireo::TDateStyle& date, const TNDocWindow& window);
    // A field's keyboard type, as its position in the keyboard-type menu.
    static void SetKeyboardTypeProps(PropGroup& group, const Vireo::FieldLayoutObject& field);
};

// Appends the date separators, with the Japanese ones when asked.
void GetDateSepStrings(bool japanese, UnistringVectorValue& list);

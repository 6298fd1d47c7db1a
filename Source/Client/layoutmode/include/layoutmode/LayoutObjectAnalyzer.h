#pragma once

#include "layoutmode/PropValueTypes.h"

#include "Plinth/CharacterStyle.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/ParagraphStyle.h"
#include "Plinth/unistring.h"
#include "Trellis/TNStyle.h"

class PropGroup;
class TNDocWindow;

namespace Vireo {
class FieldLayoutObject;
class LayoutObject;
struct ObjectStyle;
struct TDateStyle;
struct TNumericStyle;
struct TTimeStyle;
class TNWindowModel;
}

// The choice lists of the inspector's pop-up menus that the reading of a
// selection fills: an entry keyed 127 with the text "-" is a separator line.
class LayoutObjectAnalyzer {
public:
    static constexpr int32_t kSeparatorKey = 127;
    // The layout flag of a group that shows the hand cursor over it as a button.
    static constexpr uint32_t kHandCursorFlag = 0x10000;

    // The date format types, each shown as it shows the sample date in the
    // separator and style the inspector holds, one entry for types that
    // show alike; firstOnly gives the as-entered entry alone.
    static UnistringKeyVectorValue GetDateFormatTypeStrings(const TNDocWindow& window, bool firstOnly);

    // The custom date elements, each shown as it shows the sample date; the
    // Japanese forms only where Japanese dates are in use.
    static UnistringKeyVectorValue GetDateElementStrings(const TNDocWindow& window);
    // The separators a custom date may put between its elements.
    static UnistringVectorValue GetDateSepStrings(const TNDocWindow& window);
    // The keyboard types of fields, keyed by type.
    static UnistringKeyVectorValue GetKeyboardTypeStrings();
    // The sample negative number in each negative style.
    static UnistringVectorValue GetNumNegativeStrings(const TNDocWindow& window);
    // Where the currency symbol may go in the sample of a negative style.
    static UnistringVectorValue GetNumNotationStrings(const Vireo::unistring& currency, const Vireo::unistring& sample,
        uint8_t negativeStyle, bool asEntered);
    // The name of a paragraph spacing unit; empty for an unknown one.
    static Vireo::unistring GetPgfSpaceUnitString(Vireo::ParagraphStyle::SpaceUnits units);

    // One object's date format; the element and separator menus are built
    // for the first one read in a pass.
    static void SetDateProps(PropGroup& group, const Vireo::TDateStyle& date, const TNDocWindow& window);
    // One object's number format. A formatted time shows only its
    // decimals; a concealed time field none of it.
    static void SetNumProps(PropGroup& group, const Vireo::TNumericStyle& number, bool timeField, TNDocWindow& window,
        bool concealed);
    // One object's time format.
    static void SetTimeProps(PropGroup& group, const Vireo::TTimeStyle& time);
    // A picture-format word; the web viewer, playback and PDF switches
    // belong to a field showing one repetition.
    static void SetGraphicFormatProps(PropGroup& group, const Vireo::LayoutObject& object, uint16_t pictFormat);
    // A field's entry, scroll-bar, value-list, repetition and keyboard
    // settings. For defaults, the field new objects are modelled on: it has
    // no data type, repetitions or placeholder of its own.
    static void SetFieldProps(PropGroup& group, const Vireo::FieldLayoutObject& field, const TNDocWindow& window,
        bool defaults);

    // What the inspector shows of a style for the component and state the
    // window's selection edits: fill, lines, corners, field borders,
    // padding, shadows, text baseline and the edited state. Without an
    // object the style is a part's; styleType is the type it resolves as
    // in the theme, and relative lengths are taken of the bounds. The
    // window must have its selection view manager.
    static void SetStyleProps(TNDocWindow& window, PropGroup& group, const Vireo::LayoutObject* object,
        const Vireo::ObjectStyle& style, uint8_t styleType, const Vireo::CoordRect& bounds);
    // The fill of the component and state: its type, colour, image or
    // gradient; an object's image is kept for it by the window's manager.
    static void SetGraphicFillProps(PropGroup& group, const Vireo::ObjectStyle& style, uint8_t styleType,
        Vireo::TNStyle::Component component, Vireo::TNStyle::State state, const Vireo::CoordRect& bounds,
        TNDocWindow& window, const Vireo::LayoutObject* object);
    static void SetGradientProps(PropGroup& group, const Vireo::TNStyle::Gradient& gradient);
    // The settings every selected object has: name and hide condition
    // (not for a grouped object), tooltip, anchors, sliding, printing and
    // lock; a segment's come from its bar. Tab and slide controls, and a
    // button bar while one of its segments is selected, give only their
    // flags.
    static void SetCommonObjectProps(PropGroup& group, const Vireo::LayoutObject& object, bool inGroup);
    // The size, colour and faces of one object's text, as its styles and
    // the theme give them (its font number is the file's, added apart).
    static void SetTextProps(PropGroup& group, const Vireo::BaseCharacterStyle& style);
    // Whether an object quick find searches is included in it; nothing for
    // the objects it does not search.
    static void SetQuickFindProps(PropGroup& group, const Vireo::LayoutObject& object);
    // The number, date, time and picture panels: on for what the selected
    // objects show; with nothing selected on unless text is edited or a
    // part is selected.
    static void SetFormatEnabledProps(TNDocWindow& window);
};

// Appends the date separators, with the Japanese ones when asked.
void GetDateSepStrings(bool japanese, UnistringVectorValue& list);
// Appends the sample negative number in each negative style.
void GetNumNegativeStrings(const Vireo::TNWindowModel& window, UnistringVectorValue& list);
// Appends the sample with the currency symbol at each place it may take;
// as entered, the first entry is "None".
void GetNumNotationStrings(const Vireo::unistring& currency, const Vireo::unistring& sample, uint8_t negativeStyle,
    bool asEntered, UnistringVectorValue& list);

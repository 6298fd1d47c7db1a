#pragma once

#include "layoutmode/PropFormatter.h"

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {
struct TDateStyle;
}

// Date formats of objects and of the attributes new objects take.
class PropDateFormatter : public PropFormatter {
public:
    static const PropDateFormatter& GetFormatter();

    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const override;
    bool ApplyFormatImpl(const Prop& prop, TSelectionAttrs& attrs, const TNDocWindow* window) const override;

    // Writes a date key into the style; false for any other key.
    static bool ApplyDateKey(const Prop& prop, Vireo::TDateStyle& date);
    // The key and, with a window, the Japanese elements a new format type takes.
    static bool ApplyDate(const Prop& prop, Vireo::TDateStyle& date, const TNDocWindow* window);
    // The separator list's "none" and "space" entries as the separators they stand for.
    static Vireo::unistring ConvertSpecialDateSepStrings(const Vireo::unistring& text);
    // A custom date chosen where Japanese dates are in use takes the
    // Japanese month and weekdays, the weekday followed by its sign.
    static void UpdateToJDateElement(Vireo::TDateStyle& date, const TNDocWindow& window);
    // Japanese dates are in use: the file's and the window's locales are
    // Japanese.
    static bool GetUseJDateFormat(const TNDocWindow& window);
};

#pragma once

#include "Trellis/IPictFormat.h"
#include "Trellis/LayoutObject.h"

namespace Vireo {

// The input source a field selects when entered.
enum InputMethodModeValues : uint8_t {
    kInputModeAutomatic = 0, kInputModeFieldLanguage = 128, kInputModeRoman = 130, kInputModeHiragana = 131,
    kInputModeKatakana = 132, kInputModeFullWidthRoman = 133, kInputModeHalfWidthKana = 134,
    kInputModeIMERoman = 135
};

class FieldLayoutObject : public LayoutObject, public IPictFormat {
public:
    enum DisplayType : uint8_t {
        kEditBox = 0, kDropDownList = 1, kPopupMenu = 2, kCheckBoxSet = 3, kRadioButtonSet = 4, kCalendar = 6,
        kConcealed = 7
    };
    enum FieldFlags : uint32_t { kOtherItem = 0x1, kSelectAllOnEntry = 0x2, kNoEntryInBrowse = 0x4,
        kInteractiveContent = 0x8, kNoEntryInFind = 0x10,
        // A value-list drop-down offers its Edit item (the bit of interactive content).
        kEditItem = 0x8,
        // Entry options: Tab, Return and Enter go to the next object.
        kTabToNext = 0x20, kReturnToNext = 0x40, kEnterToNext = 0x80,
        // Typing completes the value from the field's index.
        kAutoComplete = 0x200,
        // A vertical scroll bar, of the fading overlay kind with the second bit.
        kVerticalScrollBar = 0x100, kOverlayScrollBar = 0x40000,
        // A drop-down list or calendar has an arrow that shows and hides it.
        kShowHideArrow = 0x80400,
        // Typing is not checked for spelling as it goes.
        kNoVisualSpellCheck = 0x2000,
        // The value list's own formatting is not applied to its values.
        kNoValueListFormatting = 0x100000,
        // Left out of quick find.
        kNoQuickFind = 0x8000 };

    // How a container's picture fits its box (the sizing bits of the
    // picture-format word): cropped at its own size, reduced when larger,
    // or scaled up or down.
    enum PictureFormat : uint8_t { kPictureCrop = 0, kPictureReduce = 1, kPictureScaleToFit = 2 };

    FieldLayoutObject() : LayoutObject(kField) {}

    // The field as "table occurrence::field".
    const unistring& GetFieldName() const { return m_field; }
    void SetFieldName(unistring f) { m_field = std::move(f); }
    uint8_t GetDisplayType() const { return m_display; }
    void SetDisplayType(uint8_t t) { m_display = t; }
    uint32_t GetFieldFlags() const { return m_fieldFlags; }
    void SetFieldFlags(uint32_t f) { m_fieldFlags = f; }
    const unistring& GetValueList() const { return m_valueList; }
    void SetValueList(unistring v) { m_valueList = std::move(v); }
    // Negative counts lay repetitions out horizontally.
    int16_t GetRepetitionCount() const { return m_repetitions; }
    void SetRepetitionCount(int16_t n) { m_repetitions = n; }
    int16_t GetFirstRepetition() const { return m_firstRepetition; }
    void SetFirstRepetition(int16_t n) { m_firstRepetition = n; }
    const unistring& GetPlaceholder() const { return m_placeholder; }
    void SetPlaceholder(unistring p) { m_placeholder = std::move(p); }
    // The placeholder shows in find mode too.
    bool ShowsPlaceholderInFindMode() const { return m_placeholderInFind; }
    void SetShowPlaceholderInFindMode(bool on) { m_placeholderInFind = on; }
    uint8_t GetPictureFormat() const { return uint8_t(m_pictFormat & kSizingMask); }
    // Only the sizing bits; the rest of the word stays.
    void SetPictureFormat(uint8_t f) { m_pictFormat = uint16_t((m_pictFormat & ~kSizingMask) | (f & kSizingMask)); }
    uint16_t GetPictFormat() const override { return m_pictFormat; }
    void SetPictFormat(uint16_t word) override { m_pictFormat = word; }
    // The on-screen keyboard of touch devices, kept for the file.
    uint8_t GetKeyboardType() const { return m_keyboardType; }
    void SetKeyboardType(uint8_t type) { m_keyboardType = type; }
    uint8_t GetInputMode() const { return m_inputMode; }
    void SetInputMode(uint8_t mode) { m_inputMode = mode; }
    // The text object that labels the field; none when it has no label.
    Key GetLabelKey() const { return m_labelKey; }
    void SetLabelKey(Key key) { m_labelKey = key; }
    bool ShowsInteractiveContent() const { return m_fieldFlags & kInteractiveContent; }
    // Drop-down lists, pop-up menus and calendars show an icon at their right end.
    bool HasIcon() const { return m_display == kDropDownList || m_display == kPopupMenu || m_display == kCalendar; }
    // The style type of the field's control style (TNStyle::kFieldEditBox…).
    uint8_t GetControlStyleType() const;

    // The icons, as SVG documents of a 10 by 10 box.
    static constexpr const char* kDropDownArrowSVG
        = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
          "<path d=\"M1 3 L9 3 L5 8 Z\"/></svg>";
    static constexpr const char* kUpArrowSVG
        = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
          "<path d=\"M1 7 L9 7 L5 2 Z\"/></svg>";
    // The marks of checked options, recoloured by their style (class tn_fill).
    static constexpr const char* kClassicXSVG
        = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
          "<path class=\"tn_fill\" d=\"M1 2 L2 1 L5 4 L8 1 L9 2 L6 5 L9 8 L8 9 L5 6 L2 9 L1 8 L4 5 Z\"/></svg>";
    static constexpr const char* kRadioSVG
        = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
          "<circle class=\"tn_fill\" cx=\"5\" cy=\"5\" r=\"2.5\"/></svg>";
    static constexpr const char* kModernCheckSVG
        = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
          "<path class=\"tn_fill\" d=\"M1.5 5 L2.7 3.8 L4.2 5.3 L7.8 1.7 L9 2.9 L4.2 7.7 Z\"/></svg>";
    static constexpr const char* kModernXSVG
        = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
          "<path class=\"tn_fill\" d=\"M2 3 L3 2 L5 4 L7 2 L8 3 L6 5 L8 7 L7 8 L5 6 L3 8 L2 7 L4 5 Z\"/></svg>";
    static constexpr const char* kCalendarSVG
        = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
          "<path d=\"M1 1 L9 1 L9 3 L1 3 Z M1 4 L3 4 L3 6 L1 6 Z M4 4 L6 4 L6 6 L4 6 Z M7 4 L9 4 L9 6 L7 6 Z M1 7 L3 7 L3 9 L1 9 Z M4 7 L6 7 L6 9 L4 9 Z\"/></svg>";

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<FieldLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    unistring m_field;
    uint8_t m_display = kEditBox;
    uint32_t m_fieldFlags = 0;
    unistring m_valueList;
    int16_t m_repetitions = 1;
    int16_t m_firstRepetition = 1;
    unistring m_placeholder;
    bool m_placeholderInFind = false;
    uint16_t m_pictFormat = kDefault;
    uint8_t m_inputMode = kInputModeAutomatic;
    uint8_t m_keyboardType = 0;
    Key m_labelKey = kNoObjectKey;
};

}

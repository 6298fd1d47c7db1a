#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/ParagraphStyle.h"

#include <cstdint>

class TNDocWindow;
class XMenu;

// The attributes a format dialog set in its paragraph style.
enum ParagraphMaskBits : uint32_t {
    kParaMaskLeft = 0x01, kParaMaskFirst = 0x02, kParaMaskRight = 0x04, kParaMaskLineSpacing = 0x08,
    kParaMaskAbove = 0x10, kParaMaskBelow = 0x20, kParaMaskAlignment = 0x80, kParaMaskTabs = 0x100
};

// The largest indent or tab position in a window's ruler units.
double ParagraphIndentMaximum(int16_t rulerUnits);
// Whether the window edits text, which the Apply buttons format.
bool WindowEditsText(TNDocWindow& window);
// Apply: the style to the edited text; false when the window no longer
// edits anything (the dialog then ends).
bool ApplyToEditedText(TNDocWindow& window, const Vireo::ParagraphStyle& style);

// The Paragraph dialog: alignment, the three indents in ruler units, line
// spacing and the space above and below each in a unit of its own.
class CParagraphFormatDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5023;
    static constexpr int kTabsResult = 116;
    enum : short {
        kAlignment = 100, kLeftUnit = 104, kRightUnit = 105, kFirstUnit = 106, kLeft = 107, kRight = 108,
        kFirst = 109, kLineSpacing = 110, kAbove = 111, kBelow = 112, kLineSpacingUnit = 113, kAboveUnit = 114,
        kBelowUnit = 115, kTabs = 116, kApply = 12321
    };

    CParagraphFormatDlog(TNDocWindow& window, bool focusIndents, bool showApply, Vireo::ParagraphStyle& style);
    ~CParagraphFormatDlog() override;

    // Runs the dialog; true when the caller is to apply the style, with
    // openTabs when the user left through Tabs.
    bool Begin(bool& openTabs);
    uint32_t GetMask() const { return m_mask; }

    void DoDataExchange(CMacDataExchange* exchange) override;
    bool IsWPF() const override { return false; }

    void OnApply();
    void OnTab();
    void OnHeightMenu();
    void OnAboveMenu();
    void OnBelowMenu();

private:
    using Units = Vireo::ParagraphStyle::SpaceUnits;
    void SetItems();
    bool ReadItems();
    bool ValidateValues();
    void TranslateUnits(short popup, short edit, Units& current);
    void SetSpacePopup(short popup, Units units);
    double Value(short item) const;

    TNDocWindow& m_window;
    bool m_focusIndents;
    bool m_showApply;
    Vireo::ParagraphStyle& m_style;
    // What Cancel puts back after an Apply.
    const Vireo::ParagraphStyle m_original;
    XMenu* m_unitMenu = nullptr;
    Units m_lineUnits = Vireo::ParagraphStyle::kLines;
    Units m_aboveUnits = Vireo::ParagraphStyle::kPoints;
    Units m_belowUnits = Vireo::ParagraphStyle::kPoints;
    uint32_t m_mask = 0;
    bool m_applied = false;
};

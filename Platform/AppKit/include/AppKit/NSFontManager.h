#pragma once

#include "AppKit/NSFont.h"
#include "AppKit/NSObject.h"

#include <string>
#include <vector>

class NSFontPanel;

// What a font panel offers, as its first responder or delegate answers
// validModesForFontPanel.
enum : NSUInteger {
    NSFontPanelModeMaskFace = 1 << 0,
    NSFontPanelModeMaskSize = 1 << 1,
    NSFontPanelModeMaskCollection = 1 << 2,
    NSFontPanelModesMaskStandardModes = 0xFFFF,
};

// The program's one font manager: the installed families and their faces
// (from the font configuration), the font the panel starts from, and the
// action ("changeFont:") a choice in the panel sends, to its target or
// else down the key and main windows' responder chains; the receiver asks
// convertFont for the chosen font.
class NSFontManager : public NSObject {
    NS_DECLARE_CLASS(NSFontManager)
public:
    static NSFontManager& sharedFontManager();

    // Sorted, each family once.
    std::vector<std::string> availableFontFamilies() const;
    // The faces of a family by style name, the regular one first; empty for
    // a family that is not installed.
    std::vector<std::string> availableMembersOfFontFamily(const std::string& family) const;

    NSFont* selectedFont() const { return m_selected.get(); }
    bool isMultiple() const { return m_multiple; }
    // Shows the font in the panel when it exists.
    void setSelectedFont(NSRef<NSFont> font, bool isMultiple);
    // The panel's choice for the font; the font itself without a panel.
    NSRef<NSFont> convertFont(const NSFont& font) const;

    NSObject* target() const { return m_target; }
    void setTarget(NSObject* target) { m_target = target; }
    SEL action() const { return m_action; }
    void setAction(SEL action) { m_action = action; }
    // Sends the action with the manager as sender; false when nothing took it.
    bool sendAction();

    NSFontPanel* fontPanel(bool create) const;
    void orderFrontFontPanel(NSObject* sender);

private:
    NSRef<NSFont> m_selected;
    bool m_multiple = false;
    NSObject* m_target = nullptr;
    SEL m_action = SEL("changeFont:");
};

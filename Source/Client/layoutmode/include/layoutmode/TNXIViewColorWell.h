#pragma once

#include "AppKit/NSColorWell.h"
#include "AppKit/NSKeyValueObservable.h"
#include "AppKit/NSPopover.h"
#include "Trellis/TNStyle.h"

#include <functional>
#include <string>

class SwatchPaletteView;

// The Inspector's colour well: a click or Space opens the swatch palette
// in a popover under it; the colour chosen there becomes the well's value
// and is stored through its "value" binding. The variants choose parts of
// the palette and how the other-colour button runs the colour panel.
class TNXIViewColorWell : public NSColorWell {
    NS_DECLARE_CLASS(TNXIViewColorWell)
public:
    using ColorChanged = std::function<void(const Vireo::TNStyle::Color&)>;
    using NegativeColorChanged = std::function<void(bool)>;

    TNXIViewColorWell() = default;
    explicit TNXIViewColorWell(CGRect frame) { setFrame(frame); }
    ~TNXIViewColorWell() override;

    // The palette's hex row and theme grid: -1 never, 1 always, 0 by rule.
    int overrideHex() const { return m_overrideHex; }
    void setOverrideHex(int value) { m_overrideHex = value; }
    int overrideThemeColors() const { return m_overrideThemeColors; }
    void setOverrideThemeColors(int value) { m_overrideThemeColors = value; }
    // The palette offers a no-colour box.
    bool useNegativeColor() const { return m_useNegativeColor; }
    void setUseNegativeColor(bool value) { m_useNegativeColor = value; }
    bool noTransparency() const { return m_noTransparency; }
    void setNoTransparency(bool value) { m_noTransparency = value; }
    // The other-colour button runs the colour panel until it is closed.
    bool useModalColorPanelLoop() const { return m_useModalColorPanelLoop; }
    void setUseModalColorPanelLoop(bool value) { m_useModalColorPanelLoop = value; }
    // The colour panel offers an opacity slider.
    virtual bool colorPanelShowsAlpha() const { return true; }

    const Vireo::TNStyle::Color& colorValue() const { return m_value; }
    // Shows the colour; none, or a colour of the same bytes as the one
    // shown, leaves the well as it is.
    void setColorValue(const Vireo::TNStyle::Color& color);
    // Where the well stores its choices: the bound colour, and the inverse
    // of the no-colour box.
    void setColorChanged(ColorChanged handler) { m_colorChanged = std::move(handler); }
    void setNegativeColorChanged(NegativeColorChanged handler) { m_negativeColorChanged = std::move(handler); }
    // The object whose key holds the negative-colour switch that the
    // no-colour box shows inverted.
    void setRepresentedObject(NSKeyValueObservable* object, std::string key = "NumUseNegativeColor.value")
    {
        m_represented = object;
        m_negativeKey = std::move(key);
    }

    NSPopover* popover() const { return m_popover.get(); }
    SwatchPaletteView* palette() const;
    void showPalette();
    void closePalette();

    // The colour shown, as an NSColor.
    NSRef<NSObject> objectValue() const override;
    void mouseDown(NSEvent& event) override;
    void keyDown(NSEvent& event) override;
    // Works on the click that brings its window forward.
    bool acceptsFirstMouse(NSEvent*) override { return true; }
    void drawRect(CGContext& context, CGRect dirtyRect) override;
    // Opens the shared colour panel in place of the palette, connected to
    // the well, or in a modal run when the variant asks for one.
    void performClick(NSObject* sender) override;
    void colorSelected(NSObject* sender);
    // Runs the colour panel modally for the well until it is closed; each
    // colour it gives on the way is the well's.
    void doModal();
    bool isOpenModal() const { return m_openModal; }
    // The panel's colour, stored as a palette choice is.
    void changeColor(NSObject* sender) override;

protected:
    bool setValueForBinding(const std::string& binding, NSObject* value) override;

private:
    int m_overrideHex = 0;
    int m_overrideThemeColors = 0;
    bool m_useNegativeColor = false;
    bool m_noTransparency = false;
    bool m_useModalColorPanelLoop = false;
    bool m_openModal = false;
    Vireo::TNStyle::Color m_value = Vireo::TNStyle::kNoColor;
    ColorChanged m_colorChanged;
    NegativeColorChanged m_negativeColorChanged;
    NSKeyValueObservable* m_represented = nullptr;
    std::string m_negativeKey;
    NSRef<NSPopover> m_popover;
};

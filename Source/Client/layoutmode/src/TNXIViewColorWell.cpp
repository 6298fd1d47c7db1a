#include "layoutmode/TNXIViewColorWell.h"

#include "layoutmode/SwatchPaletteView.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSColorPanel.h"

namespace {

void Actions(NSClass& cls) { cls.addMethod<TNXIViewColorWell>("colorSelected:", &TNXIViewColorWell::colorSelected); }

}

NS_DEFINE_CLASS(TNXIViewColorWell, NSColorWell, Actions)

TNXIViewColorWell::~TNXIViewColorWell() { closePalette(); }

void TNXIViewColorWell::setColorValue(const Vireo::TNStyle::Color& color)
{
    m_value = color;
    if (!color.none)
        setColor(NSColor::colorWithDeviceRed(color.red, color.green, color.blue, color.alpha));
}

SwatchPaletteView* TNXIViewColorWell::palette() const
{
    return m_popover ? dynamic_cast<SwatchPaletteView*>(m_popover->contentView()) : nullptr;
}

void TNXIViewColorWell::showPalette()
{
    closePalette();
    m_popover = NSMake<NSPopover>();
    auto palette = NSMake<SwatchPaletteView>(*this, *m_popover);
    palette->setTarget(this);
    palette->setAction("colorSelected:");
    palette->setColorPaletteColor(m_value);
    palette->setupSubviews();
    m_popover->setContentView(palette);
    m_popover->showRelativeToRect(bounds(), *this);
}

void TNXIViewColorWell::closePalette()
{
    if (!m_popover)
        return;
    NSRef<NSPopover> popover = std::move(m_popover);
    popover->close();
}

void TNXIViewColorWell::mouseDown(NSEvent&)
{
    if (isEnabled())
        showPalette();
}

void TNXIViewColorWell::performClick(NSObject*)
{
    NSColorPanel* panel = NSColorPanel::sharedColorPanel();
    panel->setShowsAlpha(true);
    if (!m_value.none)
        panel->setColor(NSColor::colorWithDeviceRed(m_value.red, m_value.green, m_value.blue, m_value.alpha));
    closePalette();
    panel->orderFront(this);
}

void TNXIViewColorWell::colorSelected(NSObject* sender)
{
    NSRef<TNXIViewColorWell> keep(this);
    if (auto* box = NSDynamicCast<NSButton>(sender)) {
        const bool noColour = box->state() != 0;
        closePalette();
        if (m_negativeColorChanged)
            m_negativeColorChanged(!noColour);
        return;
    }
    SwatchPaletteView* chooser = palette();
    const Vireo::TNStyle::Color chosen = chooser ? chooser->color() : Vireo::TNStyle::kNoColor;
    NSRef<NSObject> keepPalette(chooser);
    closePalette();
    if (chosen.none)
        return;
    if (m_colorChanged)
        m_colorChanged(chosen);
    setColorValue(chosen);
    sendAction(action(), target());
}

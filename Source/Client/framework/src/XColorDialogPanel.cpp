/*
 * Builds a modal panel with a grid of fixed colour swatches above one wide well that holds the
 * choice. A swatch sends its action to the panel, which copies the swatch's colour into that well.
 */
#include "framework/XColorDialogPanel.h"

#include "framework/XColorSwatches.h"

namespace {

// From the bottom (view coordinates): the chosen colour's well, the
// palette with its first row on top, the panel's buttons.
constexpr int kColumns = 12, kCell = 20, kSwatch = 18, kMargin = 20;
// Counts whole rows only; swatches of a partial last row would land below kGridBottom.
constexpr int kRows = kColorSwatchCount / kColumns;
constexpr int kWellHeight = 30, kGridBottom = kMargin + kWellHeight + 10;
constexpr int kHeight = kGridBottom + kRows * kCell + 12 + 36;

void AddActions(NSClass& cls) { cls.addMethod(NSSelectorFromString("takeSwatchColor:"), &XColorDialogPanel::takeSwatchColor); }

NSRef<NSColor> ColorOf(uint32_t rgb)
{
    // Takes 0xRRGGBB, with red in the high byte.
    return NSColor::colorWithDeviceRed(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1);
}

}

NS_DEFINE_CLASS_FACTORY(XColorDialogPanel, NSModalPanel, AddActions)

XColorDialogPanel::XColorDialogPanel()
    : NSModalPanel(CGRectMake(0, 0, 2 * kMargin + kColumns * kCell, kHeight), "Colours", "OK")
{
    for (int i = 0; i < kColorSwatchCount; ++i) {
        // y grows upwards, so the row is flipped: index 0 starts the top row and index 12 the row
        // beneath it.
        const CGFloat x = kMargin + (i % kColumns) * kCell, y = kGridBottom + (kRows - 1 - i / kColumns) * kCell;
        NSColorWell* swatch = addControl<NSColorWell>(CGRectMake(x, y, kSwatch, kSwatch), kColorSwatchTagBase + i);
        swatch->setColor(ColorOf(XColorSwatches()[size_t(i)]));
        swatch->setTarget(this);
        swatch->setAction(NSSelectorFromString("takeSwatchColor:"));
    }
    m_chosen = addControl<NSColorWell>(CGRectMake(kMargin, kMargin, kColumns * kCell - 2, kWellHeight), kColorWellTag);
}

void XColorDialogPanel::takeSwatchColor(NSObject* sender)
{
    auto* swatch = NSDynamicCast<NSColorWell>(sender);
    // A sender that is no colour well, or has no colour, leaves the choice as it was.
    if (!swatch || swatch == m_chosen || !swatch->color())
        return;
    m_chosen->setColor(NSRef<NSColor>(swatch->color()));
}

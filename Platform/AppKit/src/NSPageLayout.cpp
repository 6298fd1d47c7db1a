/*
 * Lays out a page setup panel with tagged controls for paper, orientation and scale. Orientation
 * starts at Portrait and scale at 100, while the paper pop-up gets no items here.
 */
#include "AppKit/NSPageLayout.h"

#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"

NS_DEFINE_CLASS_FACTORY(NSPageLayout, NSModalPanel, nullptr)

NSPageLayout::NSPageLayout() : NSModalPanel(CGRectMake(0, 0, 360, 156), "Page Setup", "OK")
{
    m_paper = addControl<NSPopUpButton>(CGRectMake(120, 20, 220, 24), kPaperTag);
    m_orientation = addControl<NSPopUpButton>(CGRectMake(120, 56, 220, 24), kOrientationTag);
    m_orientation->addItemWithTitle("Portrait");
    m_orientation->addItemWithTitle("Landscape");
    m_orientation->selectItemAtIndex(0);
    m_scale = addControl<NSTextField>(CGRectMake(120, 92, 80, 22), kScaleTag);
    m_scale->setStringValue("100");
}

#pragma once

#include "AppKit/NSView.h"

#include <string>

class StatusViewControllerMac;
class TNDocWindowStatusController;
class TNDocWindowStatusModel;

// One mode's strip of the status area. Its controls come from the nib and
// are found by tag; any may be missing. Left-anchored controls (without a
// flexible left margin) hide one by one when the strip is too narrow.
class TNStatusViewBaseCocoa : public NSView {
    NS_DECLARE_CLASS(TNStatusViewBaseCocoa)
public:
    enum Tag : NSInteger {
        kScriptIsPausedItemTag = 301,
        kLayoutLabelTag,
        kLayoutButtonTag,
        kViewAsLabelTag,
        kViewAsFormTag,
        kViewAsListTag,
        kViewAsTableTag,
        kPreviewButtonTag,
        kScriptContinueButtonTag,
        kScriptCancelButtonTag,
        kEditExitLayoutButtonTag,
        kModifyButtonTag,
        kTableLabelTag,
        kTableNameTag,
        kIncludeOmitLabelTag,
        kIncludeOmitControlTag,
        kInsertLabelTag,
        kInsertButtonTag,
        kInspectorButtonTag,
        kFormattingBarButtonTag,
        kFieldPickerButtonTag,
        kStencilButtonTag,
        kRecordNumberTag = 330,
        kFoundCountTag,
        kSortStateTag,
        kExitToBrowseTag = 340,
        kDeviceGuidesTag,
    };

    // Tracks the pointer over the strip, in the key window, to keep the arrow.
    TNStatusViewBaseCocoa();

    // Finds the controls by tag and points their actions at the status
    // controller (or this view for the view switches).
    void connectOutlets();
    void ConnectToStatusViewController(StatusViewControllerMac* controller) { m_statusViewController = controller; }
    // The controls' values from the model; the actions go to its controller.
    void connectToStatusModel(TNDocWindowStatusModel* model, NSObject* statusController);
    void refreshFromModel();

    // Takes a new width: right-anchored controls keep their distance to the
    // right edge, then what does not fit is hidden.
    void resizeToWidth(double width);
    void sizeChanged();

    NSView* outlet(Tag tag) const;
    NSView* firstRightAlignedControl() const { return m_firstRightAligned; }
    const std::string& backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(const std::string& name);
    virtual void awakeFromNib() { connectOutlets(); }

    void drawRect(CGContext& context, CGRect dirtyRect) override;
    void mouseEntered(NSEvent& event) override { cursorUpdate(event); }
    void cursorUpdate(NSEvent& event);

    void setViewAs(int mode);

private:
    NSView* m_outlets[kStencilButtonTag - kScriptIsPausedItemTag + 1] {};
    NSView* m_recordNumber = nullptr;
    NSView* m_foundCount = nullptr;
    NSView* m_sortState = nullptr;
    NSView* m_exitToBrowse = nullptr;
    NSView* m_deviceGuides = nullptr;
    NSView* m_firstRightAligned = nullptr;
    StatusViewControllerMac* m_statusViewController = nullptr;
    TNDocWindowStatusModel* m_model = nullptr;
    TNDocWindowStatusController* m_statusController = nullptr;
    std::string m_backgroundImage;
};

#pragma once

// The bridge through which the dialog layer drives its Cocoa windows and
// controls. The dialog layer sees the Cocoa objects only as these opaque
// references; the functions are implemented by the Cocoa side (ClientCocoa),
// which a program links together with this library.

#include "AppKit/NSObject.h"
#include "CoreGraphics/CGGeometry.h"
#include "Plinth/unistring.h"

#include <memory>
#include <string>
#include <vector>

class CocoaDialog;
class CMacCmdTarget;
class CMacDialog;
class CMacEdit;
class CMacListCtrl;
class CMacPropertyPage;
class NSTimer;
class NSView;
class NSWindow;

// The dialog layer's one reference to a Cocoa dialog.
struct CocoaDialogReleaser {
    void operator()(CocoaDialog* cocoaDialog) const;
};
using CocoaDialogRef = std::unique_ptr<CocoaDialog, CocoaDialogReleaser>;

// Dialog windows.
bool CocoaDialogCreate(CMacDialog* dialog, CocoaDialogRef& cocoaDialog, NSView*& contentView,
    const std::string& nibName);
bool CocoaPaneCreate(CocoaDialog* cocoaDialog, CMacPropertyPage* page, NSView*& paneView, unsigned templateId);
int CocoaDialogDoModal(CocoaDialog* cocoaDialog);
void CocoaDialogShowWindow(CocoaDialog* cocoaDialog, bool allowDisable);
void CocoaDialogCascadeWindows(CocoaDialog* cocoaDialog);
void CocoaDialogSetResult(CocoaDialog* cocoaDialog, int code);
int CocoaDialogGetResult(CocoaDialog* cocoaDialog);
// Closes the window and releases the reference.
void CocoaDialogDestroy(CocoaDialogRef& cocoaDialog);
void CocoaDialogSetTitle(CocoaDialog* cocoaDialog, const Vireo::unistring& title);
Vireo::unistring CocoaDialogCopyTitle(CocoaDialog* cocoaDialog);
NSWindow* CocoaGetNSWindow(CocoaDialog* cocoaDialog);
void CocoaDialogSetSecurityIcon(CocoaDialog* cocoaDialog, short kind);
void CocoaSetPaneByIdent(CocoaDialog* cocoaDialog, unsigned templateId);
CMacPropertyPage* CocoaGetActivePane(CocoaDialog* cocoaDialog);
void CocoaHideTabControls(CocoaDialog* cocoaDialog);
// A repeating timer of ticks of 1/60 s, in the default and modal-panel modes.
NSRef<NSTimer> CocoaStartTimer(CocoaDialog* cocoaDialog, unsigned long id, long ticks);

// Controls.
bool CocoaControlCopyRef(NSView* rootView, unsigned id, const char* className, NSRef<NSView>& control);
std::vector<NSRef<NSView>> CocoaControlCopyList(NSView* rootView);
Vireo::unistring CocoaControlCopyStringValue(NSView* control);
void CocoaControlSetStringValue(NSView* control, const Vireo::unistring& text);
bool CocoaControlIsEnabled(NSView* control);
void CocoaControlSetEnabled(NSView* control, bool enabled);
int CocoaButtonState(NSView* button);
void CocoaButtonSetState(NSView* button, int state);
void CocoaViewSetHidden(NSView* rootView, NSView* control, bool hidden);
bool CocoaRadioControlRange(NSView* radio, CMacCmdTarget* target, int& first, int& last);
int CocoaGetFirstResponder(CocoaDialog* cocoaDialog);
void CocoaMakeFirstResponder(CocoaDialog* cocoaDialog, unsigned id);
int CocoaGetControlIDWithKeyEquivalent(CocoaDialog* cocoaDialog, char16_t character);
void CocoaSetKeyEquivalent(NSView* button, char16_t character);
void CocoaSetDefaultButton(CocoaDialog* cocoaDialog, NSView* button);
void CocoaViewInvalidate(NSView* view);
void CocoaPerformClick(NSView* control);
// The frame in screen coordinates, y measured down from the top of the
// window's screen.
bool CocoaGetCtlBounds(NSView* control, CGRect& bounds);
// The alert's chosen button: its 1-based position in the titles.
int CocoaStandardAlert(int style, const Vireo::unistring& title, const Vireo::unistring& message,
    const Vireo::unistring* informative, const Vireo::unistring* const* buttonTitles,
    const Vireo::unistring* const* keyEquivalents, int count);

// Pop-up buttons and combo boxes.
int CocoaGetMenuCount(NSView* control);
int CocoaGetMenuSelection(NSView* control);
void CocoaSetMenuSelection(NSView* control, int index);
int CocoaAddMenuItem(NSView* control, const Vireo::unistring& title);
bool CocoaSetItemText(NSView* control, int index, const Vireo::unistring& title);
bool CocoaEnableMenuItem(NSView* control, int index, bool enabled);
void CocoaResetMenuContents(NSView* control);
int CocoaFindMenu(NSView* control, int start, const Vireo::unistring& text);

// Edit fields.
bool CocoaAddEditCtlFormatter(CMacCmdTarget* target, CMacEdit* editControl, NSView* control);
void CocoaEditCtlDropFormatter(NSView* control);
void CocoaEditCtlSetLimitText(NSView* control, long limit);
void CocoaEditCtlGetSelection(NSView* control, int& start, int& length);
void CocoaEditCtlSetSelection(NSView* control, int start, int length);
void CocoaEditCtlInsertText(NSView* control, const Vireo::unistring& text);

// List tables.
struct CocoaColumnSpec {
    Vireo::unistring title;
    int alignment = 0;
    int width = -1;
    int append = 0;
    int columnId = 0;
    int unused = 0;
    bool checkBox = false;
    bool unused1 = false;
    bool unused2 = false;
    bool pointerTag = false;
    bool breakpoint = false;
};
void CocoaInitializeListControl(CMacListCtrl* control, CMacCmdTarget* target, CocoaDialog* cocoaDialog, NSView* table);
void CocoaUninitializeListControl(NSView* table);
void CocoaAddColumn(NSView* table, const CocoaColumnSpec& spec);
void CocoaSetColumnWidth(NSView* table, int column, int width);
int CocoaGetColumnWidth(NSView* table, int column);
int CocoaTableGetNextSelection(NSView* table, int after);
void CocoaTableSelectItem(NSView* table, int first, bool select, bool extend, int count);
void CocoaAdjustSelection(NSView* table, int row, int count, bool inserted);
bool CocoaIsItemSelected(NSView* table, int row);
int CocoaGetSelectedCount(NSView* table);
void CocoaReloadData(NSView* table, bool scrollToTop);
void CocoaSetSort(NSView* table, bool allow, bool bySwap);
void CocoaHighlightColumn(NSView* table, int column, bool ascending);

// Images by name; null when there is none.
class NSImage;
NSRef<NSImage> CocoaCopyNSImage(const std::string& name);

// A colour well's colour in device RGB.
void CocoaSetColorWellColor(NSView* well, float red, float green, float blue, float alpha);

// The frame of the screen with the menu bar (Cocoa coordinates).
CGRect CocoaScreenWithMenuBarFrame();

// Drawn controls: binds an MFView to its control object, and unbinds it.
class CMacControlBase;
void CocoaInitializeGraphicControl(NSView* view, CMacCmdTarget* target, CMacControlBase* control, bool isStatic);
void CocoaReleaseGraphicControl(NSView* view, CMacControlBase* control);

// A copy of a class-library menu's items in a pop-up button, or its titles
// as a combo box's values.
class CMacMenuBase;
void CocoaAttachMenu(CMacMenuBase* menu, NSView* control);

// Link and colour buttons.
class CMacLinkControl;
class CMacColorButton;
// The handler, retained for its link control.
NSRef<NSObject> CocoaAddLinkCtlButtonHandler(CMacLinkControl* linkControl, NSView* control);
void CocoaSetLinkText(NSView* control, const char16_t* characters, size_t length);
void CocoaAddColorButtonHandler(CMacColorButton* colorButton, NSView* control);
// Shows the named image on a button.
void CocoaSetImage(NSView* control, const std::string& name);

#pragma once

// The calls the Cocoa side makes into the dialog layer. Each does nothing,
// or answers false or null, when the target is null.

#include "Plinth/unistring.h"

#include <functional>

class CMacCmdTarget;
class CMacCmdUI;
class CMacEdit;
class CMacListCtrl;
class CMacPropertyPage;
class NSEvent;
class NSImage;

bool CocoaKeyEvent(CMacCmdTarget* target, NSEvent& event);
// The help key (the first character of resource 329/1159) shows the
// dialog's help; true when the key was the help key.
bool CocoaProcessHelp(CMacCmdTarget* target, NSEvent& event);
// The help key character, 0 when there is none.
char16_t CocoaHelpKey();
void CocoaShowContextualHelp(CMacCmdTarget* dialog);
// (message << 16) | (code & 0xFFFF) reaches the target's OnCmdMsg.
bool CocoaControlEvent(CMacCmdTarget* target, unsigned id, unsigned message, int code, void* extra);
bool CocoaCommandUIEnable(CMacCmdTarget* target, CMacCmdUI* cmdUI);
bool CocoaCommandEnable(CMacCmdTarget* target, unsigned id);
bool CocoaCommandHandled(CMacCmdTarget* target, unsigned id);
bool CocoaCommandPerform(CMacCmdTarget* target, unsigned id);
void CocoaTimerEvent(CMacCmdTarget* target, unsigned long id);
bool CocoaShouldWindowClose(CMacCmdTarget* target);
void CocoaWindowWillShow(CMacCmdTarget* target);
void CocoaWindowWillClose(CMacCmdTarget* target);
void CocoaDialogUpdate();
// What CocoaDialogUpdate does beyond the menus: the dialog framework resets
// the cursor there.
void CocoaSetDialogUpdateHandler(std::function<void()> handler);
bool CocoaTabChangeEvent(CMacPropertyPage* oldPage, CMacPropertyPage* newPage);
Vireo::unistring CocoaGetToolTipForRow(CMacCmdTarget* target, int listId, int row);
bool CocoaIsRadioRange(CMacCmdTarget* target, unsigned id, int* first, int* last);

// Edit controls.
bool CocoaEditCtlFilterChar(CMacEdit* control, char16_t character);
bool CocoaEditCtlValidate(CMacEdit* control);
long CocoaEditCtlGetLimitText(CMacEdit* control);
void CocoaDispalyMaxTextLengthAlert(long maximum);
// Who shows the maximum-length alert (the program's error handling); none
// by default.
void CocoaSetMaxTextLengthAlertHandler(std::function<void(long)> handler);

// List controls.
struct CocoaCellInfo {
    const void* image = nullptr;
    short indent = 0;
    bool bold = false;
    bool italic = false;
    bool checked = false;
    bool separator = false;
    bool greyed = false;
    unsigned char breakpoint = 0;
};
int CocoaGetRowCount(CMacListCtrl* control);
Vireo::unistring CocoaGetCellData(CMacListCtrl* control, int row, int column, CocoaCellInfo* info);
void CocoaSetCheck(CMacListCtrl* control, int row, int column, int value);
void CocoaSetBreakpoint(CMacListCtrl* control, int row);
void CocoaSortList(CMacListCtrl* control, int column);
bool CocoaCanSelectListRow(CMacListCtrl* control, int row);
bool CocoaListIsItemMoveable(CMacListCtrl* control, int row);
bool CocoaListMoveItem(CMacListCtrl* control, int from, int to);

// Drawn controls.
class CGContext;
class CMacStatic;
struct CGRect;
void CocoaMacStaticDraw(CMacStatic* control, CGContext& context, CGRect dirty);

// The interactive form: points in view coordinates, passed on as vertical
// and horizontal whole numbers.
class CMacGraphicControl;
struct CGPoint;
void CocoaGraphicControlDraw(CMacGraphicControl* control, CGContext& context, CGRect dirty);
bool CocoaGraphicControlKeyDown(CMacGraphicControl* control, NSEvent& event);
void CocoaGraphicControlMouseDown(CMacGraphicControl* control, CGPoint where, int clickCount);
void CocoaGraphicControlMouseMoved(CMacGraphicControl* control, CGPoint where);
void CocoaGraphicControlSizeChanged(CMacGraphicControl* control);
bool CocoaGraphicControlMouseTrack(CMacGraphicControl* control, CGPoint where);
bool CocoaGraphicControlMouseAutoScroll(CMacGraphicControl* control, CGPoint where);
void CocoaGraphicControlGetDestinationSize(CMacGraphicControl* control, int& width, int& height);

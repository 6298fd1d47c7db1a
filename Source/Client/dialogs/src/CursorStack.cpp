/*
 * Keeps a fixed-size stack of cursor kinds whose top is the cursor last shown. PushCursor and
 * ChangeCursor adapt the kind to a running script and an open dialog, then go through the Force
 * functions, which write the stack and set the Cocoa cursor. PopCursor shows the entry below
 * again, so pushes and pops have to be paired.
 */
#include "dialogs/CursorStack.h"

#include "framework/CocoaAssists.h"
#include "framework/ShellGlobals.h"
#include "Trellis/ScriptRuntimeBase.h"

#include <cstdlib>

namespace {

unsigned char sStack[kCursorStackSize] = { kCursorArrow };
// Number of entries in use. It does not fall below 1, so sStack[sSp - 1] can be read at any time.
int16_t sSp = 1;
int sOverflow = 0;
unsigned char sShown = kCursorArrow;
unsigned sShowCount = 0;
std::function<CursorScriptState()> sScriptSource;
std::function<bool()> sDialogSource;

CursorScriptState ScriptState()
{
    if (sScriptSource)
        return sScriptSource();
    CursorScriptState s;
    if (gpScriptRuntime) {
        s.running = gpScriptRuntime->IsScriptRunning();
        s.allowAbort = gpScriptRuntime->IsUserAbort();
        s.stepID = gpScriptRuntime->GetCurrentStepID();
    }
    return s;
}

bool DialogOpen()
{
    return sDialogSource ? sDialogSource() : false;
}

unsigned char ScriptCursor(const CursorScriptState& s)
{
    return s.allowAbort && !s.secondAbort ? kCursorCmdPeriod : kCursorBusy;
}

bool ScriptProofKind(unsigned char kind)
{
    return kind == 5 || kind == 7;
}

}

void ForceChangeCursor(unsigned char kind, int)
{
    sStack[sSp - 1] = kind;
    sShown = kind;
    ++sShowCount;
    AssistsSetCocoaCursor(kind);
}

void ForcePushCursor(unsigned char kind, int)
{
    if (sSp >= kCursorStackSize) {
        // Counted so that the matching pop leaves the outer entries alone.
        ++sOverflow;
        return;
    }
    sStack[sSp] = sStack[sSp - 1];
    // Raised before ForceChangeCursor, which writes the top slot: going from 1 to 2, the new kind
    // lands in slot 1 and slot 0 keeps the cursor to return to.
    ++sSp;
    ForceChangeCursor(kind);
}

void ChangeCursor(unsigned char kind)
{
    CursorScriptState s = ScriptState();
    // Kinds 5 and 7 pass unchanged even while a script runs.
    if (s.running && !ScriptProofKind(kind))
        kind = DialogOpen() ? kCursorArrow : ScriptCursor(s);
    ForceChangeCursor(kind);
}

void PushCursor(unsigned char kind)
{
    if (ScriptProofKind(kind)) {
        ForcePushCursor(kind);
        return;
    }
    CursorScriptState s = ScriptState();
    if (s.running) {
        // The sign is dropped, so -18 counts as step 18. At the steps listed here an open dialog
        // does not bring back the arrow.
        int step = std::abs(s.stepID);
        bool dialogStep = step == 18 || step == 19 || step == 20 || step == 129;
        ForcePushCursor(DialogOpen() && !dialogStep ? kCursorArrow : ScriptCursor(s));
        return;
    }
    if (kind == kCursorBusy && sStack[sSp - 1] == kCursorCmdPeriod)
        kind = kCursorCmdPeriod;
    ForcePushCursor(kind);
}

void PopCursor()
{
    // Pushes that found the stack full were the last made, so they are undone first: after two of
    // them, the next two pops leave the cursor alone.
    if (sOverflow > 0) {
        --sOverflow;
        return;
    }
    if (sSp < 2)
        return;
    --sSp;
    ForceChangeCursor(sStack[sSp - 1]);
}

void CursorStackReset()
{
    sSp = 1;
    sStack[0] = kCursorArrow;
    sOverflow = 0;
    sShown = kCursorArrow;
    sShowCount = 0;
}

int CursorStackDepth() { return sSp; }
unsigned char CursorStackTop() { return sStack[sSp - 1]; }
int CursorStackOverflow() { return sOverflow; }
unsigned char CursorShownKind() { return sShown; }
unsigned CursorShowCount() { return sShowCount; }
void SetCursorScriptStateSource(std::function<CursorScriptState()> source) { sScriptSource = std::move(source); }
void SetCursorDialogOpenSource(std::function<bool()> source) { sDialogSource = std::move(source); }

#pragma once

#include <cstdint>
#include <functional>

// The application's cursor as a stack of kinds: 0 arrow, 3 Command-period
// (cancellable work), 4 busy; 5 and 7 are busy kinds a script never replaces.
// Long operations push when they start and pop when they end.

constexpr unsigned char kCursorArrow = 0;
constexpr unsigned char kCursorCmdPeriod = 3;
constexpr unsigned char kCursorBusy = 4;
constexpr int kCursorStackSize = 20;

// What the script rule reads of the running script.
struct CursorScriptState {
    bool running = false;
    bool allowAbort = false;
    bool secondAbort = false;
    int stepID = 0;
};

void ForceChangeCursor(unsigned char kind, int = 0);
void ForcePushCursor(unsigned char kind, int = 0);
void ChangeCursor(unsigned char kind);
void PushCursor(unsigned char kind);
void PopCursor();

// One entry with the arrow; start-up and tests.
void CursorStackReset();
int CursorStackDepth();
unsigned char CursorStackTop();
// Pushes refused because the stack was full and not yet popped.
int CursorStackOverflow();
// The kind last shown and how often a kind was shown.
unsigned char CursorShownKind();
unsigned CursorShowCount();

// Where the script rule reads the script and dialog state; by default the
// session's runtime and the dialog counters.
void SetCursorScriptStateSource(std::function<CursorScriptState()> source);
void SetCursorDialogOpenSource(std::function<bool()> source);

// Busy cursor for a scope.
class CAWaitCursor {
public:
    CAWaitCursor() { ForcePushCursor(kCursorBusy); }
    ~CAWaitCursor() { PopCursor(); }
    CAWaitCursor(const CAWaitCursor&) = delete;
    CAWaitCursor& operator=(const CAWaitCursor&) = delete;
};

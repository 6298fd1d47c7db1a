/*
 * Checks that If and Loop blocks nest properly and writes into each control step the index it
 * jumps to, in one forward pass. InternalScanScript calls itself for each enabled If, Loop and
 * Else, and all calls share the position and two stacks. A stack holds indexes of steps still
 * waiting for their block's end, with a marker where each block begins. Disabled steps are passed
 * over as if absent.
 */
#include "scripts/ScanScript.h"

#include "Trellis/ScriptRuntimeBase.h"

#include <cstdlib>

using Vireo::ScriptRuntimeBase;
using Vireo::TNScriptStep;

namespace {

// Cannot be mistaken for a step, whose index is 0 or more.
constexpr int kMarker = -1;
constexpr Vireo::Error kOutOfPlace(3702);
constexpr Vireo::Error kUnclosed(3703);
constexpr uint16_t kLinkNumber = TNScriptStep::kLink;

// Ignores the sign of the id, so 7 and -7 are the same kind of step.
int StepID(const TNScriptStep& step)
{
    return std::abs(int(step.id));
}

// An index outside the list is passed over.
void Link(Vireo::ScriptStepList& list, int index, int target)
{
    if (TNScriptStep* step = list.Get(int16_t(index))) {
        step->linkIndex = int16_t(target);
        step->SetStateFlag(TNScriptStep::kStateLinked, true);
    }
}

bool IsGoTo(int id)
{
    return id == ScriptRuntimeBase::kStepGoToRecord || id == ScriptRuntimeBase::kStepGoToPortalRow;
}

// Pops a stack down to its block marker at the block's end: Else Ifs and
// go-to steps carry the end in number 0, Exit Loop Ifs link to it.
void CloseBlock(Vireo::ScriptStepList& list, std::vector<int>& stack, int end)
{
    while (!stack.empty()) {
        const int index = stack.back();
        stack.pop_back();
        if (index == kMarker)
            return;
        // Only entries above the newest marker belong to the block being closed; those below it
        // wait for an outer block.
        TNScriptStep* step = list.Get(int16_t(index));
        if (!step)
            continue;
        const int id = StepID(*step);
        if (IsGoTo(id) || id == ScriptRuntimeBase::kStepElseIf)
            step->SetNumericData(kLinkNumber, end);
        else if (id == ScriptRuntimeBase::kStepExitLoopIf)
            Link(list, index, end);
    }
}

// The step whose next branch is at index: the newest Else If or Else of
// the block, or the If itself.
int CurrentBranch(const std::vector<int>& ifStack, int opener)
{
    return ifStack.empty() || ifStack.back() == kMarker ? opener : ifStack.back();
}

}

Vireo::Error ScanScript(const Vireo::ScriptStepListIter& steps)
{
    // Scans from the first step, for callers that don't need to know where the scan stopped.
    int position = 0;
    return ScanScript(steps, position);
}

// On return position is one past the last step read: an End If out of place at index 4 leaves it
// at 5, and an unclosed block leaves it at the step count.
Vireo::Error ScanScript(const Vireo::ScriptStepListIter& steps, int& position)
{
    std::vector<int> loopStack;
    std::vector<int> ifStack;
    return InternalScanScript(steps, loopStack, ifStack, position, -1, -1);
}

// For If, Else If, Else, End If at 0 to 3, the If links to 1, the Else If to 2 and the Else to 3,
// and the Else If also gets 3 as its link number. For Loop, If, Exit Loop If, End If, End Loop at
// 0 to 4, the Loop and End Loop link to each other and the Exit Loop If links to 4.
Vireo::Error InternalScanScript(const Vireo::ScriptStepListIter& steps, std::vector<int>& loopStack,
    std::vector<int>& ifStack, int& position, int opener, int enclosingLoop)
{
    if (!steps)
        return {};
    Vireo::ScriptStepList& list = *steps;
    // Without an opener this is the top level, which matches case 0 below.
    const int openerID = opener < 0 ? 0 : StepID(*list.Get(int16_t(opener)));
    Vireo::Error result;
    bool closed = false;
    while (position < list.Count()) {
        // Moved on before any nested call, so that the call starts at the step after its opener.
        const int j = position++;
        TNScriptStep& step = *list.Get(int16_t(j));
        const int id = StepID(step);
        const bool enabled = step.IsStepEnabled();
        if (enabled && id == ScriptRuntimeBase::kStepIf) {
            // Only the if stack gets a marker, so an Exit Loop If inside this If stays with the
            // loop around it.
            ifStack.push_back(kMarker);
            result = InternalScanScript(steps, loopStack, ifStack, position, j, enclosingLoop);
        } else if (enabled && id == ScriptRuntimeBase::kStepLoop) {
            loopStack.push_back(kMarker);
            // Links the loop to itself until its End Loop is found.
            Link(list, j, j);
            result = InternalScanScript(steps, loopStack, ifStack, position, j, j);
        } else if (enabled && IsGoTo(id)) {
            // Outside a loop there is no end to jump to, which -1 records; inside one the step
            // waits for CloseBlock.
            if (enclosingLoop < 0)
                step.SetNumericData(kLinkNumber, -1);
            else
                loopStack.push_back(j);
        }
        // After a nested block, id is still that of its If or Loop, which no case below acts on,
        // so the scan goes on after the block.
        if (enabled && !result) {
            switch (openerID) {
            case 0:
                if (id == ScriptRuntimeBase::kStepElse || id == ScriptRuntimeBase::kStepEndIf
                    || id == ScriptRuntimeBase::kStepExitLoopIf || id == ScriptRuntimeBase::kStepEndLoop
                    || id == ScriptRuntimeBase::kStepElseIf)
                    result = kOutOfPlace;
                break;
            case ScriptRuntimeBase::kStepLoop:
                if (id == ScriptRuntimeBase::kStepElse || id == ScriptRuntimeBase::kStepEndIf
                    || id == ScriptRuntimeBase::kStepElseIf) {
                    result = kOutOfPlace;
                } else if (id == ScriptRuntimeBase::kStepExitLoopIf) {
                    loopStack.push_back(j);
                } else if (id == ScriptRuntimeBase::kStepEndLoop) {
                    Link(list, j, opener);
                    Link(list, opener, j);
                    CloseBlock(list, loopStack, j);
                    closed = true;
                }
                break;
            case ScriptRuntimeBase::kStepElse:
            case ScriptRuntimeBase::kStepIf:
                if (id == ScriptRuntimeBase::kStepEndIf) {
                    // The last branch jumps to the End If when its condition fails. This must come
                    // before CloseBlock, which empties the block's entries from the stack.
                    Link(list, CurrentBranch(ifStack, opener), j);
                    CloseBlock(list, ifStack, j);
                    closed = true;
                } else if (id == ScriptRuntimeBase::kStepExitLoopIf) {
                    if (enclosingLoop < 0)
                        result = kOutOfPlace;
                    loopStack.push_back(j);
                } else if (id == ScriptRuntimeBase::kStepEndLoop
                    || (openerID == ScriptRuntimeBase::kStepElse
                        && (id == ScriptRuntimeBase::kStepElse || id == ScriptRuntimeBase::kStepElseIf))) {
                    result = kOutOfPlace;
                } else if (id == ScriptRuntimeBase::kStepElse) {
                    Link(list, CurrentBranch(ifStack, opener), j);
                    ifStack.push_back(j);
                    result = InternalScanScript(steps, loopStack, ifStack, position, j, enclosingLoop);
                    // The nested call has read the End If and closed the block, so this level is
                    // finished too.
                    closed = !result;
                } else if (id == ScriptRuntimeBase::kStepElseIf) {
                    Link(list, CurrentBranch(ifStack, opener), j);
                    ifStack.push_back(j);
                }
                break;
            default:
                break;
            }
        }
        if (closed)
            return result;
        if (result)
            return result;
    }
    // The steps ran out before the opener's End If or End Loop.
    if (opener >= 0 && !result)
        return kUnclosed;
    return result;
}

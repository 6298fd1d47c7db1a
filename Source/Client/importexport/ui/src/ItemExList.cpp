/*
 * Runs the one progress task shared by an import, copy or paste of items, held in static members
 * so that nested lists can report to it without being handed it. BeginTask creates the task,
 * SetTaskPhase chooses the text and range of a phase, IncrementTaskStep advances it and tells
 * whether to go on, and EndTask destroys it. The item kind passed in decides the effect: the
 * task's own kind sets the text, while a contained kind mostly moves just the position. With no
 * task running, phase and step calls do nothing and work goes on.
 */
#include "importexport/ItemExList.h"

#include "dialogs/TNTaskHandler.h"

#include "Plinth/Task.h"
#include "Stratum/DBResource.h"

#include <algorithm>
#include <string>

std::unique_ptr<Vireo::Task> ItemExList::mpTask;
ItemExList::TaskType ItemExList::mTaskType = ItemExList::kImportTask;
unsigned ItemExList::mItemTypeStrID = 0;
bool ItemExList::mForImportMapDlg = false;
ItemExList::TaskPhase ItemExList::mTaskPhase = ItemExList::kWriteScrap;
// Compared with mTaskPhase: when the two are equal, a contained list may set the range and its
// members move the position.
ItemExList::TaskPhase ItemExList::mSubtaskPhase = ItemExList::kWriteScrap;
bool ItemExList::mTaskPhaseHasSubtasks = false;
unsigned ItemExList::mTaskDescStrID = 0;
int64_t ItemExList::mnTaskSteps = 0;
int64_t ItemExList::mnTaskStep = 0;

namespace {

constexpr int16_t kStrings = 329;
constexpr int16_t kEllipsis = 890, kStepOfSteps = 1214;
constexpr int32_t kFirstTaskID = 2303;

// The description of a phase, or 0 for a phase of a contained kind.
unsigned Description(ItemExList::TaskPhase phase, bool mainKind)
{
    // The clipboard phases are tested before the kind, so they get their text even when a
    // contained kind reports them.
    if (phase == ItemExList::kWriteScrap)
        return 1213;
    if (phase == ItemExList::kReadScrap)
        return 1206;
    if (!mainKind)
        return 0;
    const ItemExList::TaskType type = ItemExList::mTaskType;
    switch (phase) {
    case ItemExList::kPrepare:
        return 1205;
    case ItemExList::kLoadSource:
        return type == ItemExList::kImportTask ? 1204 : 1207;
    case ItemExList::kCreateDest:
        if (type == ItemExList::kCopyTask)
            return 1210;
        // With mForImportMapDlg set, the two texts of kLoadSource are reused: 1204 here and 1207
        // for kReadDest.
        return ItemExList::mForImportMapDlg ? 1204 : 1208;
    case ItemExList::kReadDest:
        if (type == ItemExList::kPasteTask)
            return 1211;
        if (type == ItemExList::kCopyTask)
            return 1210;
        return ItemExList::mForImportMapDlg ? 1207 : 1209;
    case ItemExList::kDeleteIncomplete:
        return 1212;
    default:
        return 0;
    }
}

}

void ItemExList::BeginTask(TaskType type, unsigned itemKind)
{
    // A begin during a running task is ignored, and the first caller's type and kind stay in
    // force.
    if (mpTask)
        return;
    mTaskType = type;
    mpTask = std::make_unique<Vireo::Task>(&TNTaskHandler::GetDefaultHandler(), kFirstTaskID + type, true, 0, 0);
    mpTask->Begin(nullptr);
    // Cleared for each new task, so a caller that wants the flag must set it after BeginTask.
    mForImportMapDlg = false;
    mItemTypeStrID = itemKind;
    mTaskDescStrID = 0;
}

void ItemExList::RefreshTask()
{
    Vireo::unistring text = Vireo::DBResource::GetResourceString(kStrings, int16_t(mTaskDescStrID));
    if (mTaskPhaseHasSubtasks && mnTaskSteps >= 2) {
        // mnTaskStep counts finished steps, so the one under way is one higher. With 2 of 5
        // finished the text gets 3 and 5; after the fifth, the minimum keeps it at 5 rather than
        // 6.
        const int64_t step = std::min(mnTaskStep + 1, mnTaskSteps);
        text += Vireo::DBResource::SetParamText(kStrings, kStepOfSteps, 1,
            Vireo::unistring::FromUTF8(std::to_string(step)), Vireo::unistring::FromUTF8(std::to_string(mnTaskSteps)));
    } else {
        text += Vireo::DBResource::GetResourceString(kStrings, kEllipsis);
    }
    // With subtasks the steps are told in the text, and the range is emptied for the contained
    // lists to set.
    if (mTaskPhaseHasSubtasks) {
        mpTask->SetRange(0, 0);
        mpTask->SetCurrentValue(0);
    } else {
        mpTask->SetRange(0, mnTaskSteps);
        mpTask->SetCurrentValue(mnTaskStep);
    }
    mpTask->Reset(&text);
}

void ItemExList::SetTaskPhase(TaskPhase phase, int64_t steps, unsigned itemKind, bool hasSubtasks, bool progress)
{
    if (!mpTask)
        return;
    const bool mainKind = itemKind == mItemTypeStrID;
    // This relies on the order of TaskPhase: phases up to kReadScrap belong to the whole task
    // whatever the kind.
    if (phase <= kReadScrap || mainKind)
        mTaskPhase = phase;
    else
        mSubtaskPhase = phase;
    if (const unsigned description = Description(phase, mainKind)) {
        mTaskDescStrID = description;
        mnTaskSteps = steps;
        mnTaskStep = 0;
        mTaskPhaseHasSubtasks = hasSubtasks;
        RefreshTask();
    } else if (mSubtaskPhase == mTaskPhase) {
        // A contained list in the same phase as its container keeps the container's text and only
        // restarts the position: with 12 members it runs from 0 to 12.
        mpTask->SetRange(0, steps);
        mpTask->SetCurrentValue(0);
        mpTask->Reset(nullptr);
    }
    // The cancel test in IncrementTaskStep asks for this too, so a phase set with progress false
    // runs on despite a cancel.
    mpTask->SetAbortable(progress);
}

bool ItemExList::IncrementTaskStep(unsigned itemKind)
{
    if (!mpTask)
        return true;
    const bool mainKind = itemKind == mItemTypeStrID;
    // Kind 0 stands for the task's own steps, for callers that have no item kind to give.
    if (itemKind == 0 || mainKind) {
        ++mnTaskStep;
        if (mTaskPhaseHasSubtasks)
            RefreshTask();
    }
    // While containers are made, a container moves the text and each of
    // its members the position.
    if (mTaskPhaseHasSubtasks && (mainKind || mSubtaskPhase != mTaskPhase)) {
        const TNTaskHandler& handler = TNTaskHandler::GetDefaultHandler();
        return !(handler.IsAborted() && mpTask->IsAbortable());
    }
    return mpTask->Step(mpTask->GetCurrentValue() + 1);
}

void ItemExList::EndTask()
{
    // Begins are not counted: the first call ends the task, whoever began it.
    if (!mpTask)
        return;
    mpTask->End();
    mpTask.reset();
}

void BeginItemCopyTask(unsigned itemKind) { ItemExList::BeginTask(ItemExList::kCopyTask, itemKind); }

void SetItemTaskPrepPhase(int64_t steps, unsigned itemKind)
{
    ItemExList::SetTaskPhase(ItemExList::kPrepare, steps, itemKind, false, true);
}

bool IncrementItemTaskStep(unsigned itemKind) { return ItemExList::IncrementTaskStep(itemKind); }

void EndItemTask() { ItemExList::EndTask(); }

#pragma once

#include "Plinth/Error.h"
#include "Trellis/ItemEx.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vireo {
class Task;
}

// The items of one side of an exchange of schema items, owned by the list;
// and the one progress task that every exchange of the process shares.
class ItemExList : public std::vector<std::unique_ptr<Vireo::ItemEx>> {
public:
    enum TaskType : int { kImportTask = 0, kCopyTask = 1, kPasteTask = 2 };
    enum TaskPhase : int { kWriteScrap = 0, kReadScrap = 1, kPrepare = 2, kLoadSource = 3, kCreateDest = 4,
        kReadDest = 5, kDeleteIncomplete = 6 };
    // Item kinds, by the index of their names in string list 329.
    enum ItemKind : unsigned { kFields = 1197, kTables = 1198, kThemes = 1199, kScriptSteps = 1200 };

    ItemExList() = default;
    virtual ~ItemExList() = default;
    ItemExList(const ItemExList&) = delete;
    ItemExList& operator=(const ItemExList&) = delete;

    // Whether the items hold items of another list (tables hold fields).
    virtual bool IsContainerItemList() const = 0;
    virtual unsigned GetItemTypeStrID() const = 0;
    // Makes this list's items from the source's.
    virtual Vireo::Error CreateFrom(ItemExList& source) = 0;

    // Ignored while a task runs, so that an outer caller's task covers the
    // inner operations.
    static void BeginTask(TaskType type, unsigned itemKind);
    static void SetTaskPhase(TaskPhase phase, int64_t steps, unsigned itemKind, bool hasSubtasks, bool progress);
    // False when the user cancelled.
    static bool IncrementTaskStep(unsigned itemKind);
    static void EndTask();

    static std::unique_ptr<Vireo::Task> mpTask;
    static TaskType mTaskType;
    static unsigned mItemTypeStrID;
    static bool mForImportMapDlg;
    static TaskPhase mTaskPhase;
    static TaskPhase mSubtaskPhase;
    static bool mTaskPhaseHasSubtasks;
    static unsigned mTaskDescStrID;
    static int64_t mnTaskSteps;
    static int64_t mnTaskStep;

private:
    static void RefreshTask();
};

// A copy begun by another subsystem: begin, a preparing phase with one
// step per gathered key, the copy, the end.
void BeginItemCopyTask(unsigned itemKind);
void SetItemTaskPrepPhase(int64_t steps, unsigned itemKind);
bool IncrementItemTaskStep(unsigned itemKind);
void EndItemTask();

/*
 * Keeps a kind number and a caller's pointer for each window, in a table outside the window class.
 * Reads never create an entry and give 0 or null when there is none. The first write for a window
 * creates its entry and clears out those of windows that are gone.
 */
#include "cocoa/TNXPrivateDataAdditions.h"

#include "AppKit/NSWindow.h"

#include <unordered_map>

namespace {

struct TNPrivateNSWindowData {
    const NSWindow* window = nullptr;
    int16_t windowKind = 0;
    // Belongs to the caller: the table stores the pointer and never frees it.
    void* refCon = nullptr;
};

// By window number and window: data of a window that has gone is never
// read for another, and is dropped at the next write.
std::unordered_map<long, TNPrivateNSWindowData>& Table()
{
    static std::unordered_map<long, TNPrivateNSWindowData> table;
    return table;
}

void DropGoneWindows()
{
    std::erase_if(Table(), [](const auto& entry) { return NSWindow::windowWithNumber(entry.first) == nullptr; });
}

TNPrivateNSWindowData* Find(const NSWindow* window)
{
    if (!window)
        return nullptr;
    auto it = Table().find(window->windowNumber());
    // The stored window is compared too, so a new window that has been given an old number does
    // not inherit the old data.
    if (it == Table().end() || it->second.window != window)
        return nullptr;
    return &it->second;
}

TNPrivateNSWindowData* GetOrCreate(NSWindow* window)
{
    if (!window)
        return nullptr;
    if (TNPrivateNSWindowData* data = Find(window))
        return data;
    // The sweep runs only when an entry is about to be added, not when an existing one is changed.
    DropGoneWindows();
    TNPrivateNSWindowData& data = Table()[window->windowNumber()];
    // An entry may still be here from another window with the same number. Overwriting it starts
    // the new window at kind 0 and a null pointer.
    data = TNPrivateNSWindowData { window };
    return &data;
}

}

void* tnxGetWRefCon(const NSWindow* window)
{
    const TNPrivateNSWindowData* data = Find(window);
    return data ? data->refCon : nullptr;
}

void tnxSetWRefCon(NSWindow* window, void* refCon)
{
    if (TNPrivateNSWindowData* data = GetOrCreate(window))
        data->refCon = refCon;
}

int16_t tnxGetWindowKind(const NSWindow* window)
{
    const TNPrivateNSWindowData* data = Find(window);
    return data ? data->windowKind : 0;
}

void tnxSetWindowKind(NSWindow* window, int32_t kind)
{
    if (TNPrivateNSWindowData* data = GetOrCreate(window))
        data->windowKind = int16_t(kind);
}

bool tnxHasPrivateData(const NSWindow* window) { return Find(window) != nullptr; }

/*
 * Finds, counts and brings forward the windows of an open file, first narrowing the file to the
 * Trellis type that owns windows, so a file of another type has none and no call acts on it.
 */
#include "OMDocument.h"

#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"
#include "app/CTNNovaApp.h"

#include <algorithm>
#include <climits>

namespace {

// The cast yields null when the file is not a TNFileUser, and callers must test for that. Const is
// dropped because the window calls need a mutable file.
Vireo::TNFileUser* Solution(const Vireo::DBFileUser& file)
{
    return dynamic_cast<Vireo::TNFileUser*>(const_cast<Vireo::DBFileUser*>(&file));
}

}

void OMDocument::ShowDocument(const Vireo::DBFileUser& file)
{
    Vireo::TNFileUser* solution = Solution(file);
    if (!solution)
        return;
    if (Vireo::TNWindowModel* window = solution->GetDefaultWindow())
        CTNNovaApp::SelectWindow(window);
    else
        CTNNovaApp::OpenDatabaseWindow(*solution, false);
}

void OMDocument::GoToDocument(const Vireo::DBFileUser& file)
{
    Vireo::TNFileUser* solution = Solution(file);
    if (Vireo::TNWindowModel* window = solution ? solution->GetDefaultWindow() : nullptr)
        CTNNovaApp::SelectWindow(window);
}

Vireo::TNWindowModel* OMDocument::GetIndexedWindow(const Vireo::DBFileUser& file, short n)
{
    Vireo::TNFileUser* solution = Solution(file);
    // Testing n below 1 matters for 0, which would pass the size test and then index before the
    // first window.
    if (!solution || n < 1 || size_t(n) > solution->GetWindows().size())
        return nullptr;
    return solution->GetWindows()[size_t(n) - 1];
}

int OMDocument::GetWindowCount(const Vireo::DBFileUser& file)
{
    Vireo::TNFileUser* solution = Solution(file);
    // Capped at 32767 because GetIndexedWindow takes a short, so every counted window can be
    // reached by index.
    return solution ? int(std::min<size_t>(solution->GetWindows().size(), SHRT_MAX)) : 0;
}

Vireo::TNWindowModel* OMDocument::GetNamedWindow(const Vireo::DBFileUser& file, const Vireo::unistring& name)
{
    Vireo::TNFileUser* solution = Solution(file);
    if (!solution)
        return nullptr;
    // With duplicate names the first in GetWindows order wins.
    for (Vireo::TNWindowModel* window : solution->GetWindows())
        if (window->GetWindowName() == name)
            return window;
    return nullptr;
}

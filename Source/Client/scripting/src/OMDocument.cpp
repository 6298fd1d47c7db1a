#include "scripting/OMDocument.h"

#include "Trellis/TNFileUser.h"
#include "app/CTNNovaApp.h"

namespace {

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
    if (!solution || n < 1 || size_t(n) > solution->GetWindows().size())
        return nullptr;
    return solution->GetWindows()[size_t(n) - 1];
}

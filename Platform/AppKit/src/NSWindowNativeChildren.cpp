/*
 * Keeps, by window number, the native widgets placed in each window, with a locator that says
 * where each one goes, and by widget alone an optional filter that decides on presses. Setting a
 * widget keeps it in one window at a time, and a window left without widgets loses its entry.
 */
#include "AppKit/NSWindowNativeChildren.h"

#include <map>

namespace {

std::map<NSInteger, std::map<void*, NSWindowNativeChildren::Locator>>& Children()
{
    static std::map<NSInteger, std::map<void*, NSWindowNativeChildren::Locator>> children;
    return children;
}

std::map<void*, NSWindowNativeChildren::PressFilter>& Filters()
{
    static std::map<void*, NSWindowNativeChildren::PressFilter> filters;
    return filters;
}

}

void NSWindowNativeChildren::set(NSInteger windowNumber, void* widget, Locator locator, PressFilter filter)
{
    if (!widget)
        return;
    // A filter is kept only beside a locator, so a null locator takes the widget out altogether.
    if (filter && locator)
        Filters()[widget] = std::move(filter);
    else
        Filters().erase(widget);
    auto& all = Children();
    // The widget leaves every window before it joins the new one: moved from window 3 to 5, it has
    // no entry under 3.
    for (auto it = all.begin(); it != all.end();) {
        it->second.erase(widget);
        it = it->second.empty() ? all.erase(it) : std::next(it);
    }
    if (locator)
        all[windowNumber][widget] = std::move(locator);
}

void NSWindowNativeChildren::remove(NSInteger windowNumber, void* widget)
{
    auto& all = Children();
    auto window = all.find(windowNumber);
    if (window == all.end())
        return;
    // The filter goes only if the widget was in this window; a late removal from its old window
    // leaves the filter in force.
    if (window->second.erase(widget))
        Filters().erase(widget);
    if (window->second.empty())
        all.erase(window);
}

std::vector<std::pair<void*, NSWindowNativeChildren::Placement>> NSWindowNativeChildren::place(NSInteger windowNumber)
{
    std::vector<std::pair<void*, Placement>> placed;
    std::vector<std::pair<void*, Locator>> locators;
    if (auto window = Children().find(windowNumber); window != Children().end())
        locators.assign(window->second.begin(), window->second.end());
    // A locator may change the lists: each is asked from a copy and kept
    // only while it is still the widget's.
    for (auto& [widget, locator] : locators) {
        std::optional<Placement> where = locator();
        // Looked up afresh, since the locator may have erased the entry found earlier.
        auto window = Children().find(windowNumber);
        if (window == Children().end() || !window->second.count(widget))
            continue;
        // No placement drops the widget, and it is not asked again until set anew.
        if (!where) {
            remove(windowNumber, widget);
            continue;
        }
        placed.emplace_back(widget, *where);
    }
    return placed;
}

bool NSWindowNativeChildren::has(NSInteger windowNumber, void* widget)
{
    auto window = Children().find(windowNumber);
    return window != Children().end() && window->second.count(widget);
}

bool NSWindowNativeChildren::takesPress(void* widget, const Press& press)
{
    auto it = Filters().find(widget);
    if (it == Filters().end())
        return true;
    // The filter may change the lists: it is asked from a copy.
    const PressFilter filter = it->second;
    return filter(press);
}

bool NSWindowNativeChildren::filtersPresses(void* widget)
{
    return Filters().count(widget) > 0;
}

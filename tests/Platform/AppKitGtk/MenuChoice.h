#pragma once

#include "ScreenshotRegion.h"
#include "XServer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

namespace tn::test {

// Whether most of a region (as Region() returns it) shows a selection's
// colour: a highlighted menu item or a selected list row, where the rest of
// a menu or a list is grey or white.
inline bool ShowsSelection(const std::string& pixels)
{
    const size_t all = pixels.size() / 4;
    const size_t coloured = CountRegionPixels(pixels, [](uint32_t p) { return int(p & 0xFF) - int((p >> 16) & 0xFF) > 40; });
    return all && coloured * 2 > all;
}

// The item of an open menu whose row is centred at y, chosen as a user
// chooses it: the pointer rests on another enabled row (otherY) and then on
// the item, each shown highlighted before the next step, then the click,
// and the menu goes. A menu takes the release of a click as a choice once
// the pointer has passed from one of its items to another; a click on the
// first item the pointer came to can be taken as the end of the click that
// opened the menu, and the menu stays. The shot is a file of the caller's;
// shoot is false once the window is no longer shown, ended once the
// program has ended; each step waits up to the seconds given. A click the
// menu did not take (it stays open, and still follows the pointer to the
// other row, so the program is not merely busy) is given again. Empty when
// the menu closed on the click, else the step that did not come.
inline std::string ChooseMenuRow(const std::string& display, unsigned long menu, int y, int otherY,
    const std::string& shot, const std::function<bool(unsigned long, const std::string&)>& shoot,
    const std::function<bool()>& ended, int x = 60, double seconds = 60)
{
    const std::string id = std::to_string(menu);
    auto highlighted = [&](int row) { return ShowsSelection(Region(shot, 2, row - 3, 16, 6)); };
    auto rest = [&](int row, int other) {
        // A move that came before the menu took the pointer is made again,
        // a point aside.
        int nudge = 0;
        bool shown = false;
        WaitUntil(
            [&] {
                if (ended())
                    return true;
                RunToEnd({ "xdotool", "mousemove", "--window", id, std::to_string(x + nudge++ % 2), std::to_string(row) },
                    display);
                shown = shoot(menu, shot) && highlighted(row) && !highlighted(other);
                return shown;
            },
            seconds, 0.1);
        return shown && !ended();
    };
    const auto closed = [&] { return ended() || !shoot(menu, shot); };
    for (int click = 0; click < 3; ++click) {
        if (!rest(otherY, y))
            return closed() ? std::string()
                            : "the menu's row at " + std::to_string(otherY) + " to show highlighted under the pointer";
        if (!rest(y, otherY))
            return closed() ? std::string()
                            : "the menu's item at " + std::to_string(y) + " to show highlighted under the pointer";
        if (RunToEnd({ "xdotool", "click", "1" }, display) != 0)
            return "the click on the menu's item at " + std::to_string(y);
        // The program may end on the item (Quit): the caller looks at how.
        if (WaitUntil(closed, std::min(seconds, 15.0)))
            return {};
    }
    if (WaitUntil(closed, seconds))
        return {};
    return "the menu to close after the click on its item at " + std::to_string(y);
}

}

/*
 * Writes window frames to the user defaults as four numbers under a prefixed key and reads them
 * back, checked. Apart from that, a map in memory ties a window to its autosave name; setting the
 * name neither restores nor saves a frame.
 */
#include "AppKit/NSWindowFrameAutosave.h"

#include "AppKit/NSScreen.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSWindow.h"

#include <cstdio>
#include <map>

namespace {

// The windows' addresses serve only as keys and are not followed.
std::map<const NSWindow*, std::string>& Names()
{
    static std::map<const NSWindow*, std::string> names;
    return names;
}

std::string Key(const std::string& name) { return "NSWindow Frame " + name; }

}

void NSWindowSetFrameAutosaveName(NSWindow& window, const std::string& name)
{
    Names()[&window] = name;
}

std::string NSWindowFrameAutosaveName(const NSWindow& window)
{
    auto it = Names().find(&window);
    return it == Names().end() ? std::string() : it->second;
}

bool NSWindowSetFrameUsingName(NSWindow& window, const std::string& name)
{
    // Without a well-formed stored frame the window keeps the one it has.
    std::optional<CGRect> frame = NSUserDefaultsFrameForKey(Key(name));
    if (!frame)
        return false;
    window.setFrame(*frame);
    return true;
}

void NSWindowSaveFrameUsingName(const NSWindow& window, const std::string& name)
{
    if (name.empty())
        return;
    CGRect f = window.frame();
    char text[128];
    // %g writes six significant digits: 1234.567 is stored as 1234.57.
    std::snprintf(text, sizeof text, "%g %g %g %g", f.origin.x, f.origin.y, f.size.width, f.size.height);
    NSUserDefaults::standardUserDefaults().setStringForKey(text, Key(name));
    Names().erase(&window);
}

void NSWindowCenter(NSWindow& window)
{
    NSScreen* screen = NSScreen::mainScreen();
    if (!screen)
        return;
    CGRect v = screen->visibleFrame();
    CGRect f = window.frame();
    f.origin.x = v.origin.x + (v.size.width - f.size.width) / 2;
    // Two thirds of the spare height go below the window. On a 900 point high area at 0, a 300
    // point window gets y = 400, with 200 points left above it.
    f.origin.y = v.origin.y + (v.size.height - f.size.height) * 2 / 3;
    window.setFrame(f);
}

std::optional<CGRect> NSUserDefaultsFrameForKey(const std::string& key)
{
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    if (!defaults.objectForKey(key))
        return std::nullopt;
    CGRect f;
    // The sizes are tested only once all four numbers were read; "10 20 300 0" is turned down for
    // its height.
    if (std::sscanf(defaults.stringForKey(key).c_str(), "%lf %lf %lf %lf", &f.origin.x, &f.origin.y, &f.size.width,
            &f.size.height)
            != 4
        || f.size.width <= 0 || f.size.height <= 0)
        return std::nullopt;
    return f;
}

std::vector<std::string> NSUserDefaultsFrameKeys()
{
    std::vector<std::string> keys;
    for (const std::string& key : NSUserDefaults::standardUserDefaults().allKeys()) {
        // Must stay the same prefix as in Key, or saved frames are not listed.
        if (key.starts_with("NSWindow Frame "))
            keys.push_back(key);
    }
    return keys;
}

// Takes the whole key, prefix included, as NSUserDefaultsFrameKeys lists it.
void NSUserDefaultsRemoveFrameKey(const std::string& key)
{
    NSUserDefaults::standardUserDefaults().removeObjectForKey(key);
}

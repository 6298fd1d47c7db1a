#pragma once

#include "CoreGraphics/CGGeometry.h"

#include <optional>
#include <string>
#include <vector>

class NSWindow;

// Window frames saved by name in the user defaults, under the key
// "NSWindow Frame " followed by the name, as the text "x y width height".
void NSWindowSetFrameAutosaveName(NSWindow& window, const std::string& name);
std::string NSWindowFrameAutosaveName(const NSWindow& window);
// False (and the frame unchanged) when nothing is saved under the name.
bool NSWindowSetFrameUsingName(NSWindow& window, const std::string& name);
void NSWindowSaveFrameUsingName(const NSWindow& window, const std::string& name);
// Centres the window on the main screen, a little above the middle.
void NSWindowCenter(NSWindow& window);

std::optional<CGRect> NSUserDefaultsFrameForKey(const std::string& key);
std::vector<std::string> NSUserDefaultsFrameKeys();
void NSUserDefaultsRemoveFrameKey(const std::string& key);

#pragma once

#include "framework/XRGBColor.h"

#include "AppKit/NSObject.h"

#include "Plinth/CoordGeometry.h"
#include "Plinth/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct AEDesc;
using AppleEvent = AEDesc;
class NSCursor;
class NSImage;
class NSWindow;

using RGBColor = XRGBColor;

// System colours in 16-bit device RGB; each returns 0.
int GetSystemPrimaryHighlightColor(RGBColor& color);
int GetSystemSecondaryHighlightColor(RGBColor& color);
int GetSystemWindowBackGroundColor(RGBColor& color);

// Replaces the system colours, as a change of appearance would.
void AssistsSetSystemColors(RGBColor primaryHighlight, RGBColor secondaryHighlight, RGBColor windowBackground);

// Components in 0 ... 1 become 16-bit channels (truncated).
void DeviceRGBFromNSColor(double red, double green, double blue, RGBColor& color);

// The longest pause between the clicks of a double click, in seconds.
double GetSystemDoubleClickTime();

namespace XEvt {
// The double-click time in ticks of 1/60 second.
uint32_t GetDblTime();
}

// The visible frame of the screen holding the rectangle (program
// coordinates): the first screen containing it, else the one with the
// largest part of it (the later on a tie; the first even with none).
// Empty without screens.
Vireo::CoordRect GetFrameForScreenContainingRect_Cocoa(const Vireo::CoordRect& rect);
// The main screen's visible frame in screen coordinates; empty without one.
Vireo::XRect GetMainDeviceRect();
enum : int { kNSScreenDepth = 1023, kNSScreenHeight = 1024, kNSScreenWidth = 1025 };
// A property of the window's screen (the main screen without a window);
// 0 for other properties or without a screen.
int GetNSScreenProperty(int property, NSWindow* window);

// Starts the program at path with the arguments (an argument vector, no
// shell); false when it could not be started.
bool LanchAppWithArgs(const std::string& path, const std::vector<std::string>& arguments);
// Whether the application (for an applet, the program at the document's
// path) runs and takes events; its process id then, else -1.
bool AppURLIsOpen(const std::filesystem::path& application, const std::filesystem::path* document, bool applet, int32_t* pid);
void BringAppProcessToFront(int32_t pid);
// Starts the application with the event as its launch event; true when it started.
bool LaunchAppURLWithAEDesc(const std::filesystem::path& application, const AppleEvent& event, bool bringToFront);

// Asks for one folder (creating one allowed when canCreate), the panel
// titled and starting in startFolder: true and the folder in path on OK
// (empty when none was given back), false on cancel.
bool Platform_GetDirectory(bool canCreate, const std::string& title, const std::string& startFolder,
    std::string& path);

// The plain open and save panels. An absent text is not set; absent
// types allow every file. The open panel gives the chosen files (several
// only when multiple), the save panel the chosen file; none on cancel.
std::optional<std::vector<std::filesystem::path>> CocoaDevToolSelectFileDialogRunModal(const std::optional<std::string>& title,
    const std::optional<std::string>& message, const std::optional<std::string>& prompt,
    const std::optional<std::vector<std::string>>& types, bool multiple);
std::optional<std::filesystem::path> CocoaDevToolSpecifyFileDialogRunModal(const std::optional<std::string>& title,
    const std::optional<std::string>& message, const std::optional<std::string>& prompt,
    const std::optional<std::string>& name, const std::optional<std::vector<std::string>>& types, bool allowOtherTypes);

// Shows the folder in the desktop's file browser: its file address goes to
// the address opener (XURLGetOpener) as its one argument, never through a
// shell. False when the folder does not exist or the opener failed.
bool OpenFolderInFinder(const std::string& path);

// Mac Roman byte strings compared by the platform's collation, only the
// given lengths read: 0 when equal, 1 otherwise. Case and diacritics count
// only when asked.
int16_t InternalComparePStr(const uint8_t* a, const uint8_t* b, int32_t lengthA, int32_t lengthB, bool caseSensitive,
    bool diacriticSensitive);
// Equal ignoring case and diacritics: 0, else 1.
int16_t SystemIdenticalText(const uint8_t* a, const uint8_t* b, int32_t lengthA, int32_t lengthB);
// The same for strings whose first byte is their length.
int16_t SystemIdenticalString(const uint8_t* a, const uint8_t* b);
bool SystemEqualString(const uint8_t* a, const uint8_t* b, bool caseSensitive, bool diacriticSensitive);

// Once per user: a browse toolbar the user saved before quick find existed
// gains a flexible space and the quick-find item at its end.
void FixupToolbarForQuickFind();

// The modal window is one the menus still serve: the script editor, the
// scripting workspace or the calculation dialog (by its nib name).
bool AllowModalDialogException();
// The modal window is the conditional-formatting dialog or its text
// format sheet.
bool ConditionalFormattingDialogHack();

// The black backdrop of kiosk mode: one borderless window over every
// screen, behind the normal windows, with the other applications hidden.
// Made once; null when there is none.
extern NSWindow* gKioskWindow;
void CreateKioskModeBackgroundWindow();
void DestroyKioskModeBackgroundWindow();

// The program's own cursors, made once from the bundle's images.
void InitCursors();
// The named image ready for any scale ("name.pdf" names the image
// "name"); null when there is no such image.
NSRef<NSImage> CreateMultiRepImageFromPDF(const std::string& name);
// The cursor of one of the program's cursor ids; null for 10 and above 26.
NSCursor* AssistsMapCocoaCursor(int id);
// False (and nothing set) when the id has no cursor.
bool AssistsSetCocoaCursor(int id);
void SetSystemArrowCursor();

/*
 * Gathers helpers over AppKit, Launch Services and ICU: colours, screen geometry, launching
 * applications, file panels, text comparison, the kiosk backdrop and cursors. The groups are
 * largely independent, and what they remember is held in statics of this file. InitCursors must
 * run before the program's own cursors can be handed out, and the colour getters return built-in
 * defaults until AssistsSetSystemColors replaces them. The int16_t comparison functions return 0
 * for equal and 1 for different, so they can't be used for sorting.
 */
#include "framework/CocoaAssists.h"
#include "framework/XResString.h"
#include "framework/XURL.h"

#include "framework/ScreenConversions.h"

#include "AppKit/NSApplication.h"
#include "Carbon/AppleEvents.h"
#include "Carbon/LaunchServices.h"
#include "AppKit/NSCursor.h"
#include "AppKit/NSImage.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSToolbar.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSWindowController.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <strings.h>
#include <cmath>
#include <filesystem>

#include <unicode/ucol.h>

extern char** environ;

namespace {

// The light blue of selected text, the grey of an inactive selection and
// the window background of the default appearance.
RGBColor sPrimaryHighlight { 0xB5B5, 0xD5D5, 0xFFFF };
RGBColor sSecondaryHighlight { 0xDCDC, 0xDCDC, 0xDCDC };
// 60652 is 0xECEC, the 8-bit grey 0xEC repeated in both bytes, as in the channels above.
RGBColor sWindowBackground { 60652, 60652, 60652 };

constexpr double kDoubleClickInterval = 0.5;

uint16_t Channel(double v)
{
    // Written as a negated test so that NaN gives 0 too, instead of reaching the integer
    // conversion.
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 65535;
    // The product is truncated, not rounded: 0.5 gives 32767.
    return uint16_t(v * 65535);
}

} // namespace

int GetSystemPrimaryHighlightColor(RGBColor& color)
{
    color = sPrimaryHighlight;
    return 0;
}

int GetSystemSecondaryHighlightColor(RGBColor& color)
{
    color = sSecondaryHighlight;
    return 0;
}

int GetSystemWindowBackGroundColor(RGBColor& color)
{
    color = sWindowBackground;
    return 0;
}

void AssistsSetSystemColors(RGBColor primaryHighlight, RGBColor secondaryHighlight, RGBColor windowBackground)
{
    sPrimaryHighlight = primaryHighlight;
    sSecondaryHighlight = secondaryHighlight;
    sWindowBackground = windowBackground;
}

void DeviceRGBFromNSColor(double red, double green, double blue, RGBColor& color)
{
    color = { Channel(red), Channel(green), Channel(blue) };
}

double GetSystemDoubleClickTime()
{
    return kDoubleClickInterval;
}

uint32_t XEvt::GetDblTime()
{
    // The result is in ticks of a sixtieth of a second, so the interval of 0.5 seconds gives 30.
    return uint32_t(std::lround(GetSystemDoubleClickTime() * 60));
}

namespace {

bool Contains(CGRect outer, const Vireo::CoordRect& r)
{
    // Touching edges count as inside, so a rectangle that fills the screen exactly is contained.
    // Both arguments must use NSScreen coordinates.
    return r.left >= outer.origin.x && r.top >= outer.origin.y && r.Right() <= outer.origin.x + outer.size.width
        && r.Bottom() <= outer.origin.y + outer.size.height;
}

double IntersectionArea(CGRect a, const Vireo::CoordRect& r)
{
    Vireo::CoordRect frame { a.origin.x, a.origin.y, a.size.width, a.size.height };
    Vireo::CoordRect i = frame.Intersect(r);
    return i.width * i.height;
}

NSScreen* ScreenOfWindow(NSWindow* window)
{
    if (!window)
        return NSScreen::mainScreen();
    CGRect f = window->frame();
    Vireo::CoordRect r { f.origin.x, f.origin.y, f.size.width, f.size.height };
    NSScreen* best = nullptr;
    // Starting below 0 lets a screen with no overlap be picked, so a window that lies off all
    // screens gets the first one listed. On equal areas the earlier screen stays.
    double bestArea = -1;
    for (const NSRef<NSScreen>& s : NSScreen::screens()) {
        double area = IntersectionArea(s->frame(), r);
        if (area > bestArea) {
            best = s.get();
            bestArea = area;
        }
    }
    return best ? best : NSScreen::mainScreen();
}

} // namespace

Vireo::CoordRect GetFrameForScreenContainingRect_Cocoa(const Vireo::CoordRect& rect)
{
    std::vector<NSRef<NSScreen>> screens = NSScreen::screens();
    if (screens.empty())
        return {};
    // Screen frames and the caller's rectangle use opposite vertical directions, so the input is
    // flipped here and the answer is flipped back at the end.
    Vireo::CoordRect onScreen = FlipScreenRect(rect);
    NSScreen* chosen = nullptr;
    // A screen that holds the whole rectangle wins at once. Overlaps are compared only if none
    // does, as when the rectangle straddles two screens.
    for (const NSRef<NSScreen>& s : screens) {
        if (Contains(s->frame(), onScreen)) {
            chosen = s.get();
            break;
        }
    }
    if (!chosen) {
        double best = -1;
        for (const NSRef<NSScreen>& s : screens) {
            double area = IntersectionArea(s->frame(), onScreen);
            // With >= the later screen wins a tie, unlike in ScreenOfWindow.
            if (area >= best) {
                best = area;
                chosen = s.get();
            }
        }
        // An overlap of 0 also passes the test against -1, so the loop has picked a screen even if
        // none is touched. That pick is replaced by the first screen.
        if (best <= 0)
            chosen = screens.front().get();
    }
    // The visible frame leaves out the menu bar and the Dock, so the result can be smaller than
    // the screen that was matched.
    CGRect v = chosen->visibleFrame();
    return FlipScreenRect({ v.origin.x, v.origin.y, v.size.width, v.size.height });
}

Vireo::XRect GetMainDeviceRect()
{
    NSScreen* main = NSScreen::mainScreen();
    if (!main)
        return {};
    CGRect v = main->visibleFrame();
    // The values are given as top, left, bottom, right and stay in NSScreen coordinates, with no
    // flip as in GetFrameForScreenContainingRect_Cocoa.
    return { int16_t(v.origin.y), int16_t(v.origin.x), int16_t(v.origin.y + v.size.height),
        int16_t(v.origin.x + v.size.width) };
}

int GetNSScreenProperty(int property, NSWindow* window)
{
    NSScreen* screen = ScreenOfWindow(window);
    if (!screen)
        return 0;
    switch (property) {
    case kNSScreenDepth:
        // Only two answers are possible: a depth up to 16 reports 16, and a larger one such as 24
        // reports 32.
        return screen->depth() < 17 ? 16 : 32;
    case kNSScreenHeight:
        return int(screen->frame().size.height);
    case kNSScreenWidth:
        return int(screen->frame().size.width);
    default:
        return 0;
    }
}

bool LanchAppWithArgs(const std::string& path, const std::vector<std::string>& arguments)
{
    return LSLaunchExecutable(path, arguments) == noErr;
}

bool AppURLIsOpen(const std::filesystem::path& application, const std::filesystem::path* document, bool applet, int32_t* pid)
{
    // Set before the search, so the caller finds -1 whenever the function returns false.
    if (pid)
        *pid = -1;
    // An applet is recognised by its document path instead of the application path, provided a
    // document was given. Without one the application path is used even for an applet.
    const std::filesystem::path& wanted = applet && document ? *document : application;
    for (const AERunningProcess& p : AERunningProcesses())
        if (p.application == wanted) {
            if (pid)
                *pid = p.pid;
            return true;
        }
    return false;
}

void BringAppProcessToFront(int32_t pid)
{
    AESetFrontProcess(pid);
}

bool LaunchAppURLWithAEDesc(const std::filesystem::path& application, const AppleEvent& event, bool bringToFront)
{
    return LSOpenApplication(application, &event, bringToFront ? kLSLaunchDefaults : kLSLaunchDefaults | kLSLaunchDontSwitch)
        == noErr;
}

bool Platform_GetDirectory(bool canCreate, const std::string& title, const std::string& startFolder, std::string& path)
{
    constexpr int16_t kChooseButton = 3127;
    auto panel = NSMake<NSOpenPanel>();
    panel->setCanChooseFiles(false);
    panel->setCanChooseDirectories(true);
    panel->setAllowsMultipleSelection(false);
    panel->setCanCreateDirectories(canCreate);
    panel->setTitle(title);
    panel->setDirectoryURL(startFolder);
    panel->setPrompt(XGetResString(329, kChooseButton).ToUTF8());
    // A cancelled panel leaves the caller's path as it was.
    if (panel->runModal() != NSModalResponseOK)
        return false;
    path = panel->URLs().empty() ? std::string() : panel->URLs().front().string();
    return true;
}

namespace {

void SetPanelTexts(NSSavePanel& panel, const std::optional<std::string>& title, const std::optional<std::string>& message,
    const std::optional<std::string>& prompt, const std::optional<std::vector<std::string>>& types)
{
    // An absent value leaves the panel's own default in place, while a present but empty one is
    // still set.
    if (title)
        panel.setTitle(*title);
    if (message)
        panel.setMessage(*message);
    if (prompt)
        panel.setPrompt(*prompt);
    if (types)
        panel.setAllowedFileTypes(*types);
}

}

std::optional<std::vector<std::filesystem::path>> CocoaDevToolSelectFileDialogRunModal(const std::optional<std::string>& title,
    const std::optional<std::string>& message, const std::optional<std::string>& prompt,
    const std::optional<std::vector<std::string>>& types, bool multiple)
{
    auto panel = NSMake<NSOpenPanel>();
    panel->setCanChooseFiles(true);
    panel->setCanChooseDirectories(false);
    panel->setAllowsMultipleSelection(multiple);
    // Other file types are allowed exactly when the caller gave no list of types.
    panel->setAllowsOtherFileTypes(!types);
    SetPanelTexts(*panel, title, message, prompt, types);
    // Cancelling and choosing nothing both give nullopt, so a caller that gets a list can read its
    // first entry.
    if (panel->runModal() != NSModalResponseOK || panel->URLs().empty())
        return std::nullopt;
    return panel->URLs();
}

std::optional<std::filesystem::path> CocoaDevToolSpecifyFileDialogRunModal(const std::optional<std::string>& title,
    const std::optional<std::string>& message, const std::optional<std::string>& prompt,
    const std::optional<std::string>& name, const std::optional<std::vector<std::string>>& types, bool allowOtherTypes)
{
    auto panel = NSMake<NSSavePanel>();
    panel->setAllowsOtherFileTypes(allowOtherTypes);
    SetPanelTexts(*panel, title, message, prompt, types);
    if (name)
        panel->setNameFieldStringValue(*name);
    // The panel only picks a path; creating or writing the file is left to the caller.
    if (panel->runModal() != NSModalResponseOK || panel->URL().empty())
        return std::nullopt;
    return panel->URL();
}

bool OpenFolderInFinder(const std::string& path)
{
    std::error_code ec;
    // The error_code overload reports a missing folder as false instead of throwing.
    if (path.empty() || !std::filesystem::is_directory(path, ec))
        return false;
    std::string address = "file://" + XURLAddPercentEscapes(std::filesystem::absolute(path, ec).string());
    return XURLRunOpener(address) == 0;
}

// ---- Text comparison

namespace {

// The characters of Mac Roman bytes 0x80 to 0xFF.
const char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7,
    0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5,
    0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9,
    0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248,
    0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7,
    0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD,
    0x02DB, 0x02C7,
};

std::u16string FromMacRoman(const uint8_t* bytes, int32_t length)
{
    std::u16string text;
    // A null pointer or a length of 0 or less gives an empty text, which lets the comparison
    // functions take null strings.
    if (!bytes || length <= 0)
        return text;
    text.reserve(size_t(length));
    // Bytes below 0x80 are ASCII and pass through; the others index the table from 0x80, so 0x80
    // itself reads entry 0, which is 0x00C4. Each byte becomes one UTF-16 unit.
    for (int32_t i = 0; i < length; ++i)
        text.push_back(bytes[i] < 0x80 ? char16_t(bytes[i]) : kMacRomanHigh[bytes[i] - 0x80]);
    return text;
}

// One collator per set of options, made on first use.
UCollator* Collator(bool caseSensitive, bool diacriticSensitive)
{
    struct Owned {
        UCollator* collator = nullptr;
        ~Owned()
        {
            if (collator)
                ucol_close(collator);
        }
    };
    // The array owns the collators and closes them when the program ends; callers only borrow the
    // pointers.
    static Owned collators[4];
    // The two flags form the index: case adds 2 and diacritics add 1, so both together use slot 3.
    Owned& slot = collators[(caseSensitive ? 2 : 0) + (diacriticSensitive ? 1 : 0)];
    if (slot.collator)
        return slot.collator;
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("", &status);
    if (U_FAILURE(status))
        return nullptr;
    // ICU strengths build on each other: primary compares base letters, secondary adds accents and
    // tertiary adds case. Case without accents fits none of them, so it uses primary strength with
    // the separate case level switched on. With both flags off, "e", "E" and an accented "e" are
    // all equal.
    ucol_setStrength(collator, diacriticSensitive ? (caseSensitive ? UCOL_TERTIARY : UCOL_SECONDARY) : UCOL_PRIMARY);
    if (caseSensitive && !diacriticSensitive)
        ucol_setAttribute(collator, UCOL_CASE_LEVEL, UCOL_ON, &status);
    slot.collator = collator;
    return collator;
}

bool NibNameIsOneOf(std::initializer_list<const char*> names)
{
    // Only a modal window with a controller and a nib name can match; with no application object
    // or no modal window the answer is false.
    NSWindow* modal = NSApp ? NSApp->modalWindow() : nullptr;
    NSWindowController* controller = modal ? modal->windowController() : nullptr;
    if (!controller || controller->windowNibName().empty())
        return false;
    const std::string& nib = controller->windowNibName();
    for (const char* name : names)
        if (strcasecmp(nib.c_str(), name) == 0)
            return true;
    return false;
}

}

int16_t InternalComparePStr(const uint8_t* a, const uint8_t* b, int32_t lengthA, int32_t lengthB, bool caseSensitive,
    bool diacriticSensitive)
{
    std::u16string left = FromMacRoman(a, lengthA), right = FromMacRoman(b, lengthB);
    UCollator* collator = Collator(caseSensitive, diacriticSensitive);
    // With no collator the texts are compared unit by unit, so case and accents then count
    // whatever the flags say.
    if (!collator)
        return left == right ? 0 : 1;
    UCollationResult result = ucol_strcoll(collator, reinterpret_cast<const UChar*>(left.data()), int32_t(left.size()),
        reinterpret_cast<const UChar*>(right.data()), int32_t(right.size()));
    return result == UCOL_EQUAL ? 0 : 1;
}

int16_t SystemIdenticalText(const uint8_t* a, const uint8_t* b, int32_t lengthA, int32_t lengthB)
{
    return InternalComparePStr(a, b, lengthA, lengthB, false, false);
}

int16_t SystemIdenticalString(const uint8_t* a, const uint8_t* b)
{
    // The arguments are Pascal strings, whose first byte is the length. The bytes 3, 'a', 'b', 'c'
    // are passed on as 3 characters starting at a + 1, and a null pointer counts as an empty
    // string.
    return InternalComparePStr(a ? a + 1 : nullptr, b ? b + 1 : nullptr, a ? a[0] : 0, b ? b[0] : 0, false, false);
}

bool SystemEqualString(const uint8_t* a, const uint8_t* b, bool caseSensitive, bool diacriticSensitive)
{
    return InternalComparePStr(a ? a + 1 : nullptr, b ? b + 1 : nullptr, a ? a[0] : 0, b ? b[0] : 0, caseSensitive,
               diacriticSensitive)
        == 0;
}

// ---- Modal-dialog exceptions

bool AllowModalDialogException() { return NibNameIsOneOf({ "EditScriptsModal", "ScriptingWorkspace", "CalcDialog" }); }

bool ConditionalFormattingDialogHack() { return NibNameIsOneOf({ "IDD_CONDITIONAL_FORMATTING", "IDD_TEXT_FORMAT_FOR_CF" }); }

void FixupToolbarForQuickFind()
{
    static constexpr const char* kConverted = "QuickFindConversion";
    static constexpr const char* kToolbar = "mainToolbar";
    static constexpr const char* kQuickFind = "QuickFindToolbarItemIdentifier";
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    // The stored flag makes this a one-time step, so a user who later removes the item from the
    // toolbar does not get it back.
    if (defaults.boolForKey(kConverted))
        return;
    std::vector<std::string> items = NSToolbar::SavedItemIdentifiers(kToolbar);
    // With no saved layout there is nothing to convert. A saved one that lacks the item gets it at
    // the end, after a flexible space that takes up the room between.
    if (!items.empty() && std::find(items.begin(), items.end(), kQuickFind) == items.end()) {
        items.push_back(NSToolbar::kFlexibleSpaceItemIdentifier);
        items.push_back(kQuickFind);
        NSToolbar::SaveItemIdentifiers(kToolbar, items);
    }
    // The flag is set even if the layout was left alone, so the check is not repeated at the next
    // start.
    defaults.setBoolForKey(true, kConverted);
    defaults.synchronize();
}

// ---- Kiosk backdrop

NSWindow* gKioskWindow = nullptr;

namespace {

NSRef<NSWindow>& KioskWindow()
{
    // This reference owns the window, while gKioskWindow is a plain pointer to the same object.
    // The two must be set and cleared together.
    static NSRef<NSWindow> window;
    return window;
}

} // namespace

void CreateKioskModeBackgroundWindow()
{
    // A second call while the backdrop exists does nothing, and keeps its frame even if the
    // screens have changed.
    if (gKioskWindow)
        return;
    CGRect all {};
    bool first = true;
    for (const NSRef<NSScreen>& screen : NSScreen::screens()) {
        CGRect f = screen->frame();
        // The first frame is taken as it is, because a union begun with the zero rectangle would
        // always include the point 0, 0.
        if (first) {
            all = f;
            first = false;
            continue;
        }
        // The union is formed from edges, since origins can be negative: screens spanning 0 to
        // 1000 and -800 to 0 give a left edge of -800 and a width of 1800.
        double left = std::min(all.origin.x, f.origin.x);
        double bottom = std::min(all.origin.y, f.origin.y);
        double right = std::max(all.origin.x + all.size.width, f.origin.x + f.size.width);
        double top = std::max(all.origin.y + all.size.height, f.origin.y + f.size.height);
        all = { { left, bottom }, { right - left, top - bottom } };
    }
    auto window = NSMake<NSWindow>(all);
    window->setStyleMask(NSWindowStyleMaskBorderless);
    if (NSApp)
        NSApp->hideOtherApplications(nullptr);
    window->setBackgroundColor(0, 0, 0);
    window->setLevel(CGWindowLevelForKey(4) - 1);
    // Ordering to the back places the window behind others of its own level, as a backdrop needs.
    window->orderBack(nullptr);
    // The owner is stored before the local reference ends, otherwise gKioskWindow would point to a
    // window already released.
    KioskWindow() = window;
    gKioskWindow = window.get();
}

void DestroyKioskModeBackgroundWindow()
{
    if (!gKioskWindow)
        return;
    // The window is taken off the screen while the plain pointer is still valid; clearing both
    // references then lets a later call create a new one.
    gKioskWindow->orderOut(nullptr);
    KioskWindow() = nullptr;
    gKioskWindow = nullptr;
}

// ---- Cursors

namespace {

// The program's own cursors. They are null until InitCursors has run, and one whose image isn't
// found stays null.
struct Cursors {
    NSRef<NSCursor> busy, commandPeriod, formatPainter, formatPainterText, hotspot, newline, upperLeft, upperRight,
        magnifyPlus, magnifyMinus;
};

Cursors& ProgramCursors()
{
    static Cursors cursors;
    return cursors;
}

NSRef<NSCursor> MakeCursor(NSRef<NSImage> image, bool centred)
{
    if (!image)
        return nullptr;
    // The hot spot is one point in from the corner, or the middle of the image if centred: 16 by
    // 16 gives 8, 8.
    CGPoint hot { 1, 1 };
    if (centred)
        hot = { image->size().width / 2, image->size().height / 2 };
    return NSMake<NSCursor>(std::move(image), hot);
}

} // namespace

NSRef<NSImage> CreateMultiRepImageFromPDF(const std::string& name)
{
    // The bundle keeps bitmaps drawn for every scale; the ".pdf" of the
    // name only says the image scales.
    std::string base = name;
    // The size test leaves a name that is just ".pdf" alone, as nothing would remain to look up.
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".pdf") == 0)
        base.resize(base.size() - 4);
    return NSImage::imageNamed(base);
}

void InitCursors()
{
    Cursors& c = ProgramCursors();
    // The busy cursor stands for the whole set, so later calls return here. If its image was
    // missing, the next call makes all the cursors again.
    if (c.busy)
        return;
    c.busy = MakeCursor(NSImage::imageNamed("busy_cursor"), false);
    c.commandPeriod = MakeCursor(NSImage::imageNamed("command_period_cursor"), false);
    c.formatPainter = MakeCursor(CreateMultiRepImageFromPDF("format_painter_cursor.pdf"), false);
    c.formatPainterText = MakeCursor(CreateMultiRepImageFromPDF("format_painter_text_cursor.pdf"), false);
    c.hotspot = MakeCursor(NSImage::imageNamed("hotspot_cursor"), false);
    c.newline = MakeCursor(NSImage::imageNamed("new_line_cursor"), false);
    c.upperLeft = MakeCursor(NSImage::imageNamed("upper_left_cursor"), true);
    c.upperRight = MakeCursor(NSImage::imageNamed("upper_right_cursor"), true);
    c.magnifyPlus = MakeCursor(NSImage::imageNamed("magnify_plus_cursor"), true);
    c.magnifyMinus = MakeCursor(NSImage::imageNamed("magnify_minus_cursor"), true);
}

NSCursor* AssistsMapCocoaCursor(int id)
{
    const Cursors& c = ProgramCursors();
    // Several ids share a cursor, such as 4 to 7 for the busy one. Id 10 and ids outside 0 to 26
    // have none and give null, as does a program cursor that isn't loaded. The pointers are
    // borrowed and must not be released by the caller.
    switch (id) {
    case 0: return NSCursor::arrowCursor();
    case 1: return NSCursor::IBeamCursor();
    case 2: return NSCursor::crosshairCursor();
    case 3: return c.commandPeriod.get();
    case 4: case 5: case 6: case 7: return c.busy.get();
    case 8: case 19: return NSCursor::resizeUpDownCursor();
    case 9: case 13: case 18: return NSCursor::resizeLeftRightCursor();
    case 11: return NSCursor::openHandCursor();
    case 12: case 14: return NSCursor::closedHandCursor();
    case 15: return NSCursor::pointingHandCursor();
    case 16: return c.formatPainter.get();
    case 17: return c.formatPainterText.get();
    case 20: return c.upperLeft.get();
    case 21: return c.upperRight.get();
    case 22: return c.magnifyMinus.get();
    case 23: return c.magnifyPlus.get();
    case 24: return c.newline.get();
    case 25: return c.hotspot.get();
    case 26: return NSCursor::dragCopyCursor();
    default: return nullptr;
    }
}

bool AssistsSetCocoaCursor(int id)
{
    NSCursor* cursor = AssistsMapCocoaCursor(id);
    // With no cursor for the id, the one now showing stays and the caller is told by false.
    if (!cursor)
        return false;
    cursor->set();
    return true;
}

void SetSystemArrowCursor()
{
    NSCursor::arrowCursor()->set();
}

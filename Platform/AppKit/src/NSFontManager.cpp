/*
 * Lists the installed families and faces through fontconfig and ties the selected font to the
 * shared font panel. setSelectedFont records the font and shows it in the panel if there is one;
 * the panel calls sendAction when its choice changes, and the receiver can pass its fonts to
 * convertFont to have the choice applied. Of the methods here only orderFrontFontPanel creates the
 * panel.
 */
#include "AppKit/NSFontManager.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSFontPanel.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <set>

NS_DEFINE_CLASS(NSFontManager, NSObject, nullptr)

namespace {

// These deleters let unique_ptr free fontconfig's objects on each way out of a function.
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// The installed fonts matching the pattern, with the objects asked for.
std::unique_ptr<FcFontSet, FontSetDeleter> List(FcPattern* pattern, FcObjectSet* objects)
{
    // FcInit returns at once when the library is already loaded, so calling it each time costs
    // little.
    if (!FcInit())
        return {};
    return std::unique_ptr<FcFontSet, FontSetDeleter>(FcFontList(nullptr, pattern, objects));
}

std::string StringOf(FcPattern* font, const char* object)
{
    // The string found belongs to the pattern and goes with it, so it is copied. Only the first
    // value is read: a font with several family names counts under its first.
    FcChar8* value = nullptr;
    return FcPatternGetString(font, object, 0, &value) == FcResultMatch && value
        ? std::string(reinterpret_cast<const char*>(value))
        : std::string();
}

int IntegerOf(FcPattern* font, const char* object, int otherwise)
{
    int value = otherwise;
    return FcPatternGetInteger(font, object, 0, &value) == FcResultMatch ? value : otherwise;
}

}

NSFontManager& NSFontManager::sharedFontManager()
{
    static NSRef<NSFontManager> manager = NSMake<NSFontManager>();
    return *manager;
}

std::vector<std::string> NSFontManager::availableFontFamilies() const
{
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    auto fonts = pattern && objects ? List(pattern.get(), objects.get()) : nullptr;
    // Each installed face brings its family again; the set drops the repeats and sorts the names.
    std::set<std::string> families;
    for (int i = 0; fonts && i < fonts->nfont; ++i)
        if (std::string family = StringOf(fonts->fonts[i], FC_FAMILY); !family.empty())
            families.insert(family);
    return { families.begin(), families.end() };
}

std::vector<std::string> NSFontManager::availableMembersOfFontFamily(const std::string& family) const
{
    if (family.empty())
        return {};
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr));
    if (!pattern || !objects)
        return {};
    // The pattern limits the search to this family, while the object set says which properties
    // come back.
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    auto fonts = List(pattern.get(), objects.get());
    bool regular = false;
    std::set<std::string> others;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        // A font that lacks one of these properties is taken as regular, upright or of normal
        // width.
        const int weight = IntegerOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
        const bool upright = IntegerOf(font, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN;
        const bool normalWidth = IntegerOf(font, FC_WIDTH, FC_WIDTH_NORMAL) == FC_WIDTH_NORMAL;
        // The plain face goes by one name whatever the font calls it (Book, Roman…).
        if (upright && normalWidth && (weight == FC_WEIGHT_REGULAR || weight == FC_WEIGHT_BOOK)) {
            regular = true;
            continue;
        }
        // A face without a style name could not be chosen by name, so it is left out.
        if (std::string style = StringOf(font, FC_STYLE); !style.empty())
            others.insert(style);
    }
    std::vector<std::string> faces;
    if (regular)
        faces.push_back("Regular");
    // Regular comes first and the rest follow in sorted order: Oblique, Book and Bold give
    // Regular, Bold, Oblique.
    faces.insert(faces.end(), others.begin(), others.end());
    return faces;
}

void NSFontManager::setSelectedFont(NSRef<NSFont> font, bool isMultiple)
{
    m_selected = std::move(font);
    m_multiple = isMultiple;
    // The selection is kept even without a panel, for one opened later. An empty font clears it
    // but leaves the panel's display alone.
    if (NSFontPanel* panel = fontPanel(false); panel && m_selected)
        panel->setPanelFont(*m_selected, isMultiple);
}

NSRef<NSFont> NSFontManager::convertFont(const NSFont& font) const
{
    if (NSFontPanel* panel = fontPanel(false))
        return panel->panelConvertFont(font);
    // With no panel there is no choice to apply, so the caller gets a new reference to the same
    // font, not a copy.
    return NSRef<NSFont>(const_cast<NSFont*>(&font));
}

bool NSFontManager::sendAction()
{
    // The receiver may drop its references to the manager while the action runs.
    NSRef<NSFontManager> keepAlive(this);
    return NSApplication::sharedApplication().sendAction(m_action, m_target, this);
}

NSFontPanel* NSFontManager::fontPanel(bool create) const
{
    return create || NSFontPanel::sharedFontPanelExists() ? NSFontPanel::sharedFontPanel() : nullptr;
}

void NSFontManager::orderFrontFontPanel(NSObject*)
{
    // The panel is made if need be and filled before it comes to the front.
    NSFontPanel* panel = fontPanel(true);
    if (m_selected)
        panel->setPanelFont(*m_selected, m_multiple);
    panel->makeKeyAndOrderFront(this);
}

/*
 * Saves, reverts and copies the theme of the layout shown in a document window. Saving runs as a
 * chain in which a step starts only if the ones before it succeeded: open the layout, ask the
 * user, find the theme's member in the file, write the styles and a preview picture, then commit.
 * Any error after the member object exists aborts it, so styles and picture reach the file
 * together or not at all. Only after the commit are the layout's changes declared saved and its
 * styles passed on to other layouts with the same theme name.
 */
#include "layoutmode/LayoutCommands.h"

#include "app/CTNRegistry.h"
#include "app/GenPrefs2Type.h"
#include "app/GenPrefsType.h"
#include "dialogs/TNError.h"
#include "docwindow/DocViewController.h"
#include "docwindow/GridView.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/BadgeView.h"
#include "layoutmode/DynamicGuideLayer.h"
#include "layoutmode/SelectionLayer.h"
#include "layoutmode/SelectionViewManager.h"
#include "text/XGraphicsTextEmulation.h"

#include "AppKit/NSAlert.h"
#include "DesignSurface/LayoutBackgroundView.h"
#include "DesignSurface/LayoutView.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Plinth/QuadChar.h"
#include "Stratum/DBError.h"
#include "Stratum/DBResource.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNThemeCatalog.h"

#include <cairo.h>
#include <initializer_list>
#include <vector>

namespace {

constexpr int16_t kLayoutStrings = 329, kSaveThemeMessage = 607, kSaveThemeDoNotAsk = 608;
constexpr int16_t kUserCancelled = 1;
constexpr double kPreviewWidth = 368, kPreviewHeight = 306;

// Cairo hands over the PNG in pieces and may call this many times, so each piece is appended to
// the vector behind the closure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The save-theme alert: true to go on.
bool ConfirmSaveTheme()
{
    if (gGenPrefs.noConfirmSaveTheme)
        return true;
    NSRef<NSAlert> alert(new NSAlert());
    alert->setMessageText(Vireo::DBResource::GetResourceString(kLayoutStrings, kSaveThemeMessage).ToUTF8());
    // Save has to be added first: the test below takes NSAlertFirstButtonReturn as consent, and
    // that is the first button added.
    alert->addButtonWithTitle("Save", "\r");
    alert->addButtonWithTitle("Cancel", "\x1b");
    alert->setShowsSuppressionButton(true);
    alert->setSuppressionTitle(Vireo::DBResource::GetResourceString(kLayoutStrings, kSaveThemeDoNotAsk).ToUTF8());
    const NSModalResponse response = alert->runModal();
    if (response != NSAlertFirstButtonReturn)
        return false;
    // Reached only after Save. Ticking the box and then cancelling stores nothing, so the alert
    // appears again next time.
    if (alert->suppressionState()) {
        gGenPrefs.noConfirmSaveTheme = 1;
        GenPrefs2Type prefs2;
        CTNRegistry().WriteGenPrefs(CTNRegistry::kGeneralOptionsOnly, gGenPrefs, prefs2, gGenPrefs, prefs2);
    }
    return true;
}

// Walks the tree depth first and gathers badges at any depth, including badges inside badges. The
// view passed in is not tested itself. The pointers are borrowed and hold only while the view tree
// stays as it is.
void CollectBadges(IView& view, std::vector<IView*>& out)
{
    for (const auto& child : view.GetChildren()) {
        if (dynamic_cast<BadgeView*>(child.get()))
            out.push_back(child.get());
        CollectBadges(*child, out);
    }
}

// Hides the badges and the selection's layers while the picture is taken.
class HiddenForPicture {
public:
    HiddenForPicture(LayoutView& view, SelectionViewManager* selection)
    {
        std::vector<IView*> views;
        CollectBadges(view, views);
        if (selection)
            for (IView* layer : std::initializer_list<IView*> { selection->GetSelectionLayer(),
                     selection->GetDynamicGuideLayer(), selection->GetDeviceGuideLayer(), selection->GetGridView() })
                views.push_back(layer);
        // Only views visible now are hidden and remembered. One that was already hidden, such as a
        // grid the user turned off, is therefore not switched on by the destructor. Null layers
        // are skipped here.
        for (IView* v : views)
            if (v && v->IsVisible()) {
                v->SetVisible(false);
                m_hidden.push_back(v);
            }
    }
    ~HiddenForPicture()
    {
        for (IView* v : m_hidden)
            v->SetVisible(true);
    }
    // A copy would show the views again when it died, while the picture might still be being
    // drawn.
    HiddenForPicture(const HiddenForPicture&) = delete;
    HiddenForPicture& operator=(const HiddenForPicture&) = delete;

private:
    std::vector<IView*> m_hidden;
};

// The file's other layouts of the theme see what was saved into it.
void ShareThemeStyles(Vireo::TNLayoutCatalog& layouts, const Vireo::TNLayout& saved)
{
    for (uint32_t key : layouts.GetOrder().MemberKeys()) {
        Vireo::RefCountedObjPtr<Vireo::TNLayout> other = layouts.GetLayout(key);
        if (other && other.get() != &saved && other->GetThemeName() == saved.GetThemeName())
            other->SetThemeStyles(saved.GetThemeStyles());
    }
}

// The file's member of the layout's theme, by its name; a file without its
// built-in themes gets them first.
Vireo::Error ThemeMemberKey(TNDocWindow& window, Vireo::HBAbstractKey& key)
{
    Vireo::TNThemeCatalog& themes = window.GetFileUser().GetThemeCatalog();
    const Vireo::unistring name = Vireo::unistring::FromUTF8(window.GetLayout()->GetThemeName());
    key = themes.FindByName(name);
    if (key != Vireo::KUnknown)
        return {};
    if (Vireo::Error e = themes.AddBuiltInThemes())
        return e;
    key = themes.FindByName(name);
    return key == Vireo::KUnknown ? Vireo::Error(Vireo::DBErr::kMemberMissing) : Vireo::Error();
}

}

// Draws the layout view into an image of 368 by 306, encodes it as PNG in memory and stores it in
// the theme. It does not commit; that is left to the caller. A missing view, a missing image and a
// failed encoding all come back as kCancelled.
Vireo::Error LayoutCommands::SaveThemePreviewImage(TNDocWindow& window, Vireo::TNThemeMember& theme)
{
    DocViewController* controller = window.GetDocViewController();
    LayoutView* view = controller ? controller->GetLayoutView() : nullptr;
    if (!view)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    SelectionViewManager* selection = window.GetSelectionViewManager();
    // The layout's top-left corner at 100 %, whatever the window shows.
    std::unique_ptr<IImage> image = IImage::CreateWithSize({ 0, 0, kPreviewWidth, kPreviewHeight }, true, false, 1);
    if (!image)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    {
        // Lives until the end of this block, so the views are visible again before encoding
        // starts, on every way out.
        HiddenForPicture hidden(*view, selection);
        if (selection)
            selection->ClearSelection();
        std::unique_ptr<IGraphics> graphics = image->CreateGraphics();
        XGraphicsTextEmulation text;
        graphics->SetTextImplementation(&text);
        const Vireo::CoordRect area { 0, 0, kPreviewWidth, kPreviewHeight };
        // The background goes first because the layout is painted over it.
        if (LayoutBackgroundView* background = view->GetBackgroundView())
            background->DrawTree(*graphics, area);
        view->DrawTree(*graphics, area);
        // The text object is declared after the graphics and so is destroyed before it. Detaching
        // it here keeps the graphics from holding a pointer to a dead object.
        graphics->SetTextImplementation(nullptr);
    }
    std::vector<uint8_t> png;
    cairo_surface_flush(image->GetSurface());
    if (cairo_surface_write_to_png_stream(image->GetSurface(), AppendBytes, &png) != CAIRO_STATUS_SUCCESS)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    // SaveTheme passes a member that is already open; other callers may pass a closed one.
    if (!theme.IsOpen())
        if (Vireo::Error e = theme.Open())
            return e;
    return theme.SetPreviewPicture(png, Vireo::QuadChar::kType_PNG.Value());
}

void LayoutCommands::SaveTheme(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return;
    Vireo::Error e = window.OpenLayout(true);
    // A refusal is turned into an error code, so it stops the later steps just as a failure would
    // and also ends in HandleError.
    if (!e && !ConfirmSaveTheme())
        e = Vireo::Error(kUserCancelled);
    Vireo::HBAbstractKey key;
    if (!e)
        e = ThemeMemberKey(window, key);
    if (!e) {
        Vireo::TNThemeMember theme(window.GetFileUser().GetThemeCatalog(), key);
        e = theme.Open();
        if (!e)
            e = layout->SaveTheme(theme);
        if (!e)
            e = SaveThemePreviewImage(window, theme);
        // A built-in theme that has been saved over counts as custom from then on.
        if (!e && !theme.IsCustom())
            e = theme.SetCustom(true);
        if (!e)
            e = theme.Commit();
        if (e)
            theme.Abort();
        else {
            // Only once the theme holds them do the changes leave the layout.
            layout->ThemeSaved();
            ShareThemeStyles(window.GetFileUser().GetLayoutCatalog(), *layout);
            window.GetCommandManager().Clear(false);
            window.MarkLayoutViewForRebuild();
        }
    }
    if (e)
        TNError::HandleError(TNError(e));
}

// Drops the layout's own theme changes without asking. Nothing is written to the theme catalog.
Vireo::Error LayoutCommands::RevertTheme(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    if (Vireo::Error e = window.OpenLayout(true))
        return e;
    layout->RevertThemeChanges();
    FinishCommand(window);
    return {};
}

// The key is the only report to the caller: it is KUnknown on any failure, and the error itself is
// dropped. It is set to the copy only after the commit has succeeded.
void LayoutCommands::DuplicateTheme(Vireo::TNThemeMember& source, Vireo::HBAbstractKey& key)
{
    key = Vireo::KUnknown;
    Vireo::HBAbstractKey copyKey;
    if (source.Duplicate(copyKey))
        return;
    // The cast requires that the source belongs to a TNThemeCatalog.
    Vireo::TNThemeMember copy(static_cast<Vireo::TNThemeCatalog&>(source.GetCatalog()), copyKey);
    Vireo::Error e = copy.Open();
    if (!e)
        e = copy.SetCustom(true);
    if (!e)
        e = copy.Commit();
    if (e) {
        // No half-made theme stays behind.
        copy.Abort();
        // Duplicate has already made the member, so aborting the edit is not enough; the copy has
        // to be deleted as well.
        copy.Delete();
        return;
    }
    key = copyKey;
}

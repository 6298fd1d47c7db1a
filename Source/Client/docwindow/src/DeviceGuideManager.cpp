/*
 * Shows outlines of device screen sizes over a layout and keeps the user's choice of them in the
 * registry. One state word holds a master bit, a bit for the custom size and a bit for each entry
 * of kGuides. A command flips one bit, saves the word and then rebuilds the guide views of the
 * open document windows. Nothing is cached here: every query and every rebuild reads the
 * preference again.
 */
#include "docwindow/DeviceGuideManager.h"

#include "Lattice/IGraphics.h"
#include "Lattice/ViewSystem.h"
#include "app/CTNRegistry.h"
#include "app/CTNNovaApp.h"
#include "app/TNAppSession.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/SelectionViewManager.h"
#include "docwindow/GridView.h"
#include "Plinth/CommandIds.h"

#include <cairo.h>

const igColor DeviceGuideManager::kDeviceGuideColor { 1.0f, 0.6f, 0.0039f, 1.0f };

namespace {

// The mask is the guide's bit in the saved state, so changing one would make existing preferences
// select another guide. Masks must differ from each other and from the master and custom bits.
struct Guide {
    uint32_t mask;
    double width, height;
    uint32_t command;
};

// In the order the guides are installed.
constexpr Guide kGuides[] = {
    { 0x40000000, 640, 480, cmd::kN640X480 }, // desktop 640 x 480
    { 0x20000000, 1024, 768, cmd::kN1024X768 }, // desktop 1024 x 768
    { 0x10000000, 1280, 960, cmd::kN1280X960 }, // desktop 1280 x 960
    { 0x08000000, 1600, 1200, cmd::kN1600X1200 }, // desktop 1600 x 1200
    { 0x00400000, 320, 460, cmd::kPhonePortrait320X460 }, // 4-inch phone, portrait
    { 0x00200000, 568, 252, cmd::kPhoneLandscape568X252 }, // 4-inch phone, landscape
    { 0x01000000, 768, 916, cmd::kTabletPortrait768X916 }, // tablet, portrait
    { 0x00800000, 1024, 660, cmd::kTabletLandscape1024X660 }, // tablet, landscape
};
}

DeviceGuideManager::Preference DeviceGuideManager::LoadPreference()
{
    Preference p;
    CTNRegistry().ReadDeviceGuidePref(p.state, p.customWidth, p.customHeight);
    return p;
}

bool DeviceGuideManager::ShowDeviceGuides() { return LoadPreference().state & kGuidesShown; }

uint32_t DeviceGuideManager::GuideBitForCommand(uint32_t commandID)
{
    if (commandID == cmd::kCustomDeviceGuide)
        return kCustomGuide;
    for (const Guide& g : kGuides) {
        if (g.command == commandID)
            return g.mask;
    }
    // Everything else maps to the master bit, kShowDeviceGuides as well as unknown commands.
    // DoDeviceGuideCommand therefore rejects unknown commands before it asks for a bit.
    return kGuidesShown;
}

bool DeviceGuideManager::ShowDeviceGuide(uint32_t commandID)
{
    return LoadPreference().state & GuideBitForCommand(commandID);
}

bool DeviceGuideManager::HasCustomGuide()
{
    const Preference p = LoadPreference();
    return p.customWidth > 0 && p.customHeight > 0;
}

void DeviceGuideManager::GetCustomSize(int32_t& width, int32_t& height)
{
    const Preference p = LoadPreference();
    width = p.customWidth;
    height = p.customHeight;
}

void DeviceGuideManager::ReInstallDeviceGuideViews(IView& guideLayer)
{
    // Old views go even when guides are turned off, which is how clearing the master bit hides
    // them. The single bits stay set, so the same guides return later.
    guideLayer.RemoveAllChildren();
    const Preference p = LoadPreference();
    if (!(p.state & kGuidesShown))
        return;
    for (const Guide& g : kGuides) {
        if (p.state & g.mask)
            AddDeviceGuideView({ 0, 0, g.width, g.height }, guideLayer);
    }
    if (p.state & kCustomGuide)
        AddDeviceGuideView({ 0, 0, double(p.customWidth), double(p.customHeight) }, guideLayer);
}

void DeviceGuideManager::ReInstallDeviceGuideViews(TNDocWindow& window)
{
    SelectionViewManager* selection = window.GetSelectionViewManager();
    IView* layer = selection ? selection->GetDeviceGuideLayer() : nullptr;
    if (!layer)
        return;
    ReInstallDeviceGuideViews(*layer);
    layer->NeedsDisplay();
}

bool DeviceGuideManager::IsDeviceGuideCommand(uint32_t commandID)
{
    if (commandID == cmd::kShowDeviceGuides || commandID == cmd::kCustomDeviceGuide)
        return true;
    for (const Guide& g : kGuides)
        if (g.command == commandID)
            return true;
    return false;
}

bool DeviceGuideManager::DoDeviceGuideCommand(uint32_t commandID)
{
    if (!IsDeviceGuideCommand(commandID))
        return false;
    Preference p = LoadPreference();
    // Without a custom size there is nothing to outline, so the command is refused and the state
    // stays as it was.
    if (commandID == cmd::kCustomDeviceGuide && !(p.customWidth > 0 && p.customHeight > 0))
        return false;
    // Flips just one bit: from 0x20000000 the 1024 x 768 command gives 0, and a second time gives
    // 0x20000000 again. Choosing a single guide leaves the master bit alone.
    p.state ^= commandID == cmd::kShowDeviceGuides ? kGuidesShown : GuideBitForCommand(commandID);
    // Must be saved before the loop, since each window's rebuild reads the state back from the
    // registry.
    CTNRegistry().WriteDeviceGuideState(p.state);
    auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    TNAppSession* session = app ? app->GetSession() : nullptr;
    for (size_t i = 0; session && i < session->GetWindowCount(); ++i) {
        auto* window = dynamic_cast<TNDocWindow*>(session->GetWindowByIndex(i));
        if (!window)
            continue;
        ReInstallDeviceGuideViews(*window);
        window->GetStatusModel()->DeviceGuidesChanged();
    }
    return true;
}

IView* DeviceGuideManager::AddDeviceGuideView(const Vireo::CoordRect& rect, IView& parent)
{
    auto* view = new DeviceGuideView;
    ViewSystem::AutoReleaseView(view);
    view->SetFrame(rect);
    parent.AddChild(view);
    return view;
}

void DeviceGuideView::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    const double s = ScaleToTopMostView(*this);
    Vireo::CoordRect r = GetBounds();
    // Half a line width inwards keeps the whole stroke inside the bounds. At s = 2 the line is 0.5
    // wide and the inset 0.25, so it still shows one unit thick in the topmost view.
    r.Inset(0.5 / s, 0.5 / s);
    g.SaveState();
    cairo_set_antialias(g.GetCairoContext(), CAIRO_ANTIALIAS_NONE);
    g.SetStrokeColor(DeviceGuideManager::kDeviceGuideColor);
    g.SetLineWidth(1 / s);
    g.StrokeRect(r);
    g.RestoreState();
}

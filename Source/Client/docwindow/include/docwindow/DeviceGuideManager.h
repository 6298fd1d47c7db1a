#pragma once

#include "Lattice/BaseBackedView.h"
#include "Lattice/igColor.h"

#include <cstdint>

class TNDocWindow;

// Outlines of common screen sizes over a layout, chosen by the bits of the
// "DGGuideState" preference.
class DeviceGuideManager {
public:
    static constexpr uint32_t kGuidesShown = 0x80000000;
    static constexpr uint32_t kCustomGuide = 0x00000001;
    static const igColor kDeviceGuideColor;

    struct Preference {
        uint32_t state = 0;
        int32_t customWidth = -1, customHeight = -1;
    };
    static Preference LoadPreference();

    static bool ShowDeviceGuides();
    // The bit the menu command stands for; the master switch for any other command.
    static bool ShowDeviceGuide(uint32_t commandID);
    static uint32_t GuideBitForCommand(uint32_t commandID);
    static bool HasCustomGuide();
    static void GetCustomSize(int32_t& width, int32_t& height);
    // Replaces the guides in the guide layer by those the preference asks for.
    static void ReInstallDeviceGuideViews(IView& guideLayer);
    static IView* AddDeviceGuideView(const Vireo::CoordRect& rect, IView& parent);
    // The menu commands: a guide's command turns its guide on or off, cmd::kShowDeviceGuides
    // all guides. Layout-mode windows show the new state. False for other ids.
    static bool IsDeviceGuideCommand(uint32_t commandID);
    static bool DoDeviceGuideCommand(uint32_t commandID);
    // Puts the guides the preference asks for over the window's layout.
    static void ReInstallDeviceGuideViews(TNDocWindow& window);
};

// One guide: its frame is the guide's rectangle.
class DeviceGuideView : public BaseBackedView {
public:
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "DeviceGuideView"; }

protected:
    ~DeviceGuideView() override = default;
};

#pragma once

#include "Lattice/BaseBackedView.h"
#include "Plinth/unistring.h"

namespace Vireo {
class TNWindowModel;
}
class LayoutView;

// Shown in place of a layout's objects: a grey veil with a one-line
// message between two rules, for a layout the account may not see.
class LayoutMsgView : public BaseBackedView {
public:
    static constexpr int16_t kStrings = 129, kNoAccessString = 1291;
    static constexpr double kMessageLeft = 100, kMessageTop = 100, kMessageHeight = 12;

    explicit LayoutMsgView(Vireo::TNWindowModel& window) : m_window(window) {}

    // Covers the layout view with the no-access message.
    static LayoutMsgView* CreateLayoutNoAccessView(LayoutView* layoutView, Vireo::TNWindowModel& window);
    void SetMessage(const Vireo::unistring& message);
    const Vireo::unistring& GetMessage() const { return m_message; }
    // Where the message stands; its width is the text's once drawn.
    const Vireo::CoordRect& GetMessageRect() const { return m_messageRect; }

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "LayoutMsgView"; }

protected:
    ~LayoutMsgView() override = default;

private:
    Vireo::TNWindowModel& m_window;
    Vireo::unistring m_message;
    Vireo::CoordRect m_messageRect;
};

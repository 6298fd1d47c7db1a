#pragma once

#include "AppKit/NSView.h"

#include <string>

inline const std::string NSAppearanceNameAqua = "NSAppearanceNameAqua";
inline const std::string NSAppearanceNameVibrantDark = "NSAppearanceNameVibrantDark";

// A translucent backdrop. Without a compositor it draws a flat fill: light
// for the standard appearance, dark for the vibrant dark one.
class NSVisualEffectView : public NSView {
    NS_DECLARE_CLASS(NSVisualEffectView)
public:
    enum BlendingMode : NSInteger { kBehindWindow = 0, kWithinWindow = 1 };

    NSVisualEffectView() = default;
    explicit NSVisualEffectView(CGRect frame) : NSView(frame) {}

    NSInteger blendingMode() const { return m_blendingMode; }
    void setBlendingMode(NSInteger mode) { m_blendingMode = mode; }
    const std::string& appearanceName() const { return m_appearance; }
    void setAppearanceName(std::string name) { m_appearance = std::move(name); }
    bool isDark() const { return m_appearance == NSAppearanceNameVibrantDark; }
    // The grey of the fill.
    double fillGrey() const { return isDark() ? 0.42 : 0.93; }

    void drawRect(CGContext& context, CGRect dirtyRect) override;

private:
    NSInteger m_blendingMode = kBehindWindow;
    std::string m_appearance = NSAppearanceNameAqua;
};

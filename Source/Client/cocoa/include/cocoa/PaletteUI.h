#pragma once

class NSWindow;

// The platform-neutral interface of a modeless palette.
class PaletteUI {
public:
    virtual ~PaletteUI() = default;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsActive() const = 0;
    virtual NSWindow* GetDialogWindowPtr() = 0;
};

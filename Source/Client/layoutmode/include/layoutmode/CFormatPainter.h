#pragma once

class TNDocWindow;

class IFormatPainter {
public:
    virtual ~IFormatPainter() = default;
    virtual void ApplyAttributes(TNDocWindow& window) = 0;
    virtual void GetAttributes(TNDocWindow& window) = 0;
};

// Carries the style of one layout object over to others: the one of the
// process serves every window.
class CFormatPainter : public IFormatPainter {
public:
    static CFormatPainter& Shared();

    // Pastes the copied style into the selection, then the pointer tool
    // comes back unless the format painter tool is locked.
    void ApplyAttributes(TNDocWindow& window) override;
    // Copies the style of the selection.
    void GetAttributes(TNDocWindow& window) override;
};

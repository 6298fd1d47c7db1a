#pragma once

namespace Vireo {
class LayoutObject;
}
class TNDocWindow;

// What the active object view asks of its window: to press a button whose
// view is gone, and the alert sound.
class NovaActiveObjectHandler {
public:
    explicit NovaActiveObjectHandler(TNDocWindow& window) : m_window(window) {}
    virtual ~NovaActiveObjectHandler() = default;

    // Runs the button's single step, else its script, when it has one.
    virtual void DoButtonPress(const Vireo::LayoutObject& object);
    virtual void SystemBeep();

private:
    TNDocWindow& m_window;
};

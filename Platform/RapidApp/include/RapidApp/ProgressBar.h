#pragma once

#include "RapidApp/Control.h"

#include <functional>

namespace RapidApp {

class ProgressBar : public Control {
public:
    using Control::Control;

    int Maximum() const { return m_maximum; }
    void SetMaximum(int maximum) { m_maximum = maximum; }
    int Value() const { return m_value; }
    void SetValue(int value) { m_value = value; }

    // Draws the bar at once, without waiting for the event loop.
    void Refresh();

    // The bar's open event.
    std::function<void()> OnOpen;
    void Open() override { if (OnOpen) OnOpen(); }

private:
    int m_maximum = 100;
    int m_value = 0;
};

}

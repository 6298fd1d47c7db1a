#pragma once

#include "framework/XModel.h"

class TNDocWindow;
namespace Vireo {
class TNLayout;
}

// The model of the Layout Setup sheet: the layout its pages edit and the
// window that shows it.
class CLaySetupMdl : public XModel {
public:
    CLaySetupMdl(TNDocWindow& window, Vireo::TNLayout& layout) : m_window(window), m_layout(layout) {}

    TNDocWindow& GetWindow() const { return m_window; }
    Vireo::TNLayout& GetLayout() const { return m_layout; }

private:
    TNDocWindow& m_window;
    Vireo::TNLayout& m_layout;
};

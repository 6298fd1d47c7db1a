#pragma once

#include "RapidApp/Application.h"

// The application object of the transfer tool.
class Pelno74_v6 : public RapidApp::Application {
public:
    Pelno74_v6();

protected:
    RapidApp::Window& DefaultWindow() override;
};

#include "docwindow/DocWinControllerMac.h"

std::vector<std::string>* DocWinControllerMac::sLifeLog = nullptr;

DocWinControllerMac::DocWinControllerMac(TNDocWindow& window) : m_window(window)
{
    if (sLifeLog)
        sLifeLog->push_back("new DocWinControllerMac");
}

DocWinControllerMac::~DocWinControllerMac()
{
    if (sLifeLog)
        sLifeLog->push_back("delete DocWinControllerMac");
}

void DocWinControllerMac::RebuildLayoutViewIfNeeded()
{
    if (!m_layoutViewNeedsUpdate)
        return;
    m_layoutViewNeedsUpdate = false;
    Note("RebuildLayoutView");
}

#include "docwindow/ControlMgr.h"

std::vector<std::string>* ControlMgr::sLifeLog = nullptr;

ControlMgr::ControlMgr(TNDocWindow& window) : m_window(window)
{
    if (sLifeLog)
        sLifeLog->push_back("new ControlMgr");
}

ControlMgr::~ControlMgr()
{
    if (sLifeLog)
        sLifeLog->push_back("delete ControlMgr");
}

void ControlMgr::SetScaleSetting(float scale)
{
    m_scale = scale;
    Note("SetScaleSetting " + std::to_string(int(scale * 100 + 0.5f)));
}

void ControlMgr::ScrollTo(int h, int v, int how)
{
    Note("ScrollTo " + std::to_string(h) + " " + std::to_string(v) + " " + std::to_string(how));
}

void ControlMgr::CopyStateFrom(const ControlMgr& source)
{
    m_scale = source.m_scale;
    m_tool = source.m_tool;
}

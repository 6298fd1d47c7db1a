#include "layoutmode/DocWindowPropMgr.h"

std::vector<std::string>* DocWindowPropMgr::sLifeLog = nullptr;

DocWindowPropMgr::DocWindowPropMgr(DSDocWindow& window) : m_window(window)
{
    if (sLifeLog)
        sLifeLog->push_back("new DocWindowPropMgr");
}

DocWindowPropMgr::~DocWindowPropMgr()
{
    if (sLifeLog)
        sLifeLog->push_back("delete DocWindowPropMgr");
}

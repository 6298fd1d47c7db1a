#include "layoutmode/SelectionPropMgr.h"

std::vector<std::string>* SelectionPropMgr::sLifeLog = nullptr;

SelectionPropMgr::SelectionPropMgr(DSDocWindow& window) : m_window(window)
{
    if (sLifeLog)
        sLifeLog->push_back("new SelectionPropMgr");
}

SelectionPropMgr::~SelectionPropMgr()
{
    if (sLifeLog)
        sLifeLog->push_back("delete SelectionPropMgr");
}

#include "docwindow/DocWindowStatusModel.h"

std::vector<std::string>* DocWindowStatusModel::sLifeLog = nullptr;

DocWindowStatusModel::DocWindowStatusModel(TNDocWindow& window) : m_window(window)
{
    if (sLifeLog)
        sLifeLog->push_back("new DocWindowStatusModel");
}

DocWindowStatusModel::~DocWindowStatusModel()
{
    if (sLifeLog)
        sLifeLog->push_back("delete DocWindowStatusModel");
}

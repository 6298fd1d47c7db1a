#include "docwindow/DocWindowStatusController.h"

std::vector<std::string>* DocWindowStatusController::sLifeLog = nullptr;

DocWindowStatusController::DocWindowStatusController(TNDocWindow& window) : m_window(window)
{
    if (sLifeLog)
        sLifeLog->push_back("new DocWindowStatusController");
}

DocWindowStatusController::~DocWindowStatusController()
{
    if (sLifeLog)
        sLifeLog->push_back("delete DocWindowStatusController");
}

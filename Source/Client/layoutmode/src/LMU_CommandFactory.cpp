#include "layoutmode/LMU_CommandFactory.h"

std::vector<std::string>* LMU_CommandFactory::sLifeLog = nullptr;

LMU_CommandFactory::LMU_CommandFactory(DSDocWindow& window) : m_window(window)
{
    if (sLifeLog)
        sLifeLog->push_back("new LMU_CommandFactory");
}

LMU_CommandFactory::~LMU_CommandFactory()
{
    if (sLifeLog)
        sLifeLog->push_back("delete LMU_CommandFactory");
}

std::unique_ptr<Vireo::UndoCommand> LMU_CommandFactory::MakeCommand(int commandID)
{
    m_requested.push_back(commandID);
    return nullptr;
}

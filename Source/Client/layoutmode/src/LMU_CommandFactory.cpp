/*
 * Builds plain snapshot commands for one window, which must outlive the factory, and hands them to
 * the caller without running them. Lifetime events go to sLifeLog only while it is set.
 */
#include "layoutmode/LMU_CommandFactory.h"

#include "layoutmode/LMU_Command.h"

std::vector<std::string>* LMU_CommandFactory::sLifeLog = nullptr;

LMU_CommandFactory::LMU_CommandFactory(TNDocWindow& window) : m_window(window)
{
    if (sLifeLog)
        sLifeLog->push_back("new LMU_CommandFactory");
}

LMU_CommandFactory::~LMU_CommandFactory()
{
    if (sLifeLog)
        sLifeLog->push_back("delete LMU_CommandFactory");
}

std::unique_ptr<Vireo::IUndoCommand> LMU_CommandFactory::CreateFinalSnapshotCommand(Vireo::UndoOperations op,
    Vireo::SnapshotOption option)
{
    return std::make_unique<LMU_Command>(m_window, op, option, true, true);
}

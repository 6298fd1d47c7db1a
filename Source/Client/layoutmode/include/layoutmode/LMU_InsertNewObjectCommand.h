#pragma once

#include "layoutmode/LMU_Command.h"

// Inserting a new object or field by command, as one undo step; nothing
// created leaves no step.
class LMU_InsertNewObjectCommand : public LMU_Command {
public:
    LMU_InsertNewObjectCommand(TNDocWindow& window, uint8_t kind);
    static Vireo::Error InsertNewObject(TNDocWindow& window, uint8_t kind);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    uint8_t m_kind;
};

class LMU_InsertNewFieldCommand : public LMU_Command {
public:
    LMU_InsertNewFieldCommand(TNDocWindow& window, uint8_t toolMode);
    static Vireo::Error InsertNewField(TNDocWindow& window, uint8_t toolMode);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    uint8_t m_toolMode;
};

// A new part by the part definition dialog, as one undo step.
class LMU_InsertNewPartCommand : public LMU_Command {
public:
    explicit LMU_InsertNewPartCommand(TNDocWindow& window);
    static Vireo::Error InsertNewPart(TNDocWindow& window);

protected:
    Vireo::Error ExecuteCommand() override;
};

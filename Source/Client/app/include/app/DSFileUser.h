#pragma once

#include "Trellis/TNFileUser.h"

// The design surface's file user over the solution model's file user:
// the smallest field sizes a layout allows.
class DSFileUser : public Vireo::TNFileUser {
public:
    DSFileUser(Vireo::TNSession& session, Vireo::DBFile* file, Vireo::HBFile* storage, uint8_t shareFlag = 0)
        : Vireo::TNFileUser(session, file, storage, shareFlag)
    {
    }
    ~DSFileUser() override = default;
};

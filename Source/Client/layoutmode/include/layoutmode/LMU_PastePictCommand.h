#pragma once

#include "layoutmode/LMU_Command.h"

#include "Stratum/DBBinaryData.h"

// A picture added to the layout as a graphic object, as one undo step; a
// picture that is not added leaves no step behind.
class LMU_PastePictCommand : public LMU_Command {
public:
    LMU_PastePictCommand(TNDocWindow& window, Vireo::DBBinaryData picture);
    // 1 when it does not fit, 734 when the picture has no size.
    static Vireo::Error PastePict(TNDocWindow& window, Vireo::DBBinaryData picture);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    Vireo::DBBinaryData m_picture;
};

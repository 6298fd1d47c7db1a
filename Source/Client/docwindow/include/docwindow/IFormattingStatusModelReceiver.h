#pragma once

class IFormattingStatusModel;

// Hears that the selection's text or shape formatting changed.
class IFormattingStatusModelReceiver {
public:
    virtual ~IFormattingStatusModelReceiver() = default;
    virtual void UpdateFontProperties(IFormattingStatusModel* model) = 0;
    virtual void UpdateShapeProperties(IFormattingStatusModel* model) = 0;
};

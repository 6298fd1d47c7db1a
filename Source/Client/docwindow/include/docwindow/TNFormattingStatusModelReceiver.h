#pragma once

#include "docwindow/IFormattingStatusModelReceiver.h"

#include <initializer_list>

class TNFormattingStatusModel;

// Turns the formatting model's change calls into key change notices of
// the observable formatting model, key after key.
class TNFormattingStatusModelReceiver : public IFormattingStatusModelReceiver {
public:
    explicit TNFormattingStatusModelReceiver(TNFormattingStatusModel* model) : m_model(model) {}

    void UpdateFontProperties(IFormattingStatusModel* model) override;
    void UpdateShapeProperties(IFormattingStatusModel* model) override;

private:
    void Announce(std::initializer_list<const char*> keys);

    TNFormattingStatusModel* m_model;
};

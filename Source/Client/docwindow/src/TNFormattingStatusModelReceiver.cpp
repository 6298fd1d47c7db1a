/*
 * Passes update calls from the formatting model on to TNFormattingStatusModel as key-value change
 * notices, so that observers read the named values again. A property missing from these lists gets
 * no notice from here.
 */
#include "docwindow/TNFormattingStatusModelReceiver.h"

#include "docwindow/TNFormattingStatusModel.h"

void TNFormattingStatusModelReceiver::Announce(std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        // The value is not set here, so the two calls of the pair follow each other directly, key
        // by key.
        m_model->willChangeValueForKey(key);
        m_model->didChangeValueForKey(key);
    }
}

void TNFormattingStatusModelReceiver::UpdateFontProperties(IFormattingStatusModel*)
{
    Announce({ "allowModifyFontFormat", "currentFont", "currentSize", "stylePlain", "styleHighlight", "styleBold",
        "styleItalic", "styleUnderline", "justification", "justifyLeft", "justifyCenter", "justifyRight",
        "justifyFull", "textColor" });
}

void TNFormattingStatusModelReceiver::UpdateShapeProperties(IFormattingStatusModel*)
{
    Announce({ "shapeFormatVisible", "allowModifyShapeFormat", "allowModifyLineAndEffect", "strokeWidth",
        "strokeColor", "strokePattern", "fillColor", "fillPattern", "drawEffect" });
}

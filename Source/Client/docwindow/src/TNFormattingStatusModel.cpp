/*
 * Presents an IFormattingStatusModel to the user interface and listens to it through a receiver
 * that it owns. Listening starts in the constructor and ends in stopListeningToModel or, at the
 * latest, in the destructor.
 */
#include "docwindow/TNFormattingStatusModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kThickest = 127;

}

TNFormattingStatusModel::TNFormattingStatusModel(IFormattingStatusModel* model)
    : m_model(model), m_receiver(std::make_unique<TNFormattingStatusModelReceiver>(this))
{
    if (m_model)
        m_listening = m_model->Attach(m_receiver.get());
}

TNFormattingStatusModel::~TNFormattingStatusModel() { stopListeningToModel(); }

void TNFormattingStatusModel::stopListeningToModel()
{
    // The flag makes a second call do nothing, as when the destructor follows an explicit stop.
    if (!m_listening)
        return;
    m_listening = false;
    m_model->Detach(m_receiver.get());
}

void TNFormattingStatusModel::setJustifies(int value, bool on)
{
    // Switching off is ignored; an alignment goes away when another one is set.
    if (on && justification() != value)
        setJustification(value);
}

void TNFormattingStatusModel::setStrokeWidth(const std::string& text)
{
    // A width with its fraction, held to what a line can be; no number changes nothing.
    const char* begin = text.c_str();
    char* end = nullptr;
    const double width = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(width))
        return;
    // Trailing spaces pass but other text does not: "2.5 " sets 2.5, "2.5 pt" changes nothing, and
    // "200" is cut to 127.
    while (*end == ' ')
        ++end;
    if (*end != '\0')
        return;
    m_model->SetStrokeWidth(std::clamp(width, 0.0, kThickest));
}

/*
 * Forwards each formatting property to one underlying model, so controls can bind to named keys
 * instead of calling the model themselves. Reads and inline writes go straight through and nothing
 * is cached here. The inline setters announce nothing; notices come by the other path, where the
 * model calls the receiver and the receiver reports changed keys on this object.
 */
#pragma once

#include "docwindow/IFormattingStatusModel.h"
#include "docwindow/TNFormattingStatusModelReceiver.h"

#include "AppKit/NSKeyValueObservable.h"

#include <memory>
#include <string>

// The observable face of a window's formatting model that status controls
// bind to; every value is read from the model at the call.
class TNFormattingStatusModel : public NSKeyValueObservable {
public:
    // The model must not be null: the accessors dereference it without a check.
    explicit TNFormattingStatusModel(IFormattingStatusModel* model);
    ~TNFormattingStatusModel();
    // The receiver points back at one particular object, so a copy could not share it.
    TNFormattingStatusModel(const TNFormattingStatusModel&) = delete;
    TNFormattingStatusModel& operator=(const TNFormattingStatusModel&) = delete;
    void stopListeningToModel();
    IFormattingStatusModel* getModel() const { return m_model; }

    // Only reports the permission; the inline style setters forward whatever it says.
    bool allowModifyFontFormat() const { return m_model->GetAllowModifyFontFormat(); }
    bool stylePlain() const { return m_model->GetStylePlain(); }
    void setStylePlain(bool on) { m_model->SetStylePlain(on); }
    bool styleHighlight() const { return m_model->GetStyleHighlight(); }
    void setStyleHighlight(bool on) { m_model->SetStyleHighlight(on); }
    bool styleBold() const { return m_model->GetStyleBold(); }
    void setStyleBold(bool on) { m_model->SetStyleBold(on); }
    bool styleItalic() const { return m_model->GetStyleItalic(); }
    void setStyleItalic(bool on) { m_model->SetStyleItalic(on); }
    bool styleUnderline() const { return m_model->GetStyleUnderline(); }
    void setStyleUnderline(bool on) { m_model->SetStyleUnderline(on); }
    // One number covers the whole group, so at most one alignment matches: at 3, justifies(3) is
    // true while 1, 2 and 4 give false.
    int justification() const { return m_model->GetJustification(); }
    void setJustification(int value) { m_model->SetJustification(value); }
    // 1 left, 2 centre, 3 right, 4 full: YES sets it when not so already,
    // NO does nothing; validation turns any value into YES.
    bool justifies(int value) const { return justification() == value; }
    void setJustifies(int value, bool on);
    static bool validateJustifies(bool&) { return true; }
    Vireo::TNStyle::Color textColor() const { return m_model->GetTextColor(); }
    void setTextColor(Vireo::TNStyle::Color c) { m_model->SetTextColor(c); }
    bool shapeFormatVisible() const { return m_model->GetShapeFormatVisible(); }
    bool allowModifyShapeFormat() const { return m_model->GetAllowModifyShapeFormat(); }
    bool allowModifyLineAndEffect() const { return m_model->GetAllowModifyLineAndEffect(); }
    std::string strokeWidth() const { return m_model->GetStrokeWidth().ToUTF8(); }
    // A whole number from -128 to 127, as its text gives it.
    void setStrokeWidth(const std::string& text);
    Vireo::TNStyle::Color strokeColor() const { return m_model->GetStrokeColor(); }
    void setStrokeColor(Vireo::TNStyle::Color c) { m_model->SetStrokeColor(c); }
    Vireo::TNStyle::Color fillColor() const { return m_model->GetFillColor(); }
    void setFillColor(Vireo::TNStyle::Color c) { m_model->SetFillColor(c); }

private:
    // A plain pointer, which must stay valid for as long as accessors may be called.
    IFormattingStatusModel* m_model;
    // Owned here and holding a raw pointer back, so the model must not call it once this object is
    // gone.
    std::unique_ptr<TNFormattingStatusModelReceiver> m_receiver;
    bool m_listening = false;
};

// A control inside a window: it draws itself and reacts to the events its window routes to it.
#pragma once

#include <string>

#include "gui/gui_component.h"
#include "math/color.h"

namespace demogui {

class GUIWindow;

class GUIWidget : public GUIComponent {
public:
    GUIWidget(GUIWindow* parent, std::string name) : parent_(parent), name_(std::move(name)) {}

    // Coordinates relative to the parent window; stored as absolute screen pixels.
    void setRect(int x, int y, int w, int h) override;

    virtual void draw() = 0;
    // Nothing calls it; kept so every widget has the same shape.
    virtual void update() = 0;
    // Outline in ink.
    virtual void drawFrame();

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const std::string& name() const { return name_; }
    GUIWindow* parent() const { return parent_; }

protected:
    // Text and outlines: full ink when enabled, faded when not.
    const Color4& ink() const;
    // Background: white when enabled, grey when not.
    const Color4& fill() const;

    bool enabled_ = true;
    GUIWindow* parent_ = nullptr;
    std::string name_;
};

}  // namespace demogui

#pragma once

#include <QPushButton>
#include <cstdint>

namespace quelvar::platform {

// A command button of the graphical style: it paints its own background
// colour, with its picture (if any) centred above its caption, inside a
// raised bevel that sinks while the button is held down. The bevel's lines
// are whole device pixels, so the button stays sharp at any screen scale.
class GraphicalButton : public QPushButton {
    Q_OBJECT

  public:
    // backColor is 0x00BBGGRR, or 0x800000nn for system colour nn.
    GraphicalButton(const QString& caption, std::uint32_t backColor, QWidget* parent = nullptr);

    void setBackColor(std::uint32_t bgr);
    std::uint32_t backColor() const { return backColor_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::uint32_t backColor_;
};

}  // namespace quelvar::platform

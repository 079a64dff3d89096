// A button that shows a colour and lets the user pick another with the colour dialog; colours
// are 0x00BBGGRR like everywhere in the drawing.
#pragma once

#include <QPushButton>
#include <cstdint>

namespace kandrel {

class ColourPickerButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColourPickerButton(QWidget* parent = nullptr);

    std::int32_t Colour() const { return colour_; }
    // Shows the colour without telling anyone.
    void SetColour(std::int32_t colour);
    // What a pick in the dialog does: show the colour and report it.
    void PickColour(std::int32_t colour);

signals:
    void colourPicked(std::int32_t colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ChooseWithDialog();
    std::int32_t colour_ = 0;
};

}  // namespace kandrel

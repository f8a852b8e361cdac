#pragma once

#include <QColor>
#include <QFrame>
#include <QSize>
#include <QString>

class QSvgRenderer;

namespace quelvar::platform {

// A picture box that takes its size from its picture and paints the picture
// from its vector drawing at the screen's pixel density, so it stays sharp
// on dense screens. With a border it grows by the border's width all round.
// Widgets that sit on the picture belong in clientArea(), whose origin is the
// picture's top-left corner whatever the border.
class PictureBox : public QFrame {
    Q_OBJECT

  public:
    enum class BorderStyle { None, FixedSingle };

    explicit PictureBox(const QString& fileName, QWidget* parent = nullptr);

    void setBorderStyle(BorderStyle style);
    BorderStyle borderStyle() const { return borderStyle_; }

    // Shown where the picture is transparent; none by default, so the parent
    // shows through.
    void setBackgroundColour(const QColor& colour);

    // The size the picture was drawn for; empty when it could not be read.
    QSize pictureSize() const { return pictureSize_; }

    QWidget* clientArea() const { return clientArea_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void fitToPicture();

    QSvgRenderer* renderer_;
    QWidget* clientArea_;
    QSize pictureSize_{0, 0};
    QColor background_;
    BorderStyle borderStyle_ = BorderStyle::None;
};

}  // namespace quelvar::platform

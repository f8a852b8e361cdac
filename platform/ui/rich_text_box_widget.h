#pragma once

#include <QTextEdit>
#include <vector>

#include "platform/rich_text/rich_text_box.h"

namespace quelvar::platform {

// A rich text box on screen: the view of its own RichTextBox, drawn with
// each character's font, size and colour, and brought up to date after
// every change the program makes to the box. The user may select and copy
// but not type: the program is the box's only writer, so what is shown is
// always what the box holds. Assistive technology reads its text and each
// character's colour, as from any text edit.
class RichTextBoxWidget : public QTextEdit {
    Q_OBJECT

  public:
    explicit RichTextBoxWidget(QWidget* parent = nullptr);

    RichTextBox& box() { return box_; }
    const RichTextBox& box() const { return box_; }

  protected:
    bool event(QEvent* event) override;

  private:
    void showBox();
    void showSelection();

    RichTextBox box_;
    std::vector<RichChar> shown_;
};

}  // namespace quelvar::platform

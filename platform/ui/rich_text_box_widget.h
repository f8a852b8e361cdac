#pragma once

#include <QTextEdit>
#include <vector>

#include "platform/rich_text/rich_text_box.h"

namespace quelvar::platform {

// A rich text box on screen: the view of its own RichTextBox, drawn with
// each character's font, size and colour, and brought up to date after
// every change the program makes to the box. The user may always select and
// copy; in an editable box what the user types, deletes or pastes goes into
// the box as well, so the box always holds what is shown. Assistive
// technology reads its text and each character's colour, as from any text
// edit. As the system's box does, it shows its selection only while it has
// the focus, so the boxes the user never works in show none.
class RichTextBoxWidget : public QTextEdit {
    Q_OBJECT

  public:
    explicit RichTextBoxWidget(QWidget* parent = nullptr);

    RichTextBox& box() { return box_; }
    const RichTextBox& box() const { return box_; }

    // Boxes start read-only; a box the user works in is made editable.
    void setEditable(bool editable);

  protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void showBox();
    void showSelection();
    void showCursor(const QTextCursor& cursor);
    void takeUserEdit();

    RichTextBox box_;
    // What the document holds, character for character.
    std::vector<RichChar> shown_;
    // The selection to show whenever the box has the focus.
    QTextCursor selection_;
    bool showing_ = false;
    bool takingUserEdit_ = false;
};

}  // namespace quelvar::platform

#include "platform/ui/rich_text_box_widget.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "platform/ui/screen_units.h"

namespace quelvar::platform {

namespace {

QTextCharFormat qtFormat(const CharFormat& format) {
    QFont font = fontInPoints(QString::fromStdString(format.fontName), format.pointSize, false);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(format.weight, 100, 900)));
    font.setItalic(format.italic);
    font.setUnderline(format.underline);
    QTextCharFormat qt;
    qt.setFont(font);
    // Without a colour of its own a character takes the box's text colour.
    if (format.colour) {
        qt.setForeground(colourFromBgr(*format.colour));
    }
    return qt;
}

// The box counts characters; Qt counts UTF-16 units.
int qtPosition(const std::vector<RichChar>& chars, long position) {
    int units = 0;
    for (long i = 0; i < position && i < static_cast<long>(chars.size()); ++i) {
        units += chars[static_cast<std::size_t>(i)].ch > 0xFFFF ? 2 : 1;
    }
    return units;
}

}  // namespace

RichTextBoxWidget::RichTextBoxWidget(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The frame is drawn as a line edit draws its own (see event()), so that
    // plain and rich text boxes look alike. A line of 8-point text must fit
    // a box 19 pixels high.
    setFrameStyle(QFrame::NoFrame);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    setViewportMargins(frame + 1, frame, frame, frame);
    document()->setDocumentMargin(1);
    setFont(qtFormat(box_.defaultFormat()).font());
    box_.setChangeListener([this] { showBox(); });
}

bool RichTextBoxWidget::event(QEvent* event) {
    if (event->type() != QEvent::Paint) {
        return QTextEdit::event(event);
    }
    // The area around the viewport: the panel of a line edit.
    QPainter painter(this);
    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    return true;
}

void RichTextBoxWidget::showBox() {
    const std::vector<RichChar>& chars = box_.characters();
    if (chars != shown_) {
        QTextCursor cursor(document());
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        cursor.setCharFormat(qtFormat(box_.defaultFormat()));
        std::size_t start = 0;
        while (start < chars.size()) {
            if (chars[start].ch == U'\n') {
                cursor.insertBlock();
                ++start;
                continue;
            }
            // One insertion per run of characters that look alike.
            std::size_t end = start + 1;
            while (end < chars.size() && chars[end].ch != U'\n' &&
                   chars[end].format == chars[start].format) {
                ++end;
            }
            std::u32string run;
            for (std::size_t i = start; i < end; ++i) {
                run += chars[i].ch;
            }
            cursor.insertText(QString::fromUcs4(run.data(), static_cast<qsizetype>(run.size())),
                              qtFormat(chars[start].format));
            start = end;
        }
        cursor.endEditBlock();
        shown_ = chars;
    }
    showSelection();
}

void RichTextBoxWidget::showSelection() {
    const long start = box_.SelStart();
    QTextCursor cursor(document());
    cursor.setPosition(qtPosition(shown_, start));
    cursor.setPosition(qtPosition(shown_, start + box_.SelLength()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

}  // namespace quelvar::platform

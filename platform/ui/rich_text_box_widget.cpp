#include "platform/ui/rich_text_box_widget.h"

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
    // A line of 8-point text must fit a box 19 pixels high.
    document()->setDocumentMargin(1);
    setFont(qtFormat(box_.defaultFormat()).font());
    box_.setChangeListener([this] { showBox(); });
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

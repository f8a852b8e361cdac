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
    // Tab moves on to the next control, as from a line edit.
    setTabChangesFocus(true);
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
    box_.setChangeListener([this] {
        if (!takingUserEdit_) {
            showBox();
        }
    });
    connect(document(), &QTextDocument::contentsChanged, this, &RichTextBoxWidget::takeUserEdit);
    selection_ = textCursor();
}

void RichTextBoxWidget::setEditable(bool editable) {
    setReadOnly(!editable);
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction
                                     : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// The user changed the document: the one stretch that differs from what was
// shown is replaced in the box by the document's text there. Qt gives typed
// text the format of the character before it, as the box does, so the
// document needs no redrawing.
void RichTextBoxWidget::takeUserEdit() {
    if (showing_) {
        return;
    }
    std::u32string now;
    for (const char32_t c : document()->toRawText().toUcs4()) {
        now += c == QChar::ParagraphSeparator || c == QChar::LineSeparator ? U'\n' : c;
    }
    std::size_t prefix = 0;
    while (prefix < now.size() && prefix < shown_.size() && now[prefix] == shown_[prefix].ch) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < now.size() - prefix && suffix < shown_.size() - prefix &&
           now[now.size() - 1 - suffix] == shown_[shown_.size() - 1 - suffix].ch) {
        ++suffix;
    }
    if (prefix == now.size() && prefix == shown_.size()) {
        return;  // only formats changed, and only the program changes those
    }
    takingUserEdit_ = true;
    box_.setSelStart(static_cast<long>(prefix));
    box_.setSelLength(static_cast<long>(shown_.size() - prefix - suffix));
    box_.setSelText(std::u32string_view(now).substr(prefix, now.size() - prefix - suffix));
    takingUserEdit_ = false;
    shown_ = box_.characters();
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
        showing_ = true;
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
        showing_ = false;
        shown_ = chars;
    }
    showSelection();
}

void RichTextBoxWidget::showSelection() {
    const long start = box_.SelStart();
    QTextCursor cursor(document());
    cursor.setPosition(qtPosition(shown_, start));
    cursor.setPosition(qtPosition(shown_, start + box_.SelLength()), QTextCursor::KeepAnchor);
    showCursor(cursor);
}

void RichTextBoxWidget::showCursor(const QTextCursor& cursor) {
    selection_ = cursor;
    QTextCursor shown = cursor;
    if (!hasFocus()) {
        shown.clearSelection();
    }
    setTextCursor(shown);
}

void RichTextBoxWidget::focusInEvent(QFocusEvent* event) {
    setTextCursor(selection_);
    QTextEdit::focusInEvent(event);
}

void RichTextBoxWidget::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    showCursor(textCursor());
}

}  // namespace quelvar::platform

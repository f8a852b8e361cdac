#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>

#include "platform/ui/rich_text_box_widget.h"
#include "platform/ui/screen_units.h"

using quelvar::platform::RichTextBoxWidget;

namespace {

// A run in the box's default format, then an l with a stroke in its own
// font, size, colour and slant, as a glyph file gives it.
constexpr char kRunAndGlyph[] =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}"
    "{\\f1\\fcharset238 Times New Roman;}}{\\colortbl ;\\red0\\green0\\blue255;}"
    "\\pard\\b\\f0\\fs17 Ma\\plain\\f1\\fs24\\i\\cf1\\'b3o}";

// Shows the widget in an active window and gives it the focus.
bool focus(RichTextBoxWidget& widget) {
    widget.show();
    widget.activateWindow();
    if (!QTest::qWaitForWindowActive(&widget)) {
        return false;
    }
    widget.setFocus();
    return widget.hasFocus();
}

QTextCharFormat formatAt(const RichTextBoxWidget& widget, int position) {
    QTextCursor cursor(widget.document());
    cursor.setPosition(position + 1);  // the format of the character before the cursor
    return cursor.charFormat();
}

}  // namespace

class RichTextBoxWidgetTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { quelvar::platform::installFontSubstitutes(); }

    void showsEachCharacterWithItsFormat() {
        RichTextBoxWidget widget;
        widget.box().setTextRTF(kRunAndGlyph);
        QCOMPARE(widget.toPlainText(), QStringLiteral("Ma\u0142o"));

        const QTextCharFormat run = formatAt(widget, 0);
        QCOMPARE(run.fontFamilies().toStringList(), QStringList{"Arial"});
        QCOMPARE(run.fontWeight(), int(QFont::Bold));
        QCOMPARE(run.property(QTextFormat::FontPixelSize).toInt(), 11);
        QVERIFY(!run.hasProperty(QTextFormat::ForegroundBrush));

        const QTextCharFormat glyph = formatAt(widget, 2);
        QCOMPARE(glyph.fontFamilies().toStringList(), QStringList{"Times New Roman"});
        QCOMPARE(glyph.fontWeight(), int(QFont::Normal));
        QCOMPARE(glyph.property(QTextFormat::FontPixelSize).toInt(), 16);
        QVERIFY(glyph.fontItalic());
        QCOMPARE(glyph.foreground().color(), QColor(0, 0, 255));
    }

    // Every change the program makes shows at once: content, colour,
    // selection, emptying.
    void followsEveryChangeOfTheBox() {
        RichTextBoxWidget widget;
        QVERIFY(focus(widget));
        widget.box().setTextRTF(kRunAndGlyph);
        widget.box().setSelStart(1);
        widget.box().setSelLength(2);
        QCOMPARE(widget.textCursor().selectionStart(), 1);
        QCOMPARE(widget.textCursor().selectionEnd(), 3);

        widget.box().setSelColor(0x000000FF);
        QCOMPARE(formatAt(widget, 0).foreground().style(), Qt::NoBrush);
        QCOMPARE(formatAt(widget, 1).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(formatAt(widget, 2).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(formatAt(widget, 3).foreground().color(), QColor(0, 0, 255));

        widget.box().setSelLength(0);
        QVERIFY(!widget.textCursor().hasSelection());
        QCOMPARE(widget.textCursor().position(), 1);

        widget.box().setSelRTF("Zrobi");
        QCOMPARE(widget.toPlainText(), QStringLiteral("MZrobia\u0142o"));

        widget.box().setText(U"");
        QVERIFY(widget.toPlainText().isEmpty());
    }

    void lineBreaksAndLettersBeyondSixteenBitsKeepTheirPlaces() {
        RichTextBoxWidget widget;
        QVERIFY(focus(widget));
        widget.box().setText(U"a\U0001F600b\nc");
        QCOMPARE(widget.document()->blockCount(), 2);
        widget.box().setSelStart(2);
        widget.box().setSelLength(3);  // "b", the break, "c"
        QCOMPARE(widget.textCursor().selectedText(), QStringLiteral("b\u2029c"));
    }

    // The selection shows only while the box has the focus, and comes back
    // with it.
    void showsItsSelectionOnlyWithTheFocus() {
        RichTextBoxWidget widget;
        widget.box().setTextRTF(kRunAndGlyph);
        widget.box().setSelStart(1);
        widget.box().setSelLength(2);
        QVERIFY(!widget.textCursor().hasSelection());

        QVERIFY(focus(widget));
        QCOMPARE(widget.textCursor().selectedText(), QStringLiteral("a\u0142"));

        widget.clearFocus();
        QVERIFY(!widget.textCursor().hasSelection());
        widget.setFocus();
        QCOMPARE(widget.textCursor().selectedText(), QStringLiteral("a\u0142"));
    }

    // A read-only box lets the user select and copy, but typing changes
    // neither the box nor what it shows.
    void readOnlyBoxCanBeCopiedButNotTyped() {
        RichTextBoxWidget widget;
        widget.box().setTextRTF(kRunAndGlyph);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        widget.setFocus();

        QTest::keyClicks(&widget, "xyz");
        QTest::keyClick(&widget, Qt::Key_Backspace);
        QCOMPARE(widget.toPlainText(), QStringLiteral("Ma\u0142o"));
        QCOMPARE(widget.box().Text(), std::u32string(U"Ma\u0142o"));

        QTest::keyClick(&widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&widget, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Ma\u0142o"));
    }

    // In an editable box typing, deleting, line breaks and pasting go into
    // the box, typed letters in the look of the letter before them; the
    // program's next change replaces it all.
    void editableBoxHoldsWhatTheUserTypes() {
        RichTextBoxWidget widget;
        widget.setEditable(true);
        widget.box().setTextRTF(kRunAndGlyph);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        widget.setFocus();

        QTest::keyClick(&widget, Qt::Key_End);
        QTest::keyClick(&widget, Qt::Key_Left);
        QTest::keyClicks(&widget, "xy");
        QTest::keyClick(&widget, Qt::Key_Backspace);
        QCOMPARE(widget.box().Text(), std::u32string(U"Ma\u0142xo"));
        QCOMPARE(widget.box().characters()[3].format, widget.box().characters()[2].format);
        QCOMPARE(widget.box().SelStart(), 4);

        QTest::keyClick(&widget, Qt::Key_Home);
        QTest::keyClick(&widget, Qt::Key_Delete);
        QTest::keyClick(&widget, Qt::Key_Return);
        QApplication::clipboard()->setText(QStringLiteral("\u015b\U0001F600"));
        QTest::keyClick(&widget, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(widget.box().Text(), std::u32string(U"\n\u015b\U0001F600a\u0142xo"));
        QCOMPARE(widget.toPlainText(), QStringLiteral("\n\u015b\U0001F600a\u0142xo"));

        widget.box().setTextRTF(kRunAndGlyph);
        QCOMPARE(widget.toPlainText(), QStringLiteral("Ma\u0142o"));
        QTest::keyClick(&widget, Qt::Key_End);
        QTest::keyClicks(&widget, "!");
        QCOMPARE(widget.box().Text(), std::u32string(U"Ma\u0142o!"));
    }
};

QTEST_MAIN(RichTextBoxWidgetTest)
#include "rich_text_box_widget_test.moc"

// The baselines of the start-up benchmark: a bare Qt window of the tutor's
// size and caption, shown centred, with nothing in it; with the argument
// "text", the same window showing one line of text, so that it also starts
// the font system, as every window that shows text must.
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("QUELVAR                 ZAFRENKO"));
    window.resize(704, 436);
    if (QApplication::arguments().contains(QStringLiteral("text"))) {
        auto* line = new QLineEdit(QStringLiteral("Excuse me, sir. I am lost."), &window);
        line->setGeometry(16, 96, 673, 19);
    }
    QRect place(QPoint(0, 0), window.size());
    place.moveCenter(window.screen()->availableGeometry().center());
    window.move(place.topLeft());
    window.show();
    return QApplication::exec();
}

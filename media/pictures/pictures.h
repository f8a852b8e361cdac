#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

namespace quelvar::pictures {

// A drawing built into the programs: where it lies among the resources and
// the size in pixels it was drawn for. Windows name pictures only through
// these constants.
struct Picture {
    const char* path;
    QSize size;

    QString fileName() const { return QString::fromLatin1(path); }
};

// The tutor's window icon, drawn once for 16 and once for 32 pixels so that
// each size stays sharp.
inline constexpr Picture kTutorIcon16{":/pictures/tutor_icon_16.svg", {16, 16}};
inline constexpr Picture kTutorIcon32{":/pictures/tutor_icon_32.svg", {32, 32}};

// The tutor's three action buttons.
inline constexpr Picture kUsFlag{":/pictures/us_flag.svg", {32, 20}};
inline constexpr Picture kPolishFlag{":/pictures/polish_flag.svg", {32, 20}};
inline constexpr Picture kQuestionMark{":/pictures/question_mark.svg", {32, 20}};

// The tutor's help picture. Its title bar leaves the top right corner free
// for the window's own "Close" button.
inline constexpr Picture kHelp{":/pictures/help.svg", {395, 356}};

// The setup window: the installation picture (also its icon) and the two
// flags, drawn on a transparent ground.
inline constexpr Picture kInstall{":/pictures/install.svg", {32, 32}};
inline constexpr Picture kSetupFlags{":/pictures/setup_flags.svg", {32, 32}};

// An icon for a button; the SVG icon engine draws it at whatever scale the
// screen needs. Give the button an icon size of picture.size.
QIcon buttonIcon(const Picture& picture);

// Window icons with images of 16 and 32 pixels and larger ones for dense
// screens, each rendered from the drawing that suits its size.
QIcon tutorWindowIcon();
QIcon setupWindowIcon();

}  // namespace quelvar::pictures

#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tutor/glyph_set.h"
#include "tutor/program_location.h"

namespace quelvar::tutor::testing {

// The tutor as setup installs it, in a drive of its own: the repository's
// glyph files in "C:\Program Files\Quelvar". Tests change or remove files
// there before the window loads them.
class InstalledProgram {
  public:
    InstalledProgram() {
        QVERIFY(drive_.isValid());
        QVERIFY(QDir().mkpath(folder()));
        for (const GlyphFile& file : glyphFiles()) {
            const QString name = nameOf(file);
            QVERIFY(QFile::copy(QStringLiteral(QUELVAR_GLYPH_DIR "/") + name, filePath(name)));
        }
    }

    QString folder() const {
        return drive_.filePath(QStringLiteral("drive_c/Program Files/Quelvar"));
    }
    QString filePath(const QString& name) const { return folder() + QLatin1Char('/') + name; }

    ProgramLocation location() const {
        return ProgramLocation{
            {drive_.filePath(QStringLiteral("drive_c")).toStdString(), drive_.path().toStdString()},
            folder().toStdString()};
    }

    // "88.rtf" for the entry "\88.rtf".
    static QString nameOf(const GlyphFile& file) { return QString::fromLatin1(file.fileName + 1); }

  private:
    QTemporaryDir drive_;
};

}  // namespace quelvar::tutor::testing

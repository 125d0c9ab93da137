// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include "ui/filenames.h"

namespace kemuret::ui {

namespace {

bool translationsLoaded = false;

}  // namespace

bool loadGermanTranslations(const QString& folder)
{
    if (translationsLoaded)
        return true;
    const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // qtbase holds the standard buttons, the message boxes and the file dialog.
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"), dir)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    translationsLoaded = true;
    return true;
}

bool germanTranslationsLoaded()
{
    return translationsLoaded;
}

void setUpApplication()
{
    // No application display name: on X11 Qt would append it to every window caption. No
    // program-wide window icon either: every window names its own, and the victory window has
    // none (an application icon would show in its place).
    QCoreApplication::setApplicationName(QStringLiteral("kemuret"));
    // Lets Wayland docks match the window to the menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kemuret.Kemuret"));
    // Qt's own file dialog everywhere: it speaks German with the translations, blocks like
    // every other modal window of ours, and looks the same on every desktop.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    loadGermanTranslations();
    // Qt's file dialog keeps its history in QtProject.conf of the user's settings folder. The
    // game keeps no settings: Qt's settings go where no file can be made (below a device,
    // not a folder): nothing of them is written, and there is nothing to clean up.
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    // What a killed game left behind for its file dialog.
    removeStaleDialogFolders();
}

}  // namespace kemuret::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program/application.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTimer>
#include <QTranslator>
#include <array>
#include <clocale>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <langinfo.h>

#include "game/rules/licence.h"
#include "ui/game/gameview.h"
#include "ui/game/mainwindow.h"
#include "ui/program/filenames.h"
#include "ui/widgets/panels.h"

namespace kemuret::ui {

namespace {

bool translationsLoaded = false;

constexpr int kMaxZoom = 4;

// Qt's own options, taken by QApplication from the same command line: those that take a value
// and those that do not. Qt writes them with one dash or two.
constexpr std::array<std::string_view, 16> kQtOptionsWithValue{"platform",
                                                               "platformpluginpath",
                                                               "platformtheme",
                                                               "plugin",
                                                               "qwindowgeometry",
                                                               "geometry",
                                                               "qwindowtitle",
                                                               "title",
                                                               "qwindowicon",
                                                               "icon",
                                                               "session",
                                                               "display",
                                                               "name",
                                                               "visual",
                                                               "style",
                                                               "stylesheet"};
constexpr std::array<std::string_view, 6> kQtOptionsAlone{"reverse", "widgetcount", "nograb",
                                                          "dograb",  "sync",        "testability"};

bool among(std::string_view name, auto const& list)
{
    for (std::string_view n : list)
        if (n == name)
            return true;
    return false;
}

std::string inQuotes(std::string_view s)
{
    return "„" + std::string(s) + "“";
}

CommandLine wrong(const std::string& what)
{
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = "kemuret: " + what + "\nMehr dazu mit „kemuret --help“.\n";
    return c;
}

// "1" to "4", nothing else (no sign, no blanks, no "03").
std::optional<int> zoomValue(std::string_view text)
{
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + kMaxZoom)
        return std::nullopt;
    return text[0] - '0';
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args)
{
    CommandLine result;
    result.argumentsForQt = static_cast<int>(args.size()) + 1;
    bool optionsEnd = false;
    const std::string zoomError = "--zoom braucht eine Zahl von 1 bis " + std::to_string(kMaxZoom) + ".";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is a file name, as for most programs.
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            if (result.file)
                return wrong("nur eine DATEI, nicht " + inQuotes(*result.file) + " und " + inQuotes(arg) +
                             ".");
            result.file = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            result.argumentsForQt = static_cast<int>(i) + 1;
        } else if (arg == "-h" || arg == "--help") {
            // The first of --help and --version counts; a wrong word after it is still wrong.
            if (result.action == CommandLine::Action::Play)
                result.action = CommandLine::Action::Help;
        } else if (arg == "--version") {
            if (result.action == CommandLine::Action::Play)
                result.action = CommandLine::Action::Version;
        } else if (arg == "--zoom" || arg.starts_with("--zoom=")) {
            std::string value;
            if (arg == "--zoom") {
                if (i + 1 == args.size())
                    return wrong(zoomError);
                value = args[++i];
            } else {
                value = arg.substr(7);
            }
            const auto zoom = zoomValue(value);
            if (!zoom)
                return wrong(zoomError + " " + inQuotes(value) + " ist keine.");
            result.zoom = *zoom;
        } else {
            const std::string_view name = std::string_view(arg).substr(arg[1] == '-' ? 2 : 1);
            if (among(name, kQtOptionsWithValue)) {
                if (i + 1 == args.size())
                    return wrong("der Option " + inQuotes(arg) + " fehlt ihr Wert.");
                ++i;
            } else if (!among(name, kQtOptionsAlone) && !name.starts_with("qmljsdebugger=") &&
                       !name.starts_with("style=") && !name.starts_with("stylesheet=")) {
                return wrong("unbekannte Option " + inQuotes(arg) + ".");
            }
        }
    }
    return result;
}

std::string helpText()
{
    return "Aufruf: kemuret [OPTIONEN] [DATEI]\n"
           "Der Tempel des Kemuret, ein Knobelspiel.\n"
           "\n"
           "Mit DATEI spielt das Spiel diese Weltendatei sofort, so wie „Spiel laden...“\n"
           "sie spielen würde: ab Welt 1, mit 5 Leben und 0 Punkten. Ohne DATEI wartet es\n"
           "auf „Neu“ (F1), das game.dat im aktuellen Verzeichnis spielt.\n"
           "\n"
           "Optionen:\n"
           "  --zoom N     jedes Fenster N-mal so groß zeigen, N von 1 bis 4\n"
           "  -h, --help   diese Hilfe zeigen und beenden\n"
           "  --version    die Version zeigen und beenden\n"
           "  --           was folgt, ist die DATEI, auch wenn es mit - beginnt\n"
           "\n"
           "Dazu versteht das Spiel die üblichen Optionen von Qt wie -platform oder -display.\n";
}

std::string versionText(const std::string& version)
{
    return "kemuret (Der Tempel des Kemuret) " + version + "\n" + std::string(licence::kCopyright) +
           "\n"
           "Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://gnu.org/licenses/gpl.html>.\n"
           "Dies ist freie Software: Sie dürfen sie ändern und weitergeben.\n"
           "Es gibt KEINE GARANTIE, soweit das Gesetz es zulässt.\n";
}

void applyZoom(int zoom)
{
    if (zoom <= 1)
        return;
    // Qt's own scale factor makes every window, font and picture larger alike; the factor of
    // a dense screen (rounded to a whole number) comes on top, so the zoom stays a whole
    // number of device pixels per picture pixel. A factor already set is zoomed too.
    bool ok = false;
    double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    if (!ok || factor <= 0)
        factor = 1;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor * zoom));
}

void playOnStart(MainWindow& window, const std::string& file)
{
    // The load-failure message is a modal box: it waits for the event loop, as after the
    // file dialog. The game keeps full paths; a relative FILE means the current directory
    // of the start. The bytes stay as given: a name Qt cannot carry still opens.
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(file), ec);
    if (ec)
        path = file;
    QTimer::singleShot(0, &window, [&window, bytes = path.string()] {
        window.view()->playFileWhenItAnswers(bytes);
        window.field()->setFocus();
    });
}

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
    // Qt 6 hands Xlib every caption as UTF-8, and Xlib reads it in the C library's locale: in
    // a locale that is not UTF-8 (LANG unset: "C") WM_NAME would hold the UTF-8 bytes labelled
    // as Latin-1, "Ãœber..." for "Über...". QApplication has just set the locale from the
    // environment; the character type becomes UTF-8, as Qt already takes it.
    if (std::string_view(nl_langinfo(CODESET)) != "UTF-8")
        std::setlocale(LC_CTYPE, "C.UTF-8");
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

// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a world file in the editor: what the file holds is told and asked about first.
#include <QDir>
#include <QLocale>
#include <filesystem>
#include <new>

#include "ui/editor/editorwindow.h"
#include "ui/program/filenames.h"
#include "ui/windows/messagebox.h"

namespace kemuret::ui {

namespace {

// Turns a path into an editor window, or into nullptr when the user declines, the file cannot be
// read or memory runs out. The worlds are counted before they are loaded, so that a huge file is
// asked about before it costs memory. The first reading ends lines at CR only; if lone line feeds
// turn up, the user may have the file read again line by line. Cells emptied by the reading are
// reported last, and then the worlds move into the new window.
QString worldList(const std::vector<int>& numbers)
{
    // A huge file may have thousands: the box names the first ones and the count.
    constexpr std::size_t kNamed = 20;
    QStringList parts;
    // With 25 numbers the text holds the first 20 and then the total, 25; with 20 or fewer it is
    // the plain list.
    for (std::size_t i = 0; i < numbers.size() && i < kNamed; ++i) parts << QString::number(numbers[i]);
    QString list = parts.join(QStringLiteral(", "));
    if (numbers.size() > kNamed)
        list += QString::fromUtf8(" … (%1 insgesamt)").arg(numbers.size());
    return list;
}

}  // namespace

// Wraps openFile so that a failed allocation, in the reading or in building the window, ends in a
// message and nullptr. The message is built from path, because file has been moved away by then.
EditorWindow* EditorWindow::open(const QString& path, QWidget* messageParent, std::string file)
{
    // The worlds of a file are a user's: whatever they cost, the program goes on.
    try {
        return openFile(path, messageParent, std::move(file));
    } catch (const std::bad_alloc&) {
        tellBox(messageParent,
                QString::fromUtf8("Für die Welten der Datei ist nicht genug Speicher frei:\n%1\n\n"
                                  "Der Editor öffnet sie nicht.")
                    .arg(QDir::toNativeSeparators(path)));
        return nullptr;
    }
}

EditorWindow* EditorWindow::openFile(const QString& path, QWidget* messageParent, std::string file)
{
    std::vector<WorldCodes> worlds;
    if (file.empty())
        file = fileSystemPath(path);
    std::error_code ec;
    // exists() follows links, so a link whose target is gone would count as no file. is_symlink
    // sends it through the reading as well. With nothing at the path, worlds stays empty and the
    // editor starts without a file's contents.
    if (std::filesystem::exists(file, ec) || std::filesystem::is_symlink(file, ec)) {
        EditorFile contents;
        std::string error;
        // A file of a million short lines is a million worlds: say so and ask first.
        auto mayOpen = [&](WorldFileReader::LineEnds ends) {
            std::string ignored;
            const long long count = countWorlds(file, ends, ignored);
            if (count <= kEditorWorldLimit)
                return true;  // also when it cannot be read: the load says why
            const QLocale german(QLocale::German);
            // Only the first button, index 0, opens the file. The size counts one byte per cell
            // plus two for CR LF: with 300 cells, a million worlds make 302 million bytes, shown
            // as 302,0 MB.
            return askBox(messageParent,
                          QString::fromUtf8(
                              "Die Datei enthält %1 Welten:\n%2\n\nDas sind sehr viele. Der Editor "
                              "braucht für sie viel Speicher, und gespeichert wird die Datei etwa %3 MB "
                              "groß. Soll der Editor sie trotzdem öffnen?")
                              .arg(german.toString(count), QDir::toNativeSeparators(path),
                                   german.toString(static_cast<double>(count) * (kCells + 2) / 1e6, 'f', 1)),
                          QMessageBox::Question, {QString::fromUtf8("Öffnen"), QStringLiteral("Abbrechen")},
                          1, 1) == 0;
        };
        if (!mayOpen(WorldFileReader::LineEnds::Cr))
            return nullptr;
        if (!loadEditorFile(file, WorldFileReader::LineEnds::Cr, contents, error)) {
            tellBox(messageParent, QString::fromUtf8("Die Datei kann nicht gelesen werden:\n%1\n\n%2")
                                       .arg(QDir::toNativeSeparators(path), QString::fromStdString(error)));
            return nullptr;
        }
        if (contents.loneLineFeeds > 0) {
            const int answer = askBox(
                messageParent,
                QString::fromUtf8(
                    "In dieser Datei enden die Zeilen mit einem einzelnen Zeilenvorschub (LF):\n%1\n\n"
                    "Das Spiel liest die ganze Datei darum als eine einzige Welt. Soll der Editor sie "
                    "Zeile für Zeile lesen? Beim Speichern endet dann jede Zeile mit CR LF, und das "
                    "Spiel liest jede Zeile als eigene Welt.")
                    .arg(QDir::toNativeSeparators(path)),
                QMessageBox::Question,
                {QString::fromUtf8("Zeile für Zeile lesen"), QString::fromUtf8("Wie das Spiel lesen")}, 0, 1);
            // Counted anew, because the same file can hold far more worlds once LF ends a line
            // too: what was one world for CR may now be over the limit.
            if (answer == 0 && !mayOpen(WorldFileReader::LineEnds::CrOrLf))
                return nullptr;
            if (answer == 0 && !loadEditorFile(file, WorldFileReader::LineEnds::CrOrLf, contents, error)) {
                tellBox(messageParent,
                        QString::fromUtf8("Die Datei kann nicht gelesen werden:\n%1\n\n%2")
                            .arg(QDir::toNativeSeparators(path), QString::fromStdString(error)));
                return nullptr;
            }
        }
        if (!contents.emptiedWorlds.empty()) {
            tellBox(
                messageParent,
                QString::fromUtf8("Die Datei enthält Zeichen, die keine Kacheln sind (etwa \"8\" oder "
                                  "\"9\"). Der Editor zeigt diese Zellen als leere Felder, und so werden sie "
                                  "beim Speichern geschrieben.\n\n%1 %2")
                    .arg(contents.emptiedWorlds.size() == 1 ? QStringLiteral("Welt")
                                                            : QStringLiteral("Welten"),
                         worldList(contents.emptiedWorlds)));
        }
        worlds = std::move(contents.worlds);
    }
    // The window takes over the worlds and the file name; it deletes itself when closed, so a
    // caller must not use the pointer after that.
    return new EditorWindow(path, std::move(worlds), std::move(file));
}

}  // namespace kemuret::ui

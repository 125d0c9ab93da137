// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a world file in the editor: what the file holds is told and asked about first.
#include <QDir>
#include <filesystem>
#include <new>

#include "game/look/editorlook.h"
#include "ui/editor/editorwindow.h"
#include "ui/program/filenames.h"
#include "ui/windows/messagebox.h"

namespace kemuret::ui {

namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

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
    if (std::filesystem::exists(file, ec) || std::filesystem::is_symlink(file, ec)) {
        EditorFile contents;
        std::string error;
        // A file of a million short lines is a million worlds: say so and ask first.
        auto mayOpen = [&](WorldFileReader::LineEnds ends) {
            std::string ignored;
            const long long count = countWorlds(file, ends, ignored);
            if (count <= kEditorWorldLimit)
                return true;  // also when it cannot be read: the load says why
            const auto& b = editor::kManyWorldsButtons;
            return askBox(messageParent,
                          QString::fromStdString(editor::manyWorldsQuestion(
                              QDir::toNativeSeparators(path).toStdString(), count)),
                          QMessageBox::Question, {fromView(b[0]), fromView(b[1])}, 1, 1) == 0;
        };
        if (!mayOpen(WorldFileReader::LineEnds::Cr))
            return nullptr;
        if (!loadEditorFile(file, WorldFileReader::LineEnds::Cr, contents, error)) {
            tellBox(messageParent, QString::fromStdString(editor::cannotReadText(
                                       QDir::toNativeSeparators(path).toStdString(), error)));
            return nullptr;
        }
        if (contents.loneLineFeeds > 0) {
            const auto& b = editor::kLoneLineFeedsButtons;
            const int answer = askBox(messageParent,
                                      QString::fromStdString(editor::loneLineFeedsQuestion(
                                          QDir::toNativeSeparators(path).toStdString())),
                                      QMessageBox::Question, {fromView(b[0]), fromView(b[1])}, 0, 1);
            if (answer == 0 && !mayOpen(WorldFileReader::LineEnds::CrOrLf))
                return nullptr;
            if (answer == 0 && !loadEditorFile(file, WorldFileReader::LineEnds::CrOrLf, contents, error)) {
                tellBox(messageParent, QString::fromStdString(editor::cannotReadText(
                                           QDir::toNativeSeparators(path).toStdString(), error)));
                return nullptr;
            }
        }
        if (!contents.emptiedWorlds.empty()) {
            tellBox(messageParent, QString::fromStdString(editor::emptiedText(contents.emptiedWorlds)));
        }
        worlds = std::move(contents.worlds);
    }
    return new EditorWindow(path, std::move(worlds), std::move(file));
}

}  // namespace kemuret::ui

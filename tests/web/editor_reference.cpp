// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop editor's file for a list of edits, for the browser tests to hold the page's
// download against: the real editor window on Qt's offscreen platform, a new file, the edits
// made with the mouse on its field and with its own commands, then "O.K." (saved even where
// a world is not playable yet: "Trotzdem speichern").
//
//   kemuret-editor-reference OUT_FILE EDIT...
//     tile K            choose tile K in the palette (a click on it)
//     drag C1 C2 ...    the left button pressed over cell C1, moved over C2 ..., released
//     rdrag C1 C2 ...   the same with the right button (it paints empty field)
//     undo | redo | next | previous | before | after | delete | shift K
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <sstream>
#include <string>

#include "game/look/editorlook.h"
#include "ui/editor/editorfield.h"
#include "ui/editor/editorwindow.h"
#include "ui/program/application.h"

using namespace kemuret;
using namespace kemuret::ui;

namespace {

QPoint centre(int cell)
{
    return EditorField::cellRect(cell).center();
}

void drag(EditorWindow& w, Qt::MouseButton button, const std::vector<int>& cells)
{
    QWidget* f = w.field();
    QTest::mousePress(f, button, Qt::NoModifier, centre(cells.front()));
    for (std::size_t i = 1; i < cells.size(); ++i) {
        QMouseEvent move(QEvent::MouseMove, centre(cells[i]), f->mapToGlobal(centre(cells[i])), Qt::NoButton,
                         button, Qt::NoModifier);
        QApplication::sendEvent(f, &move);
    }
    QTest::mouseRelease(f, button, Qt::NoModifier, centre(cells.back()));
}

bool edit(EditorWindow& w, const std::string& line)
{
    std::istringstream in(line);
    std::string op;
    in >> op;
    std::vector<int> numbers;
    for (int n; in >> n;) numbers.push_back(n);
    if (op == "tile" && numbers.size() == 1) {
        const editor::Rect t = editor::paletteTile(numbers[0]);
        QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("palette")), Qt::LeftButton, Qt::NoModifier,
                          QPoint(t.x + t.w / 2, t.y + t.h / 2));
    } else if ((op == "drag" || op == "rdrag") && !numbers.empty()) {
        drag(w, op == "drag" ? Qt::LeftButton : Qt::RightButton, numbers);
    } else if (op == "shift" && numbers.size() == 1) {
        w.shiftWorld(numbers[0]);
    } else if (op == "undo") {
        w.undo();
    } else if (op == "redo") {
        w.redo();
    } else if (op == "next") {
        w.nextWorld();
    } else if (op == "previous") {
        w.previousWorld();
    } else if (op == "before") {
        w.insertWorldBefore();
    } else if (op == "after") {
        w.insertWorldAfter();
    } else if (op == "delete") {
        w.deleteWorld();
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kemuret-editor-reference OUT_FILE EDIT...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication();
    auto* w = new EditorWindow(QString::fromLocal8Bit(argv[1]), {});
    w->show();
    for (int i = 2; i < argc; ++i)
        if (!edit(*w, argv[i])) {
            std::fprintf(stderr, "kemuret-editor-reference: no such edit: %s\n", argv[i]);
            return 2;
        }
    // The question about worlds that are not playable yet gets "Trotzdem speichern".
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("Trotzdem speichern"))
                    b->click();
    });
    answer.start(10);
    return w->save() ? 0 : 1;
}

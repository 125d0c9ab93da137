// The world editor: paints the worlds of one file tile by tile, pages through them,
// shifts them, test-plays them and saves them.
#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/worldedit.h"
#include "ui/shiftdialog.h"

class QAction;
class QLabel;
class QPushButton;
class QTemporaryFile;

namespace kemuret::ui {


// One cell of the editor's field: the tile code as text and the picture it shows.
struct EditorCell {
    QString Tag = QStringLiteral("0");
    QPixmap picture;
};

// The 20 x 15 `Feld` cells, painted with the mouse.
class EditorField : public QWidget {
    Q_OBJECT
public:
    explicit EditorField(QWidget* parent);

    static QRect cellRect(int index);
    static int cellAt(QPoint pos);  // -1 outside the cells

    const EditorCell& Feld(int i) const { return cells_[static_cast<std::size_t>(i)]; }
    void setTag(int i, const QString& tag);
    void setPicture(int i, const QPixmap& picture);

signals:
    // A stroke starts with a press on a cell, visits every cell along the drag without gaps
    // and ends with the release of the same button.
    void strokeStarted(int cell, Qt::MouseButton button);
    void strokeMoved(int cell);
    void strokeEnded();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::array<EditorCell, kCells> cells_{};
    Qt::MouseButton strokeButton_ = Qt::NoButton;
    int lastCell_ = -1;
};

// The column of the eight tiles; a click chooses the tile to paint with.
class PaletteWidget : public QWidget {
    Q_OBJECT
public:
    PaletteWidget(const std::array<QPixmap, 8>& block, QWidget* parent);

    static QRect tileRect(int k);
    int chosen() const { return chosen_; }
    void choose(int k);

signals:
    void chosenChanged(int k);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    const std::array<QPixmap, 8>& block_;
    int chosen_ = Wall;
};

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    // Plays world `world` (from 1) of the file `path` in the game window.
    using TestPlay = std::function<void(const QString& path, int world)>;

    // Reads `path` (a missing file is a new one with one empty world), tells about repairs
    // and asks about lone-LF line ends. Null when the file cannot be read; then the reason
    // has been shown.
    // `file` is the path as the file system has it, when it differs from what Qt makes of
    // `path` (a name that is not UTF-8); `path` is then only shown.
    static EditorWindow* open(const QString& path, QWidget* messageParent, TestPlay testPlay,
                              std::string file = {});

    EditorWindow(const QString& path, std::vector<WorldCodes> worlds, TestPlay testPlay, std::string file = {});
    ~EditorWindow() override;

    // What the shift dialog works on.
    EditorField* field() const { return field_; }
    const QPixmap& block(int k) const { return block_[static_cast<std::size_t>(k)]; }

    const WorldEdit& document() const { return doc_; }
    const QString& path() const { return path_; }
    int currentWorld() const { return current_; }  // from 0
    int chosenTile() const { return palette_->chosen(); }
    ShiftDialog* shiftDialog() const { return shift_; }
    QString testFilePath() const;

public slots:
    void chooseTile(int k);
    void showWorld(int index);
    void previousWorld();  // "<"
    void nextWorld();      // ">": on the last world a new empty one is appended
    void insertWorldBefore();
    void insertWorldAfter();
    void deleteWorld();
    void undo();
    void redo();
    void testPlay();
    void openShift();   // "Verschieben"
    void Command_OK();  // "O.K.": check, save, close
    // The program ends: close without asking.
    void programEnding();

public:
    // Checks, asks and writes the file; true when it was written.
    bool save();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildMenus();
    void paintCell(int cell);
    void refresh();
    void shifted();
    bool writeFile(QString& error) const;

    WorldEdit doc_;
    QString path_;
    std::string file_;  // path_ as bytes for the file system
    TestPlay testPlay_;
    std::array<QPixmap, 8> block_;
    int current_ = 0;
    std::uint8_t strokeCode_ = 0;
    bool saved_ = false;
    bool ending_ = false;

    EditorField* field_ = nullptr;
    PaletteWidget* palette_ = nullptr;
    QLabel* worldLabel_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* shiftButton_ = nullptr;
    QPushButton* test_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* delete_ = nullptr;
    QPointer<ShiftDialog> shift_;
    QPointer<QTemporaryFile> testFile_;
};

}  // namespace kemuret::ui

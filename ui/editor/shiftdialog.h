// SPDX-License-Identifier: GPL-3.0-or-later
// The shift dialog `Verschieben`: moves the world in the editor by one cell.
#pragma once

#include <QDialog>
#include <array>

class QLabel;

namespace kemuret::ui {

class PictureBox;
class EditorWindow;

class ShiftDialog : public QDialog {
    Q_OBJECT
public:
    // Shifts the world the editor shows, in the editor's document.
    explicit ShiftDialog(EditorWindow& editor);

    QWidget* panel() const { return panel_; }
    QWidget* closeSquare() const;  // the square in the centre closes the dialog
    PictureBox* arrow(int k) const;

public slots:
    // An arrow is shown only while the edge it points to is empty.
    void showArrows();

protected:
    bool event(QEvent* e) override;

private:
    EditorWindow& editor_;
    QWidget* panel_ = nullptr;
    QLabel* close_ = nullptr;
    std::array<PictureBox*, 4> arrows_{};
};

}  // namespace kemuret::ui

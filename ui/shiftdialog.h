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
    // Works directly on the editor's `Feld` cells and `block` pictures.
    explicit ShiftDialog(EditorWindow& editor);

    QWidget* Panel3D1() const { return panel_; }
    QWidget* Command3D1() const;
    PictureBox* Pfeil(int k) const;

public slots:
    // An arrow is shown only while the edge it points to is empty.
    void showarrows();
    void Pfeil_Click(int k);
    void Command3D1_Click();

signals:
    // After the cells were moved in direction k.
    void shifted(int k);

protected:
    bool event(QEvent* e) override;

private:
    EditorWindow& editor_;
    QWidget* panel_ = nullptr;
    QLabel* command3D1_ = nullptr;
    std::array<PictureBox*, 4> pfeil_{};
};

}  // namespace kemuret::ui

// SPDX-License-Identifier: GPL-3.0-or-later
// The victory window `Sieg`, shown when the last world of the file is finished.
#pragma once

#include <QWidget>

class QPushButton;

namespace kemuret::ui {

class VictoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit VictoryWindow(QWidget* parent = nullptr);

    QPushButton* okButton() const { return okButton_; }

public slots:
    void okClicked();

private:
    QPushButton* okButton_ = nullptr;
};

}  // namespace kemuret::ui

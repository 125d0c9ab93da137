// SPDX-License-Identifier: GPL-3.0-or-later
// The help window `hilfe`: five pages behind a row of topic buttons, like a card index.
#pragma once

#include <QFrame>
#include <QPixmap>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace kemuret::ui {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTopics = 5;

    explicit HelpWindow(QWidget* parent = nullptr);

    QPushButton* topicButton(int index) const { return topicButtons_[static_cast<std::size_t>(index)]; }
    QFrame* page(int index) const { return pages_[static_cast<std::size_t>(index)]; }
    QPushButton* okButton() const { return okButton_; }

public slots:
    // Brings page `index` to the front, then its button above it.
    void showTopic(int index);
    void okClicked();

private:
    std::array<QPushButton*, kTopics> topicButtons_{};
    std::array<QFrame*, kTopics> pages_{};
    QPushButton* okButton_ = nullptr;
};

// The first help picture: the top of this window with its title bar and the first three topic buttons.
QPixmap drawHelpTop();

}  // namespace kemuret::ui

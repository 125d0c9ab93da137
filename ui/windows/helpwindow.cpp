// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/helpwindow.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <string>

#include "game/rules/licence.h"
#include "ui/paint/pictures.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/picturebox.h"
#include "ui/widgets/pushbutton.h"
#include "ui/widgets/twips.h"

namespace kemuret::ui {

namespace {

const QColor kGrey(192, 192, 192);

struct Topic {
    int left, width;
    const char* caption;  // UTF-8
};
constexpr std::array<Topic, HelpWindow::kTopics> kTopicButtons = {{
    {0, 1095, "Hilfe"},
    {1080, 1215, "Geschichte"},
    {2280, 1095, "Regeln"},
    {3360, 1095, "Editor"},
    {4440, 1095, "Über..."},
}};
constexpr int kPageTop = 360, kPageWidth = 5895, kPageHeight = 4695;

void fillGrey(QWidget* w)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, kGrey);
    w->setPalette(pal);
}

QPushButton* makeTopicButton(QWidget* parent, int index)
{
    const Topic& t = kTopicButtons[static_cast<std::size_t>(index)];
    auto* b = new PushButton(QString::fromUtf8(t.caption), parent);
    b->setObjectName(QStringLiteral("Command1(%1)").arg(index));
    b->setFont(classicFont("MS Sans Serif", 8.25, true));
    b->setGeometry(twRect(t.left, 0, t.width, 495));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QFrame* makePage(QWidget* parent, int index)
{
    auto* p = new QFrame(parent);
    p->setObjectName(QStringLiteral("Panel3D1(%1)").arg(index));
    p->setFrameStyle(QFrame::Box | QFrame::Plain);
    p->setLineWidth(1);
    fillGrey(p);
    p->setGeometry(twRect(0, kPageTop, kPageWidth, kPageHeight));
    p->setFocusPolicy(Qt::TabFocus);
    return p;
}

// A text label of a page: transparent, window-text colour, wrapping at word boundaries.
QLabel* text(QWidget* page, const char* name, const char* utf8, int l, int t, int w, int h,
             Qt::Alignment align = Qt::AlignLeft, double points = 8.25, bool bold = false,
             bool underline = false)
{
    auto* label = new QLabel(page);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8(utf8));
    label->setFont(classicFont("MS Sans Serif", points, bold, underline));
    label->setAlignment(align | Qt::AlignTop);
    label->setWordWrap(true);
    label->setGeometry(twRect(l, t, w, h));
    // A wrapped second line can need a pixel more than its designed height; the label is
    // transparent and top-aligned, so growing it downwards only saves the descenders.
    const int need = QFontMetrics(label->font())
                         .boundingRect(QRect(0, 0, label->width(), 10000),
                                       int(label->alignment()) | Qt::TextWordWrap, label->text())
                         .height();
    if (need > label->height() && !label->autoFillBackground())
        label->resize(label->width(), need);
    return label;
}

QLabel* heading(QWidget* page, const char* name, const char* utf8, int t, bool bold, bool underline)
{
    return text(page, name, utf8, 0, t, kPageWidth, 360, Qt::AlignHCenter, 13.5, bold, underline);
}

PictureBox* image(QWidget* page, const char* name, const QPixmap& pixmap, int l, int t, int w, int h)
{
    auto* box = new PictureBox(page);
    box->setObjectName(QString::fromLatin1(name));
    box->setPixmap(pixmap);
    box->setGeometry(twRect(l, t, w, h));
    return box;
}

// The white lines of the editor page, from the texts to the parts of the picture.
class PageLines : public QWidget {
public:
    explicit PageLines(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Lines"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        static constexpr int lines[6][4] = {
            {4080, 1800, 3600, 1920}, {4080, 2760, 3720, 2640}, {1200, 1920, 2400, 2040},
            {1920, 3000, 3000, 2880}, {2040, 2880, 1920, 3000}, {2400, 2820, 3240, 3120},
        };
        QPainter p(this);
        p.setPen(QPen(QColor(255, 255, 255), 1));
        for (const auto& l : lines) p.drawLine(tw(l[0]), tw(l[1]), tw(l[2]), tw(l[3]));
    }
};

}  // namespace

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("hilfe"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Hilfe"));
    setWindowIcon(helpIcon());
    fillGrey(this);
    for (int k = 0; k < 8; ++k) block_[static_cast<std::size_t>(k)] = blockPixmap(k);

    // Created from the bottom of the stacking order up: the last one created lies on top.
    for (int i = kTopics - 1; i >= 1; --i) command1_[static_cast<std::size_t>(i)] = makeTopicButton(this, i);
    for (int i = kTopics - 1; i >= 0; --i) panel3d1_[static_cast<std::size_t>(i)] = makePage(this, i);
    command1_[0] = makeTopicButton(this, 0);
    command2_ = new PushButton(QStringLiteral("O.K."), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setFont(classicFont("MS Sans Serif", 8.25, false));
    command2_->setGeometry(twRect(2040, 5280, 1815, 375));
    command2_->setFocusPolicy(Qt::TabFocus);

    buildPage0(panel3d1_[0]);
    buildPage1(panel3d1_[1]);
    buildPage2(panel3d1_[2]);
    buildPage3(panel3d1_[3]);
    buildPage4(panel3d1_[4]);

    for (int i = 0; i < kTopics; ++i)
        connect(command1_[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { showTopic(i); });
    connect(command2_, &QPushButton::clicked, this, &HelpWindow::okClicked);

    // Tab order: the pages, the topic buttons, then "O.K.".
    QList<QWidget*> chain;
    for (QFrame* p : panel3d1_) chain << p;
    for (QPushButton* b : command1_) chain << b;
    chain << command2_;
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);
    panel3d1_[0]->setFocus();

    setFixedSize(tw(5895), tw(5775));
    // The client area opens at (2265, 1875) twips on the screen.
    setGeometry(tw(2265), tw(1875), width(), height());
}

void HelpWindow::showTopic(int index)
{
    if (index < 0 || index >= kTopics)
        return;
    panel3d1_[static_cast<std::size_t>(index)]->raise();
    command1_[static_cast<std::size_t>(index)]->raise();
}

void HelpWindow::okClicked()
{
    close();
}

void HelpWindow::buildPage0(QFrame* page)
{
    heading(page, "Label1(0)", "Wie wird diese Hilfe benutzt?", 720, false, false);
    text(page, "Label2(0)", "Sie sehen am oberen Rand dieses Fensters eine solche Leiste:", 120, 1440, 5535,
         255);
    image(page, "Image1(0)", drawHelpTop(), 240, 2040, 4905, 1080);
    text(page, "Label3(0)",
         "Sie zeigt alle Themen. Um zu einem Thema zu gelangen, klicken sie einfach auf die "
         "entsprechende Leiste.",
         240, 3240, 5175, 615);
}

void HelpWindow::buildPage1(QFrame* page)
{
    heading(page, "Label1(1)", "So kam es dazu:", 720, false, false);
    text(page, "Label4",
         "Die Freundin von Ferko wurde vom Pharaonen \"Kemuret\" in die Vergangenheit entführt. "
         "Ferko wurde per Zeitmaschine auch in die Zeit der Pyramiden katapultiert. Jetzt ist es "
         "seine Aufgabe, seine Freundin zu suchen. Dazu muß er einige Gärten des Pharaonen "
         "\"Kemuret\" durchqueren. ",
         480, 1440, 4935, 2295);
    image(page, "Image2", assetPixmap(QStringLiteral("pyramid_palms.xpm")), 1440, 2760, 2985, 1485);
}

void HelpWindow::buildPage2(QFrame* page)
{
    heading(page, "Label1(2)", "Die Regeln", 480, false, true);
    struct Row {
        int top, block;
        const char* text;
        int width, height;
    };
    static constexpr Row rows[] = {
        {960, 4, "Das ist unser kleiner Held Ferko.", 2895, 255},
        {1320, 0, "Das ist ein leeres Feld. Über die kann Ferko laufen.", 4455, 255},
        {1680, 3, "Das ist ein Stück Wald. Über die kann Ferko trampeln, aber nicht die Soldaten.", 4455,
         375},
        {2160, 1, "Das ist eine Mauer. ", 3735, 255},
        {2520, 7,
         "Das ist ein Stein. Ferko kann ihn verschieben, aber nur wenn dahinter ein leeres Feld ist.", 5055,
         375},
        {3000, 2, "Das ist eine Münze. Wenn Ferko alle Münzen hat offnet sich die Tür.", 4695, 375},
        {3480, 5, "Das ist die Tür.", 4695, 255},
        {3840, 6, "Und das ist ein Soldat. Komm ihm nicht zu nahe!", 4575, 255},
    };
    int n = 0;
    for (const Row& r : rows) {
        const QByteArray pictureName = "block(" + QByteArray::number(r.block) + ")";
        const QByteArray textName = "Rule" + QByteArray::number(n++);
        image(page, pictureName.constData(), block_[static_cast<std::size_t>(r.block)], 240, r.top, 300, 300);
        text(page, textName.constData(), r.text, 720, r.top, r.width, r.height);
    }
    text(page, "Label5", "Gesteuert wird über die Pfeiltasten.", 0, 4440, kPageWidth, 255, Qt::AlignHCenter);
}

void HelpWindow::buildPage3(QFrame* page)
{
    heading(page, "Label1(3)", "Der Editor", 240, true, false);
    image(page, "Image3", assetPixmap(QStringLiteral("editor_small.xpm")), 1320, 1080, 2535, 1845);
    new PageLines(page);
    text(page, "Label14", "Klick auf das Feld, mit dem du malen möchtest.", 3960, 1200, 1815, 975);
    text(page, "Label16", "Hier kannst du per Mausklick deine Welten erschaffen.", 0, 1560, 1215, 1215,
         Qt::AlignRight);
    text(page, "Label15", "O.K.:Welt speichern und beenden", 4080, 2520, 1815, 615);
    QLabel* l20 = text(page, "Label20", "Eine Seite vor und zurück.    Ganzes Fenster verschieben.", 600,
                       3120, 4455, 255);
    // The one opaque label: it lies on the button-face colour.
    l20->setAutoFillBackground(true);
    l20->setBackgroundRole(QPalette::Button);
    text(page, "Label17",
         "Über den Menüpunkt \"Editor\" im Menü \"Spiel\" kannst du neue Welten erschaffen oder "
         "solche laden.",
         120, 3840, 5655, 375, Qt::AlignHCenter);
}

void HelpWindow::buildPage4(QFrame* page)
{
    heading(page, "Label1(4)", "Über das Programm", 720, false, true);
    // The licence notices below the heading, one paragraph each.
    struct Place {
        int top, height;
    };
    constexpr std::array<Place, licence::kDesktopNotice.size()> places{
        {{1320, 255}, {1800, 615}, {2640, 375}, {3240, 615}}};
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::string words(licence::kDesktopNotice[i]);
        const std::string name = "Licence" + std::to_string(i + 1);
        text(page, name.c_str(), words.c_str(), 240, places[i].top, 5415, places[i].height, Qt::AlignHCenter);
    }
}

QPixmap drawHelpTop()
{
    constexpr int kWidth = 327, kHeight = 72, kFrame = 4, kBar = 18;
    QPixmap pic(kWidth, kHeight);
    pic.fill(kGrey);
    QPainter p(&pic);

    // A raised dialog frame on the left, top and right; the picture ends inside the window.
    auto frameLine = [&](int inset, const QColor& lightSide, const QColor& darkSide) {
        p.setPen(lightSide);
        p.drawLine(inset, inset, kWidth - 1 - inset, inset);
        p.drawLine(inset, inset, inset, kHeight - 1);
        p.setPen(darkSide);
        p.drawLine(kWidth - 1 - inset, inset, kWidth - 1 - inset, kHeight - 1);
    };
    frameLine(0, QColor(223, 223, 223), QColor(0, 0, 0));
    frameLine(1, QColor(255, 255, 255), QColor(128, 128, 128));

    const QRect bar(kFrame, kFrame, kWidth - 2 * kFrame, kBar);
    p.fillRect(bar, QColor(0, 0, 128));
    p.setPen(Qt::white);
    p.setFont(classicFont("MS Sans Serif", 8.25, true));
    p.drawText(bar, Qt::AlignCenter, QStringLiteral("Hilfe"));

    // The client area, built from the same buttons and page as the window: "Hilfe" in front.
    QWidget client;
    fillGrey(&client);
    client.resize(kWidth - 2 * kFrame, kHeight - kFrame - kBar);
    makeTopicButton(&client, 2);
    makeTopicButton(&client, 1);
    QFrame* page = makePage(&client, 0);
    page->setFocusPolicy(Qt::NoFocus);
    makeTopicButton(&client, 0);
    client.render(&p, QPoint(kFrame, kFrame + kBar));
    return pic;
}

}  // namespace kemuret::ui

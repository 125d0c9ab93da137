// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program/filenames.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QAbstractFileIconProvider>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <string>
#include <vector>

namespace kemuret::ui {

namespace {

constexpr char kBridgePrefix[] = "kemuret-dialog-";

// Icons and type names from what a file is (folder or file), never from what it holds: Qt's
// own provider reads a file of unknown type to guess it, on the window's thread, and a "*.gam"
// linked to /proc/kmsg or a trace pipe would hold the whole program in that read.
class PlainIcons : public QAbstractFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        return QAbstractFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override
    {
        return info.isDir() ? QStringLiteral("Ordner") : QStringLiteral("Datei");
    }
    using QAbstractFileIconProvider::icon;
};

QAbstractFileIconProvider* plainIcons()
{
    static PlainIcons icons;
    return &icons;
}

bool isBridgePath(const QString& path)
{
    return path.startsWith(QDir::tempPath() + QLatin1Char('/') + QLatin1String(kBridgePrefix));
}

// The process of a private folder's name "kemuret-dialog-PID-XXXXXX", or 0.
pid_t bridgeMaker(const char* name)
{
    const std::string s(name);
    const std::string prefix(kBridgePrefix);
    if (s.compare(0, prefix.size(), prefix) != 0)
        return 0;
    std::size_t at = prefix.size();
    long long pid = 0;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9' && pid < 1LL << 32) pid = pid * 10 + (s[at++] - '0');
    if (at == prefix.size() || at >= s.size() || s[at] != '-' || s.size() - at - 1 != 6)
        return 0;
    return pid > 0 && pid <= 0x7fffffff ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

int removeStaleDialogFolders(const QString& folder)
{
    const QByteArray root = QFile::encodeName(folder.isEmpty() ? QDir::tempPath() : folder);
    const int dir = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    DIR* list = ::fdopendir(dir);
    if (!list) {
        ::close(dir);
        return 0;
    }
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(list)) {
        const pid_t maker = bridgeMaker(e->d_name);
        if (maker == 0 || maker == ::getpid() || ::kill(maker, 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        if (::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
            st.st_uid == ::geteuid())
            stale.emplace_back(e->d_name);
    }
    int removed = 0;
    for (const std::string& name : stale) {
        const int inner = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0)
            continue;
        // The private folder holds one link; anything else in it stays, and so does the folder.
        if (DIR* d = ::fdopendir(inner)) {
            std::vector<std::string> links;
            while (const dirent* e = ::readdir(d)) {
                struct stat st {};
                if (::fstatat(inner, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                    links.emplace_back(e->d_name);
            }
            for (const std::string& link : links) ::unlinkat(inner, link.c_str(), 0);
            ::closedir(d);
        } else {
            ::close(inner);
        }
        if (::unlinkat(dir, name.c_str(), AT_REMOVEDIR) == 0)
            ++removed;
    }
    ::closedir(list);
    return removed;
}

DialogFolder::DialogFolder(const std::string& bytes)
    : bytes_(bytes.data(), static_cast<qsizetype>(bytes.size()))
{
    shown_ = QFile::decodeName(bytes_);
    if (bytes_.isEmpty() || QFile::encodeName(shown_) == bytes_)
        return;
    auto bridge =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + QLatin1String(kBridgePrefix) +
                                        QString::number(::getpid()) + QStringLiteral("-XXXXXX"));
    if (!bridge->isValid())
        return;
    QString name = QFileInfo(QDir::cleanPath(shown_)).fileName();
    if (name.isEmpty())
        name = QStringLiteral("Ordner");
    const QString link = bridge->filePath(name);
    if (::symlink(bytes_.constData(), QFile::encodeName(link).constData()) != 0)
        return;
    link_ = QFile::encodeName(link);
    shown_ = link;
    bridge_ = std::move(bridge);
}

DialogFolder::~DialogFolder()
{
    // The link goes first, so that nothing behind it can be touched by the clean-up.
    if (!link_.isEmpty())
        ::unlink(link_.constData());
}

void DialogFolder::prepare(QFileDialog& dialog) const
{
    dialog.setIconProvider(plainIcons());
    auto forget = [&dialog] {
        QStringList kept;
        for (const QString& path : dialog.history())
            if (!isBridgePath(path))
                kept << path;
        dialog.setHistory(kept);
    };
    forget();
    // The dialog adds the folders it shows to its history when it closes.
    QObject::connect(&dialog, &QDialog::finished, &dialog, forget);
    if (!bridge_)
        return;
    const QString shown = shown_;
    const QString real = QFile::decodeName(bytes_);
    auto relabel = [&dialog, shown, real] {
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
        if (!combo)
            return;
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            if (text == shown || text.startsWith(shown + QLatin1Char('/')))
                combo->setItemText(i, real + text.mid(shown.size()));
        }
    };
    relabel();
    // The box is filled anew on every folder change, after the signal.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog,
                     [&dialog, relabel] { QTimer::singleShot(0, &dialog, relabel); });
}

std::string DialogFolder::fileSystemPath(const QString& chosen) const
{
    const QString path = QDir::cleanPath(chosen);
    if (bridge_) {
        if (path == shown_)
            return bytes_.toStdString();
        if (path.startsWith(shown_ + QLatin1Char('/')))
            return (bytes_ + '/' + QFile::encodeName(path.mid(shown_.size() + 1))).toStdString();
    }
    return ui::fileSystemPath(QDir::toNativeSeparators(path));
}

}  // namespace kemuret::ui

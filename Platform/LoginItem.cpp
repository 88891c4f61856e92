#include "Platform/LoginItem.h"

#include "Platform/PlatformError.h"
#include "Platform/PrivateFile.h"
#include "Platform/StandardPaths.h"

#include <QFile>
#include <QRegularExpression>

namespace palvine {

LoginItem::LoginItem(QString desktopID, QString name, QString program)
    : m_desktopID(std::move(desktopID)), m_name(std::move(name)), m_program(std::move(program))
{
    // The identifier becomes a file name.
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z0-9_.-]+\\z"));
    if (!plain.match(m_desktopID).hasMatch() || m_desktopID.startsWith(QLatin1Char('.')))
        throw PlatformError(QStringLiteral("login item: not a plain desktop file name"));
}

QString LoginItem::path() const
{
    return StandardPaths::configuration() + QStringLiteral("/autostart/") + m_desktopID + QStringLiteral(".desktop");
}

LoginItem::Status LoginItem::status() const
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return Status::notRegistered;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry)
            continue;
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return Status::notRegistered;
    }
    return Status::enabled;
}

QString LoginItem::quoteArgument(const QString& argument)
{
    QString quoted;
    quoted.reserve(argument.size() + 2);
    for (const QChar character : argument) {
        if (character == QLatin1Char('"') || character == QLatin1Char('`') || character == QLatin1Char('$') ||
            character == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += character;
    }
    // Inside the line, a literal percent sign is doubled and a backslash is written twice again.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray LoginItem::entry() const
{
    QString name = m_name;
    name.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    QString exec = quoteArgument(m_program);
    exec.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nX-GNOME-Autostart-enabled=true\n")
        .arg(name, exec)
        .toUtf8();
}

void LoginItem::registerItem() const
{
    StandardPaths::folder(StandardPaths::configuration() + QStringLiteral("/autostart"));
    PrivateFile::write(entry(), path());
}

void LoginItem::unregisterItem() const
{
    QFile file(path());
    if (file.exists() && !file.remove())
        throw PlatformError(QStringLiteral("login item: cannot remove %1").arg(path()));
}

} // namespace palvine

#pragma once

#include <QString>

namespace palvine {

// Opening the application at login through an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/<id>.desktop) that starts `program`.
class LoginItem {
public:
    enum class Status { notRegistered, enabled, requiresApproval, notFound };

    LoginItem(QString desktopID, QString name, QString program);

    // Enabled while our entry is there and not hidden or switched off by the desktop.
    Status status() const;
    // Both throw PlatformError when the entry cannot be written or removed.
    void registerItem() const;
    void unregisterItem() const;

    QString path() const;
    // The entry's text: the program quoted as the desktop entry format asks.
    QByteArray entry() const;
    // `argument` as one quoted argument of an Exec line.
    static QString quoteArgument(const QString& argument);

private:
    QString m_desktopID;
    QString m_name;
    QString m_program;
};

} // namespace palvine

#pragma once

#include "PalvineModels/Desktop/DesktopLineKind.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace palvine {

// The desktop companion's line templates by language and kind, from the resource "desktop-lines".
struct DesktopLines {
    enum class Failure { missingResource, missingLine };

    class Error : public std::runtime_error {
    public:
        explicit Error(Failure failure);
        Failure failure() const { return m_failure; }

    private:
        Failure m_failure;
    };

    // language code -> kind raw value -> variants
    QMap<QString, QMap<QString, QStringList>> table;

    // The bundled table; throws Error(missingResource) or the decoding error.
    static DesktopLines load();
    // Throws DecodingError for any other shape than an object of objects of string lists.
    static DesktopLines fromData(const QByteArray& data);

    // The variants of the kind in the resolved language (no other language is tried); may be empty.
    QStringList variants(DesktopLineKind kind, const QString& locale) const;
    // One variant, the number wrapping around both ways; throws Error(missingLine) when there is none.
    QString templateFor(DesktopLineKind kind, const QString& locale, qint64 variant) const;
    // Every "{name}" replaced by the name.
    static QString named(const QString& line, const QString& companionName);
};

} // namespace palvine

#pragma once

#include <QString>
#include <stdexcept>

namespace palvine {

// A JSON text or tree that does not match the record it is read into; `path()` names the failing key.
class DecodingError : public std::runtime_error {
public:
    explicit DecodingError(const QString& message, const QString& path = QString())
        : std::runtime_error((path.isEmpty() ? message : path + QStringLiteral(": ") + message).toStdString()),
          m_message(message), m_path(path)
    {
    }
    QString message() const { return m_message; }
    QString path() const { return m_path; }

    // The same error seen from the enclosing value: `segment` is a key or an "[index]".
    DecodingError inside(const QString& segment) const
    {
        if (m_path.isEmpty())
            return DecodingError(m_message, segment);
        return DecodingError(m_message, segment + (m_path.startsWith(u'[') ? QString() : QStringLiteral(".")) + m_path);
    }

private:
    QString m_message;
    QString m_path;
};

// A value that JSON cannot carry (a number that is not finite).
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace palvine

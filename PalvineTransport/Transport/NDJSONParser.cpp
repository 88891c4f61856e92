#include "PalvineTransport/Transport/NDJSONParser.h"

#include "PalvineModels/Core/PalvineError.h"

#include <QStringDecoder>

namespace palvine {

QList<ChatEvent> NDJSONParser::feed(char byte)
{
    if (byte == '\n')
        return flush();
    if (m_buffer.size() >= maximumLineBytes)
        throw PalvineError::oversizedStream();
    m_buffer.append(byte);
    return {};
}

QList<ChatEvent> NDJSONParser::flush()
{
    const QByteArray line = std::exchange(m_buffer, QByteArray());
    if (line.isEmpty())
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(line);
    if (decoder.hasError() || text.size() > maximumLineCharacters)
        throw PalvineError::oversizedStream();
    return ChatEvent::fromStreamObject(JSONValue::decode(line));
}

} // namespace palvine

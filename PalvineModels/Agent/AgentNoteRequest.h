#pragma once

#include <QString>
#include <QUuid>

namespace palvine {

// A one-shot note request for a companion. Each request gets a fresh identifier, so a request made
// again with the same text is still a new one.
struct AgentNoteRequest {
    AgentNoteRequest(QString companionID, QString text)
        : id(QUuid::createUuid()), companionID(std::move(companionID)), text(std::move(text))
    {
    }

    QUuid id;
    QString companionID;
    QString text;

    bool operator==(const AgentNoteRequest&) const = default;
};

} // namespace palvine

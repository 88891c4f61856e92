#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace palvine {

class MacAppModel;

// Showing a companion's conversation on request (an inbox entry, a bubble of the desktop companion,
// a window's own route) and reloading the selected companion's reply history. Owned by the model,
// whose conversation fields it writes only while the opening and the engine it started from are current.
class MacNoteChat {
public:
    explicit MacNoteChat(MacAppModel& model) : m_model(model) {}

    QCoro::Task<bool> open(QString petID, std::optional<QString> eventID);
    QCoro::Task<void> refreshHistory(QString petID);

private:
    MacAppModel& m_model;
};

} // namespace palvine

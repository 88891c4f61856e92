#pragma once

#include <QPointer>
#include <QWidget>

namespace palvine {

class MacAppModel;

// The memories destination: the selected companion's memories page, made anew for each pair of
// signed-in user and companion and never shown with a page made for another pair.
class MacMemoriesView : public QWidget {
    Q_OBJECT
public:
    enum class State { noCompanion, pending, ready };

    explicit MacMemoriesView(MacAppModel& model, QWidget* parent = nullptr);

    // The signed-in user's identifier, a colon, and the selected companion's identifier.
    static QString scopeKey(const std::optional<QString>& userID, const std::optional<QString>& selectedID);
    State state() const { return m_state; }
    const QString& wallScope() const { return m_wallScope; }
    int pagesMade() const { return m_pagesMade; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();

    MacAppModel& m_model;
    QString m_wallScope;
    State m_state = State::noCompanion;
    QPointer<QWidget> m_content;
    int m_pagesMade = 0;
};

} // namespace palvine

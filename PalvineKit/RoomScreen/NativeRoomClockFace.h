#pragma once

#include "PalvineModels/Chat/ChatWeatherCard.h"
#include "Platform/Async/TaskHandle.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

namespace palvine {

class NativeSymbolView;
class NativeText;
class RoomChromeCapsule;

// The room clock's capsule: the time, then (with a weather card) the weather symbol and, when open,
// the sky with the temperature and the place. The time follows the shared clock, minute by minute.
class NativeRoomClockFace : public QWidget {
    Q_OBJECT
public:
    static constexpr double minimumHeight = 28;

    explicit NativeRoomClockFace(QWidget* parent = nullptr);

    void setCard(std::optional<ChatWeatherCard> card);
    void setOpen(bool open);

    // The open capsule's sky text: the condition's text, then the temperature when known.
    static QString skyText(const ChatWeatherCard& card, const QString& locale);

    QString shownTime() const;
    std::optional<QString> shownSymbol() const;
    std::optional<QString> shownSky() const;
    std::optional<QString> shownPlace() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void tick();

    std::optional<ChatWeatherCard> m_card;
    bool m_open = false;
    RoomChromeCapsule* m_capsule;
    NativeText* m_time;
    NativeSymbolView* m_symbol;
    NativeText* m_sky;
    NativeText* m_place;
    TaskHandle m_minutes{this};
};

} // namespace palvine

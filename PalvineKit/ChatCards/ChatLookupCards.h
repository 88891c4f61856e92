#pragma once

#include "PalvineModels/Chat/ChatLinkCard.h"
#include "PalvineModels/Chat/ChatWeatherCard.h"

#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

namespace palvine {

class NativeButton;

// The results of a lookup under a reply: the weather of a place and day (in C or F only) and a web
// page, opened in the user's browser only when its safe address is clicked.
class ChatLookupCards : public QWidget {
    Q_OBJECT
public:
    using OpenURL = std::function<void(const QUrl&)>;

    static constexpr int mostPoints = 3;

    // `open` defaults to the desktop's URL opening.
    ChatLookupCards(std::optional<ChatLinkCard> link, std::optional<ChatWeatherCard> weather, OpenURL open = {},
                    QWidget* parent = nullptr);

    bool showsWeather() const { return m_weather != nullptr; }
    NativeButton* linkButton() const { return m_link; }
    // "12°–20°C": low first, no spaces.
    static QString range(const ChatWeatherCard& weather, const QLocale& locale);

private:
    QWidget* m_weather = nullptr;
    NativeButton* m_link = nullptr;
};

} // namespace palvine

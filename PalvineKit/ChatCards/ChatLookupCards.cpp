#include "PalvineKit/ChatCards/ChatLookupCards.h"

#include "PalvineKit/ChatCards/NativeChatTextButtonStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeDate.h"

#include <QDesktopServices>
#include <QLocale>
#include <QVBoxLayout>

namespace palvine {

namespace {

constexpr int blockSpacing = 8;
constexpr int lineSpacing = 5;
const QChar degree(0x00B0);
const QChar enDash(0x2013);

QColor secondary(const NativeEnvironmentValues& env)
{
    return NativeCreationStyle::mutedInk(env.scheme);
}

NativeText* line(const QString& text, NativeTypography typography, bool muted, QWidget* parent)
{
    auto* label = new NativeText(text, typography, parent);
    label->setWraps(true);
    label->setSelectable(true);
    label->setForeground(
        muted ? secondary : [](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); });
    return label;
}

} // namespace

QString ChatLookupCards::range(const ChatWeatherCard& weather, const QLocale& locale)
{
    return locale.toString(weather.low) + degree + enDash + locale.toString(weather.high) + degree + weather.unit;
}

ChatLookupCards::ChatLookupCards(std::optional<ChatLinkCard> link, std::optional<ChatWeatherCard> weather, OpenURL open,
                                 QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chat.lookup"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(blockSpacing);
    const QLocale system = QLocale::system();
    if (weather && (weather->unit == QLatin1String("C") || weather->unit == QLatin1String("F"))) {
        m_weather = new QWidget(this);
        m_weather->setObjectName(QStringLiteral("chat.lookup.weather"));
        auto* block = new QVBoxLayout(m_weather);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(lineSpacing);
        block->addWidget(line(weather->place, NativeTypography(NativeTextRole::headline, false), false, m_weather));
        block->addWidget(line(NativeDate::text(weather->date, system.name()),
                              NativeTypography(NativeTextRole::footnote, false, 12), true, m_weather));
        block->addWidget(
            line(range(*weather, system), NativeTypography(NativeTextRole::title, false, 20), false, m_weather));
        if (weather->now)
            block->addWidget(line(system.toString(*weather->now) + degree + weather->unit,
                                  NativeTypography(NativeTextRole::body, false), true, m_weather));
        m_weather->setAccessibleName(weather->place);
        column->addWidget(m_weather);
    }
    if (link) {
        if (const std::optional<QUrl> address = link->safeURL()) {
            auto* block = new QVBoxLayout;
            block->setContentsMargins(0, 0, 0, 0);
            block->setSpacing(lineSpacing);
            m_link = new NativeButton(link->title, this);
            m_link->setObjectName(QStringLiteral("chat.lookup.link"));
            m_link->setSymbol(QStringLiteral("arrow.up.right.square"));
            m_link->setStyle(NativeChatTextButtonStyle{NativeTextRole::body, QFont::Normal, {}, 0});
            m_link->setToolTip(address->toString());
            connect(m_link, &NativeButton::clicked, this, [open, target = *address] {
                if (open)
                    open(target);
                else
                    QDesktopServices::openUrl(target);
            });
            block->addWidget(m_link, 0, Qt::AlignLeft);
            block->addWidget(line(address->host(), NativeTypography(NativeTextRole::footnote, false, 12), true, this));
            for (const QString& point : link->points.mid(0, mostPoints))
                block->addWidget(line(point, NativeTypography(NativeTextRole::body, false, 14), false, this));
            column->addLayout(block);
        }
    }
    if (!m_weather && !m_link)
        hide();
}

} // namespace palvine

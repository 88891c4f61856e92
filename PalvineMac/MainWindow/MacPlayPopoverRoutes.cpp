#include "PalvineMac/MainWindow/MacPlayPopoverRoutes.h"

#include <QTimer>

namespace palvine {

namespace {

template <typename T> T read(const std::function<T()>& value)
{
    return value ? value() : T{};
}

} // namespace

MacPlayPopoverRoutes::MacPlayPopoverRoutes(MacWindowContext& context, Window window, QObject* parent)
    : QObject(parent), m_context(&context), m_window(std::move(window)), m_playPresented(context.playPresented())
{
    // The popover is the window's play surface: when it goes, the entry chosen in it may run.
    connect(&context, &MacWindowContext::changed, this, [this] {
        const bool closed = m_playPresented && !m_context->playPresented();
        m_playPresented = m_context->playPresented();
        if (closed)
            runPendingPlay();
    });
}

MacPlayRoute MacPlayPopoverRoutes::route(const QString& word)
{
    using Kind = MacPlayRoute::Kind;
    using Destination = MacWindowContext::Destination;
    if (word == QLatin1String("together") || word == QLatin1String("stage") || word == QLatin1String("guide"))
        return {Kind::playTray, word};
    if (word == QLatin1String("songs") || word == QLatin1String("gym") || word == QLatin1String("games") ||
        word == QLatin1String("game:rps"))
        return {Kind::tool, word};
    static const std::pair<const char*, Destination> destinations[] = {
        {"skills", Destination::skills},
        {"wardrobe", Destination::wardrobe},
        {"about", Destination::about},
        {"memories", Destination::memories},
    };
    for (const auto& [name, destination] : destinations)
        if (word == QLatin1String(name))
            return {Kind::destination, word, destination};
    return {Kind::roomPage, word};
}

void MacPlayPopoverRoutes::openPlayRoute(const QString& word)
{
    if (!m_context)
        return;
    const MacPlayRoute target = route(word);
    switch (target.kind) {
    case MacPlayRoute::Kind::playTray:
        m_context->openPlayTray();
        return;
    case MacPlayRoute::Kind::tool:
        if (m_window.openTool)
            m_window.openTool(target.word);
        return;
    case MacPlayRoute::Kind::destination:
        m_context->setDestination(target.destination);
        return;
    case MacPlayRoute::Kind::roomPage:
        m_context->setRoomPage(target.word);
        return;
    }
}

void MacPlayPopoverRoutes::photo()
{
    if (m_context)
        m_context->setRoomPage(QStringLiteral("chatPhoto"));
}

void MacPlayPopoverRoutes::voiceCall()
{
    if (m_context)
        m_context->setRoomPage(QStringLiteral("voiceCall"));
}

void MacPlayPopoverRoutes::conversation()
{
    if (m_context)
        m_context->setInspectorVisible(true);
}

void MacPlayPopoverRoutes::memories()
{
    if (m_context)
        m_context->setDestination(MacWindowContext::Destination::memories);
}

void MacPlayPopoverRoutes::settings()
{
    if (m_window.openSettings)
        m_window.openSettings();
}

void MacPlayPopoverRoutes::choosePlayEntry(const NativePlaySheetEntry& entry)
{
    if (!read(m_window.showsRoom) || entry.disabled || !entry.run)
        return;
    if (entry.keepsOpen) {
        entry.run();
        return;
    }
    m_pending = PendingPlay{read(m_window.accountID), read(m_window.selectedID), read(m_window.sceneID), entry.run};
    if (m_context)
        m_context->setPlayPresented(false);
}

void MacPlayPopoverRoutes::runPendingPlay()
{
    if (!m_pending)
        return;
    PendingPlay pending = std::move(*m_pending);
    m_pending.reset();
    // One turn of the event loop lets the popover finish closing first.
    QTimer::singleShot(0, this, [this, pending = std::move(pending)] {
        if (!read(m_window.showsRoom) || read(m_window.accountID) != pending.account ||
            read(m_window.selectedID) != pending.pet || read(m_window.sceneID) != pending.scene)
            return;
        pending.run();
    });
}

} // namespace palvine

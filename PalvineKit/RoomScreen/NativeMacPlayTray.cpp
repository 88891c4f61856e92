#include "PalvineKit/RoomScreen/NativeMacPlayTray.h"

#include "PalvineKit/RoomScreen/NativePlaySheet.h"
#include "PalvineKit/RoomScreen/NativeRoomActionBar.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {
namespace {

QList<NativeRoomActionBar::Move> barMoves(const NativeSpacePlay& play)
{
    QList<NativeRoomActionBar::Move> moves;
    for (const NativeSpacePlay::Move& move : play.moves)
        moves.append({move.id, move.title, move.loaded});
    return moves;
}

} // namespace

NativeMacPlayTray::NativeMacPlayTray(NativeSpacePlay play, Options options, QWidget* parent)
    : QWidget(parent), m_play(std::move(play)), m_options(std::move(options))
{
    setObjectName(QStringLiteral("room.playTray"));
    const auto white = [](const NativeEnvironmentValues&) { return NativeCreationStyle::white(); };
    m_title = new NativeText({}, NativeTypography(NativeTextRole::headline, true, 15), this);
    m_title->setForeground(white);
    m_busy = new NativeText({}, NativeTypography(NativeTextRole::footnote, true, 12), this);
    m_busy->setObjectName(QStringLiteral("room.playTray.busy"));
    m_busy->setForeground([](const NativeEnvironmentValues&) {
        QColor color = NativeCreationStyle::white();
        color.setAlphaF(0.7F);
        return color;
    });
    auto* close = new NativeButton(NativeCopy::text("play.trayClose"), this);
    close->setObjectName(QStringLiteral("room.playTray.close"));
    close->setSymbol(QStringLiteral("xmark"));
    close->setIconOnly(true);
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (m_options.close)
            m_options.close();
    });
    const QPointer<NativeMacPlayTray> self(this);
    m_bar = new NativeRoomActionBar(
        barMoves(m_play), 8,
        [self](const QString& id) {
            if (self && self->m_play.play)
                self->m_play.play(id);
        },
        [self] {
            if (self)
                self->openSheet();
        },
        {}, false, {}, this);
    m_bar->setObjectName(QStringLiteral("room.playTray.bar"));

    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(m_title);
    head->addWidget(m_busy);
    head->addStretch(1);
    head->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    column->addLayout(head);
    column->addWidget(m_bar, 0, Qt::AlignHCenter);
    apply();
}

bool NativeMacPlayTray::isStageKind(const QString& kind)
{
    return kind == QLatin1String("together") || kind == QLatin1String("stage") || kind == QLatin1String("guide");
}

void NativeMacPlayTray::setPlay(NativeSpacePlay play, Options options)
{
    // The room refreshes often; the bar's buttons stay while the moves are the same.
    const bool same = play.moves == m_play.moves;
    m_play = std::move(play);
    m_options = std::move(options);
    if (!same)
        m_bar->setMoves(barMoves(m_play));
    apply();
}

void NativeMacPlayTray::apply()
{
    m_title->setText(m_play.subtitle.isEmpty() ? m_play.name : m_play.name + QStringLiteral(" · ") + m_play.subtitle);
    m_title->setVisible(!m_options.compact);
    m_busy->setText(m_options.busyReason.value_or(QString()));
    m_busy->setVisible(m_options.busyReason.has_value());
    updateGeometry();
}

void NativeMacPlayTray::openSheet()
{
    if (QWidget* host = window())
        NativePlaySheet::present(host, m_play.sheet());
}

QSize NativeMacPlayTray::sizeHint() const
{
    return {NativeRoomActionBar::maximumWidth, m_options.compact ? 96 : 112};
}

void NativeMacPlayTray::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::nightShade());
}

} // namespace palvine

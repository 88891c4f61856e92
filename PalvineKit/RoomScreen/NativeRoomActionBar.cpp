#include "PalvineKit/RoomScreen/NativeRoomActionBar.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCompanionBoard.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeGlassChrome.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Rooms/NativeRoomRailRules.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace palvine {

namespace {

constexpr double capsuleHeight = 36;
constexpr int rowPadding = 6;
constexpr int measurePadding = 12;

// A button whose label is drawn inside the room's chrome capsule; the whole capsule is pressable.
class CapsuleButton : public QAbstractButton {
public:
    CapsuleButton(QWidget* label, QWidget* parent) : QAbstractButton(parent)
    {
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        m_capsule = new RoomChromeCapsule(capsuleHeight, label, this);
        box->addWidget(m_capsule);
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void changeEvent(QEvent* event) override
    {
        QAbstractButton::changeEvent(event);
        if (event->type() == QEvent::EnabledChange)
            m_capsule->setEnabled(isEnabled());
    }

private:
    RoomChromeCapsule* m_capsule;
};

NativeText* inkText(const QString& text, NativeTypography typography, QWidget* parent = nullptr)
{
    auto* label = new NativeText(text, typography, parent);
    label->setForeground([](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); });
    return label;
}

QWidget* moveLabel(const NativeRoomActionBar::Move& move)
{
    auto* label = new QWidget;
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (!move.loaded) {
        const QString loading = ViewEnvironment::text("native.loading");
        auto* waiting = inkText(loading, NativeTypography(NativeTextRole::callout, false, 13), label);
        waiting->setObjectName(QStringLiteral("room.move.loading"));
        waiting->setAccessibleName(loading);
        row->addWidget(waiting);
    }
    row->addWidget(inkText(move.title, NativeTypography(NativeTextRole::control, false, 15), label));
    return label;
}

QWidget* moreButton(bool compact, const std::function<void()>& more, QWidget* parent)
{
    QWidget* label;
    if (compact) {
        auto* symbol = new NativeSymbolView(QStringLiteral("ellipsis"), 15, QSizeF(12, 15));
        symbol->setColor(NativeCreationStyle::ink(ViewEnvironment::values(parent).scheme));
        label = symbol;
    } else {
        auto* text =
            inkText(ViewEnvironment::text("shell.play_more"), NativeTypography(NativeTextRole::control, false, 15));
        text->setContentsMargins(8, 0, 8, 0);
        label = text;
    }
    auto* button = new CapsuleButton(label, parent);
    button->setObjectName(compact ? QStringLiteral("room.more.compact") : QStringLiteral("room.more"));
    button->setToolTip(ViewEnvironment::text("shell.play_stage"));
    button->setAccessibleName(ViewEnvironment::text("shell.play_more"));
    QObject::connect(button, &QAbstractButton::clicked, button, [more] {
        if (more)
            more();
    });
    return button;
}

NativeButton* playButton(bool compact, const std::function<void()>& play, QWidget* parent)
{
    auto* button = new NativeButton(ViewEnvironment::text("actions.play"), parent);
    button->setObjectName(compact ? QStringLiteral("space.play.compact") : QStringLiteral("space.play"));
    button->setStyle(PrimaryButtonStyle{false, false});
    if (compact) {
        button->setSymbol(QStringLiteral("plus"));
        button->setIconOnly(true);
    }
    button->setToolTip(button->text());
    QObject::connect(button, &QAbstractButton::clicked, button, [play] {
        if (play)
            play();
    });
    return button;
}

} // namespace

NativeRoomActionBar::NativeRoomActionBar(QList<Move> moves, int limit, std::function<void(QString)> perform,
                                         std::function<void()> more, std::function<void()> play, bool showsPlay,
                                         const MicrophoneFactory& microphone, QWidget* parent)
    : QWidget(parent), m_moves(std::move(moves)), m_limit(limit), m_perform(std::move(perform)), m_showsPlay(showsPlay),
      m_row(new QWidget(this)), m_layout(new QHBoxLayout(m_row))
{
    setObjectName(QStringLiteral("room.actionBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(barHeight);
    m_layout->setContentsMargins(rowPadding, rowPadding, rowPadding, rowPadding);
    m_layout->setSpacing(int(gap));
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    if (microphone)
        m_microphone = microphone(m_row);
    if (m_microphone)
        m_layout->addWidget(m_microphone, 0, Qt::AlignVCenter);
    m_moreFull = moreButton(false, more, m_row);
    m_moreCompact = moreButton(true, more, m_row);
    m_playFull = playButton(false, play, m_row);
    m_playCompact = playButton(true, play, m_row);
    for (QWidget* control :
         {m_moreFull, m_moreCompact, static_cast<QWidget*>(m_playFull), static_cast<QWidget*>(m_playCompact)})
        m_layout->addWidget(control, 0, Qt::AlignVCenter);
    rebuildMoves();
    ViewEnvironment::track(this);
}

void NativeRoomActionBar::setMoves(QList<Move> moves)
{
    m_moves = std::move(moves);
    rebuildMoves();
}

void NativeRoomActionBar::setLimit(int limit)
{
    m_limit = limit;
    relayout();
}

void NativeRoomActionBar::setShowsPlay(bool showsPlay)
{
    if (m_showsPlay == showsPlay)
        return;
    m_showsPlay = showsPlay;
    measure();
    relayout();
}

void NativeRoomActionBar::rebuildMoves()
{
    qDeleteAll(m_moveButtons);
    m_moveButtons.clear();
    const int firstMove = m_microphone ? 1 : 0;
    for (qsizetype index = 0; index < m_moves.size(); ++index) {
        const Move& move = m_moves[index];
        auto* button = new CapsuleButton(moveLabel(move), m_row);
        button->setObjectName(QStringLiteral("room.move.") + move.id);
        button->setToolTip(move.title);
        button->setAccessibleName(move.title);
        button->setEnabled(move.loaded);
        connect(button, &QAbstractButton::clicked, this, [this, id = move.id] {
            if (m_perform)
                m_perform(id);
        });
        m_layout->insertWidget(firstMove + int(index), button, 0, Qt::AlignVCenter);
        m_moveButtons << button;
    }
    measure();
    relayout();
}

void NativeRoomActionBar::measure()
{
    for (qsizetype index = 0; index < m_moves.size(); ++index)
        m_widths.insert(m_moves[index].id, m_moveButtons[index]->sizeHint().width());
    const double microphone = m_microphone ? m_microphone->sizeHint().width() + gap : 0;
    const auto fixed = [&](QWidget* more, QWidget* play) {
        double width = 2 * measurePadding + microphone + more->sizeHint().width();
        if (m_showsPlay)
            width += gap + play->sizeHint().width();
        return width;
    };
    m_fixedWidth = fixed(m_moreFull, m_playFull);
    m_compactFixedWidth = fixed(m_moreCompact, m_playCompact);
}

void NativeRoomActionBar::relayout()
{
    const double width = std::min<double>(this->width(), maximumWidth);
    const double available = width - 16;
    m_compact = m_fixedWidth > available;
    const double reserved = m_compact ? m_compactFixedWidth : m_fixedWidth;
    m_count = 0;
    if (reserved > 0) {
        QList<double> widths;
        for (const Move& move : m_moves)
            widths << m_widths.value(move.id, 0);
        m_count = int(NativeRoomRailRules::fittingCount(widths, available, reserved, m_limit, gap));
    }
    for (qsizetype index = 0; index < m_moveButtons.size(); ++index)
        m_moveButtons[index]->setVisible(index < m_count);
    m_moreFull->setVisible(!m_compact);
    m_moreCompact->setVisible(m_compact);
    m_playFull->setVisible(m_showsPlay && !m_compact);
    m_playCompact->setVisible(m_showsPlay && m_compact);
    m_layout->activate();
    const QSize row = m_layout->sizeHint();
    m_row->setGeometry((this->width() - row.width()) / 2, (barHeight - row.height()) / 2, row.width(), row.height());
    update();
}

void NativeRoomActionBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void NativeRoomActionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const QRectF capsule(m_row->geometry());
    const double corner = capsule.height() / 2;
    if (!env.reduceTransparency && !env.increasedContrast)
        nativeMaterial(painter, capsule, corner, env.scheme);
    else
        NativeShapes::fill(painter, capsule, corner, NativeCreationStyle::card(env.scheme));
    NativeShapes::strokeInside(painter, capsule, corner, NativeCreationStyle::hairline(env.scheme), 0.5);
}

} // namespace palvine

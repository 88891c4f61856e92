#include "PalvineKit/RoomScreen/NativeRoomNotice.h"

#include "PalvineKit/RoomScreen/NativeRoomToast.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCompanionBoard.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/Clock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <chrono>

namespace palvine {

NativeRoomNotice::NativeRoomNotice(const QString& message, bool porcelain, QWidget* parent)
    : QWidget(parent), m_message(message)
{
    setObjectName(QStringLiteral("room.notice"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const double symbolSize =
        NativeTypography(NativeTextRole::callout, true, 13).size(ViewEnvironment::values(this)) + 2;
    m_symbol = new NativeSymbolView(QStringLiteral("exclamationmark.circle"), symbolSize,
                                    QSizeF(symbolSize + 2, symbolSize + 2), content);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    m_text = new NativeText(message, NativeTypography(NativeTextRole::callout, true, 13), content);
    m_text->setObjectName(QStringLiteral("room.notice.message"));
    m_text->setWraps(true);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    m_close = new NativeButton(QString(), content);
    m_close->setObjectName(QStringLiteral("room.notice.close"));
    m_close->setSymbol(QStringLiteral("xmark"));
    m_close->setIconOnly(true);
    m_close->setStyle(NativeRoomPressStyle{0});
    m_close->setMinimumSize(28, 28);
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    connect(m_close, &NativeButton::clicked, this, [this] { setShown(false); });
    NativeLanguageModifier::applyNow(this, [this] {
        m_close->setText(NativeCopy::text(QStringLiteral("d1.coachDone"), ViewEnvironment::shared().locale()));
        m_close->setIconOnly(true); // the title is the button's accessible name
    });

    if (porcelain) {
        m_surface = new NativeRoomToast(content, this);
    } else {
        // The capsule sizes to its row; a wrapping message keeps to the toast's width.
        m_text->setMaximumWidth(static_cast<int>(NativeRoomToast::widthLimit));
        m_surface = new RoomChromeCapsule(capsuleMinimumHeight, content, this);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_surface);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeRoomNotice::applyEnvironment);
    applyEnvironment();
    startTimer();
}

void NativeRoomNotice::setMessage(const QString& message)
{
    if (message == m_message)
        return;
    m_message = message;
    m_text->setText(message);
    startTimer();
}

void NativeRoomNotice::setShown(bool shown)
{
    if (m_visible == shown)
        return;
    m_visible = shown;
    m_surface->setVisible(shown);
    updateGeometry();
}

void NativeRoomNotice::startTimer()
{
    setShown(true);
    m_timer.start([this](TaskRun run) -> QCoro::Task<void> {
        const auto wait = std::chrono::seconds(shownSeconds);
        co_await run(Clock::shared()->sleep(wait, run.token()));
        setShown(false);
    });
}

void NativeRoomNotice::applyEnvironment()
{
    m_symbol->setColor(NativeCreationStyle::rust(ViewEnvironment::values(this).scheme));
}

} // namespace palvine

#include "PalvineMac/RoomView/RoomLowerColumn.h"

#include "PalvineKit/RoomScreen/NativeRoomNotice.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomView/RoomCards.h"
#include "PalvineMac/RoomView/RoomFooter.h"

#include <QRegion>

#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

constexpr int noticeTop = 8;
constexpr int minimumGap = 12;

} // namespace

RoomLowerColumn::RoomLowerColumn(MacAppModel& model, MacWindowContext& context, QWidget* parent)
    : QWidget(parent), m_model(&model), m_cards(new RoomCards(model, context, this)),
      m_footer(new RoomFooter(model, context, this))
{
    setObjectName(QStringLiteral("room.lowerColumn"));
    setAttribute(Qt::WA_NoSystemBackground);
    refresh();
}

int RoomLowerColumn::cardsSlotHeight(int height, int footerHeight, bool compact)
{
    const double slot = 0.45 * height - footerHeight - (compact ? 16 : 24);
    return std::max(0, int(std::floor(slot)));
}

std::optional<QString> RoomLowerColumn::noticeText(const std::optional<QString>& error, bool errorIsReply)
{
    // The renderer's own notices join here where the renderer reports them.
    if (error && !errorIsReply)
        return error;
    return std::nullopt;
}

void RoomLowerColumn::setCardsHidden(bool hidden)
{
    if (hidden == m_cardsHidden)
        return;
    m_cardsHidden = hidden;
    m_cards->setVisible(!hidden);
    layoutParts();
}

void RoomLowerColumn::refresh()
{
    if (!m_model)
        return;
    const std::optional<QString> text = noticeText(m_model->error(), m_model->errorIsReply());
    if (!text) {
        delete m_notice;
        m_notice = nullptr;
    } else if (!m_notice) {
        m_notice = new NativeRoomNotice(*text, true, this);
        m_notice->setObjectName(QStringLiteral("room.notice"));
        m_notice->show();
    } else {
        // A different text shows the notice again.
        m_notice->setMessage(*text);
    }
    m_cards->refresh();
    m_footer->refresh();
    layoutParts();
}

void RoomLowerColumn::place(int height, bool compact)
{
    m_stageHeight = height;
    m_compact = compact;
    layoutParts();
}

void RoomLowerColumn::layoutParts()
{
    const int w = width();
    int bottom = height();
    const int footerHeight = m_footer->sizeHint().height();
    m_footer->setGeometry(0, bottom - footerHeight, w, footerHeight);
    bottom -= footerHeight;
    int used = footerHeight;
    const int slot = cardsSlotHeight(m_stageHeight, footerHeight, m_compact);
    const int cardsHeight = m_cardsHidden ? 0
                                          : std::min(slot, m_cards->hasHeightForWidth() ? m_cards->heightForWidth(w)
                                                                                        : m_cards->sizeHint().height());
    m_cards->setGeometry(0, bottom - cardsHeight, w, cardsHeight);
    bottom -= cardsHeight + minimumGap;
    used += cardsHeight + minimumGap;
    if (m_notice) {
        const int noticeHeight = m_notice->sizeHint().height();
        m_notice->setGeometry(0, bottom - noticeHeight, w, noticeHeight);
        used += noticeHeight + noticeTop;
    }
    m_contentHeight = used;
    // Only the parts take presses; the stage under the rest stays touchable.
    QRegion parts;
    for (const QWidget* part :
         {static_cast<QWidget*>(m_footer), static_cast<QWidget*>(m_cards), static_cast<QWidget*>(m_notice)}) {
        if (part && part->isVisible() && !part->geometry().isEmpty())
            parts += part->geometry();
    }
    setMask(parts.isEmpty() ? QRegion(0, 0, 1, 1) : parts);
}

} // namespace palvine

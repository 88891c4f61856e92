#pragma once

#include <QPointer>
#include <QWidget>

namespace palvine {

class MacAppModel;
class MacWindowContext;
class NativeRoomNotice;
class RoomCards;
class RoomFooter;

// Everything on the room stage that is not the companion's picture, bottom up: the footer, the room
// cards in a slot that gives way to the footer, and the room's notice.
class RoomLowerColumn : public QWidget {
    Q_OBJECT
public:
    RoomLowerColumn(MacAppModel& model, MacWindowContext& context, QWidget* parent = nullptr);

    // The cards' slot: 0.45 of the height below the stage's top inset, less the footer and a margin.
    static int cardsSlotHeight(int height, int footerHeight, bool compact);
    // The room's notice: the model's error unless it belongs to a reply.
    static std::optional<QString> noticeText(const std::optional<QString>& error, bool errorIsReply);

    // Lays the column out in `height` of stage; `compact` on narrow stages.
    void place(int height, bool compact);
    void refresh();
    // The hidden-cards setting: the slot stays, empty.
    void setCardsHidden(bool hidden);

    NativeRoomNotice* notice() const { return m_notice; }
    RoomCards* cards() const { return m_cards; }
    RoomFooter* footer() const { return m_footer; }
    // How much of the column's height its content takes.
    int contentHeight() const { return m_contentHeight; }

private:
    void layoutParts();

    QPointer<MacAppModel> m_model;
    NativeRoomNotice* m_notice = nullptr;
    RoomCards* m_cards;
    RoomFooter* m_footer;
    bool m_cardsHidden = false;
    int m_stageHeight = 0;
    bool m_compact = false;
    int m_contentHeight = 0;
};

} // namespace palvine

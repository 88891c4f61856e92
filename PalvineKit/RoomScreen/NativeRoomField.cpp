#include "PalvineKit/RoomScreen/NativeRoomField.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeTypography.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace palvine {

namespace {

// Viewport margins are the scroll area's own business; a modifier sets them from outside.
struct ViewportMargins : QAbstractScrollArea {
    static constexpr void (QAbstractScrollArea::*set)(int, int, int, int) = &ViewportMargins::setViewportMargins;
};

} // namespace

NativeRoomField* NativeRoomField::apply(QWidget* field, bool songTitle)
{
    return new NativeRoomField(field, songTitle);
}

NativeRoomField::NativeRoomField(QWidget* field, bool songTitle)
    : QObject(field), m_field(field), m_songTitle(songTitle)
{
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setFrame(false);
        line->setTextMargins(12, 9, 12, 9);
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(field)) {
        area->setFrameShape(QFrame::NoFrame);
        area->viewport()->setAutoFillBackground(false);
        // The padding sits around the viewport, so the text scrolls inside it.
        if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
            plain->document()->setDocumentMargin(0);
        else if (auto* rich = qobject_cast<QTextEdit*>(field))
            rich->document()->setDocumentMargin(0);
        (area->*ViewportMargins::set)(12, 9, 12, 9);
    }
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->installEventFilter(this);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeRoomField::applyEnvironment);
    applyEnvironment();
}

bool NativeRoomField::focused() const
{
    return m_field->hasFocus();
}

void NativeRoomField::applyEnvironment()
{
    const NativeEnvironmentValues env = ViewEnvironment::values(m_field);
    m_field->setFont(m_songTitle ? NativeFonts::systemFont(NativeTypography::scaledMetric(19, env.typeSize),
                                                           QFont::Bold, NativeFontDesign::serif, env.locale)
                                 : NativeFonts::systemFont(NativeTypography::scaledMetric(14, env.typeSize),
                                                           QFont::Normal, NativeFontDesign::standard, env.locale));
    // No platform base: the room's card fill is painted behind the text.
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(palette);
    m_field->update();
}

bool NativeRoomField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        m_field->update();
        break;
    case QEvent::Paint: {
        QPainter painter(m_field);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = ViewEnvironment::values(m_field).scheme;
        const QRectF box(m_field->rect());
        NativeShapes::fill(painter, box, 12, NativeCreationStyle::card(scheme));
        NativeShapes::strokeInside(
            painter, box, 12, focused() ? NativeCreationStyle::warmRed(scheme) : NativeCreationStyle::hairline(scheme),
            borderWidth());
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace palvine

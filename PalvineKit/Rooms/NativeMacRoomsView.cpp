#include "PalvineKit/Rooms/NativeMacRoomsView.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"

#include "PalvineKit/Places/NativeMacPlaceConfirm.h"
#include "PalvineKit/Places/NativePlaceCard.h"
#include "PalvineKit/Places/NativePlaceLabel.h"
#include "PalvineKit/Places/NativePlacePill.h"
#include "PalvineKit/Places/NativePlaceStyle.h"
#include "PalvineKit/Places/NativeRoomGrid.h"
#include "PalvineKit/Places/NativeRoomLibraryContents.h"
#include "PalvineKit/Places/NativeRoomPaperStrip.h"
#include "PalvineKit/Places/NativeRoomProgress.h"
#include "PalvineKit/Places/NativeScenesView.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineModels/Text/MacLocalized.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace palvine {

namespace {

constexpr int pageInset = 20;
constexpr double closeSize = 32;

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

// The close glyph: a bold cross on a soft circle.
class CloseButton : public QAbstractButton {
public:
    CloseButton()
    {
        setFixedSize(static_cast<int>(closeSize), static_cast<int>(closeSize));
        setCursor(Qt::PointingHandCursor);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = ViewEnvironment::values(this).scheme;
        painter.setOpacity(isEnabled() ? 1 : 0.45);
        NativeShapes::fill(painter, QRectF(rect()), std::nullopt, NativeCreationStyle::softFill(scheme));
        NativeSymbols::paint(painter, QStringLiteral("xmark"), QRectF(10, 10, 12, 12),
                             NativeCreationStyle::ink(scheme));
    }
};

// The scrolling content's backdrop: the page's paper.
class PaperBody : public QWidget {
public:
    PaperBody() { ViewEnvironment::track(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
    }
};

// The dimming under the place confirmation: one click on it closes the confirmation.
class DimLayer : public QWidget {
public:
    DimLayer(QWidget* parent, std::function<void()> dismiss) : QWidget(parent), m_dismiss(std::move(dismiss))
    {
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool dark = ViewEnvironment::values(this).scheme == ColorScheme::dark;
        painter.fillRect(rect(), withOpacity(NativeCreationStyle::shadowInk(), dark ? 0.45 : 0.28));
    }
    void resizeEvent(QResizeEvent*) override
    {
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QSize size(std::min(child->sizeHint().width(), width() - 40),
                             std::min(child->heightForWidth(child->sizeHint().width()) > 0
                                          ? child->heightForWidth(child->sizeHint().width())
                                          : child->sizeHint().height(),
                                      height() - 40));
            child->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
        }
    }
    void mousePressEvent(QMouseEvent*) override
    {
        if (m_dismiss)
            m_dismiss();
    }

private:
    std::function<void()> m_dismiss;
};

// The custom-room prompt's capsule: a card with a one-pixel hairline border.
class PromptCapsule : public QWidget {
public:
    PromptCapsule() { ViewEnvironment::track(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        NativeShapes::fill(painter, QRectF(rect()), std::nullopt, NativeCreationStyle::hairline(env.scheme));
        const double pixel = env.hairline();
        NativeShapes::fill(painter, QRectF(rect()).adjusted(pixel, pixel, -pixel, -pixel), std::nullopt,
                           NativeCreationStyle::card(env.scheme));
    }
};

// The prompt's map pin in warm red.
class PinIcon : public QWidget {
public:
    PinIcon()
    {
        setFixedSize(20, 20);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        NativeSymbols::paint(painter, QStringLiteral("mappin.and.ellipse"), QRectF(rect()),
                             NativeCreationStyle::warmRed(ViewEnvironment::values(this).scheme));
    }
};

// The note's display symbol in faint ink.
class NoteIcon : public QWidget {
public:
    NoteIcon()
    {
        setFixedSize(14, 14);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        NativeSymbols::paint(painter, QStringLiteral("display"), QRectF(rect()),
                             NativeCreationStyle::faintInk(ViewEnvironment::values(this).scheme));
    }
};

// Shows the first of its arrangements that fits the width.
class FirstThatFits : public QWidget {
public:
    FirstThatFits(QWidget* row, QWidget* column) : m_row(row), m_column(column)
    {
        // The row's width never holds the page wider: the column takes over instead.
        m_row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_stack = new QStackedLayout(this);
        m_stack->addWidget(row);
        m_stack->addWidget(column);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        QWidget* chosen = fits(width) ? m_row : m_column;
        return chosen->hasHeightForWidth() ? chosen->heightForWidth(width) : chosen->sizeHint().height();
    }
    QSize sizeHint() const override { return m_row->sizeHint(); }
    QSize minimumSizeHint() const override { return {0, m_row->minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_stack->setCurrentWidget(fits(width()) ? m_row : m_column);
    }

private:
    bool fits(int width) const { return m_row->sizeHint().width() <= width; }

    QWidget* m_row;
    QWidget* m_column;
    QStackedLayout* m_stack;
};

QWidget* headerContent(const QString& title, const std::optional<QString>& note, bool row)
{
    auto* widget = new QWidget;
    QBoxLayout* layout =
        row ? static_cast<QBoxLayout*>(new QHBoxLayout(widget)) : static_cast<QBoxLayout*>(new QVBoxLayout(widget));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(row ? 10 : 6);
    auto* label = new NativePlaceLabel(
        title,
        [](const NativeEnvironmentValues& env) {
            QFont font = NativePlaceStyle::font(env, NativeTextRole::footnote, 12, QFont::Bold);
            font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
            return font;
        },
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::faintInk(env.scheme); });
    label->setObjectName(QStringLiteral("rooms.section.title"));
    layout->addWidget(label, 0, row ? Qt::AlignVCenter : Qt::AlignLeft);
    if (note) {
        auto* noteRow = new QWidget;
        auto* line = new QHBoxLayout(noteRow);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(5);
        auto* icon = new NoteIcon;
        line->addWidget(icon, 0, Qt::AlignTop);
        auto* text = new NativePlaceLabel(
            *note,
            [](const NativeEnvironmentValues& env) {
                return NativePlaceStyle::font(env, NativeTextRole::footnote, 12, QFont::Normal);
            },
            [](const NativeEnvironmentValues& env) {
                return env.scheme == ColorScheme::dark ? NativeCreationStyle::mutedInk(env.scheme)
                                                       : NativeCreationStyle::secondaryInk(env.scheme);
            },
            !row);
        text->setObjectName(QStringLiteral("rooms.section.note"));
        line->addWidget(text, 1);
        layout->addWidget(noteRow, row ? 0 : 1);
    }
    if (row)
        static_cast<QHBoxLayout*>(layout)->addStretch(1);
    return widget;
}

} // namespace

QWidget* NativeMacRoomsView::sectionHeader(const QString& title, const std::optional<QString>& note)
{
    return new FirstThatFits(headerContent(title, note, true), headerContent(title, note, false));
}

NativeMacRoomsView::NativeMacRoomsView(NativeMacRoomsSession::Inputs inputs, QString name,
                                       std::optional<QString> persona, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)), m_persona(std::move(persona))
{
    setObjectName(QStringLiteral("rooms.page"));
    setFocusPolicy(Qt::StrongFocus);
    ViewEnvironment::track(this);
    m_session = new NativeMacRoomsSession(std::move(inputs), this);

    m_pages = new QStackedLayout(this);
    m_listPage = new QWidget;
    m_pages->addWidget(m_listPage);
    auto* column = new QVBoxLayout(m_listPage);
    column->setContentsMargins(0, 18, 0, 0);
    column->setSpacing(12);
    column->addWidget(header());
    m_prompt = customPromptBlock();
    column->addWidget(m_prompt);

    m_sectionsBody = new PaperBody;
    m_sections = new QVBoxLayout(m_sectionsBody);
    m_sections->setContentsMargins(0, 0, 0, 20);
    m_sections->setSpacing(14);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("rooms.scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_sectionsBody);
    column->addWidget(m_scroll, 1);

    connect(m_session, &NativeMacRoomsSession::changed, this, &NativeMacRoomsView::rebuild);
    connect(m_session, &NativeMacRoomsSession::customChanged, this, &NativeMacRoomsView::updatePrompt);
    rebuild();
}

QWidget* NativeMacRoomsView::customPromptBlock()
{
    auto* block = new NativeRoomPaperStrip(NativeRoomPaperStrip::Edge::top);
    block->setObjectName(QStringLiteral("rooms.custom"));
    auto* outer = new QVBoxLayout(block);
    outer->setContentsMargins(pageInset, 12, pageInset, 16);
    auto* capsule = new PromptCapsule;
    auto* row = new QHBoxLayout(capsule);
    row->setContentsMargins(16, 6, 6, 6);
    row->setSpacing(10);
    auto* pin = new PinIcon;
    row->addWidget(pin);
    m_customField = new QLineEdit;
    m_customField->setObjectName(QStringLiteral("rooms.custom.field"));
    m_customField->setPlaceholderText(macLocalized(QStringLiteral("mac.rooms.customPrompt")));
    m_customField->setFrame(false);
    m_customField->setMinimumHeight(34);
    m_customField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    row->addWidget(m_customField, 1);
    m_counter = new NativePlaceLabel(
        QString(),
        [](const NativeEnvironmentValues& env) {
            QFont font = NativePlaceStyle::font(env, NativeTextRole::footnote, 12, QFont::Normal);
            font.setStyleHint(QFont::Monospace);
            return font;
        },
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); });
    m_counter->setObjectName(QStringLiteral("rooms.custom.count"));
    row->addWidget(m_counter);
    auto* look = new NativePlacePill(macLocalized(QStringLiteral("mac.rooms.look")), NativePlacePill::Kind::primary);
    look->setObjectName(QStringLiteral("rooms.custom.look"));
    look->setMinimumHeight(36);
    m_look = look;
    row->addWidget(look);
    outer->addWidget(capsule);
    connect(m_customField, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_session->setCustom(text);
        if (m_customField->text() != m_session->custom())
            m_customField->setText(m_session->custom()); // a longer paste keeps its beginning
    });
    connect(m_customField, &QLineEdit::returnPressed, m_session, &NativeMacRoomsSession::submitCustom);
    connect(look, &QAbstractButton::clicked, m_session, &NativeMacRoomsSession::submitCustom);
    return block;
}

void NativeMacRoomsView::updatePrompt()
{
    const auto& inputs = m_session->inputs();
    m_prompt->setVisible(inputs.canCreate && m_session->supported());
    m_counter->setText(QStringLiteral("%1/%2")
                           .arg(NativeMacRoomsSession::characterCount(m_session->custom()))
                           .arg(NativeMacRoomsSession::customLimit));
    m_look->setEnabled(!m_session->custom().trimmed().isEmpty() && !m_session->busy());
}

void NativeMacRoomsView::updateCreation()
{
    const std::optional<QString>& creating = m_session->creating();
    if (!creating) {
        if (m_creationPage) {
            m_pages->setCurrentWidget(m_listPage);
            m_pages->removeWidget(m_creationPage);
            m_creationPage->hide();
            m_creationPage->setParent(nullptr);
            m_creationPage->deleteLater();
            m_creationPage = nullptr;
        }
        return;
    }
    if (m_creationPage)
        return;
    const auto& inputs = m_session->inputs();
    m_creationPage = new PaperBody;
    m_creationPage->setObjectName(QStringLiteral("rooms.creation"));
    auto* column = new QVBoxLayout(m_creationPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 16, 16, 16);
    auto* back = new NativePlacePill(text("ui.back"), NativePlacePill::Kind::quiet);
    back->setSymbol(QStringLiteral("chevron.left"));
    back->setObjectName(QStringLiteral("rooms.creation.back"));
    connect(back, &QAbstractButton::clicked, m_session, [session = m_session] { session->setCreating(std::nullopt); });
    row->addWidget(back);
    row->addStretch(1);
    auto* close = new CloseButton;
    close->setObjectName(QStringLiteral("rooms.creation.close"));
    close->setAccessibleName(text("creation.close"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (m_session->inputs().close)
            m_session->inputs().close();
    });
    row->addWidget(close);
    column->addWidget(bar);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    m_scenes = new NativeScenesView(
        inputs.client, inputs.petID,
        [enter = inputs.enter](QString id) -> QCoro::Task<void> {
            if (enter)
                co_await enter(id);
        },
        [changed = inputs.changed]() -> QCoro::Task<void> {
            if (changed)
                co_await changed();
        },
        *creating);
    column->addWidget(m_scenes, 1);
    m_pages->addWidget(m_creationPage);
    m_pages->setCurrentWidget(m_creationPage);
}

void NativeMacRoomsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_session->list().isNull() && !m_session->loading())
        m_session->reload();
}

QWidget* NativeMacRoomsView::header()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(pageInset, 0, pageInset, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new NativePlaceLabel(
        NativeCopy::format(QStringLiteral("places.title"), {{QStringLiteral("name"), m_name}}, NativeCopy::locale()),
        [](const NativeEnvironmentValues& env) {
            return NativePlaceStyle::font(env, NativeTextRole::title, 22, QFont::Bold, NativeFontDesign::serif);
        },
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); }, true);
    title->setObjectName(QStringLiteral("rooms.title"));
    auto* hint = new NativePlaceLabel(
        macLocalized(QStringLiteral("mac.rooms.hint")),
        [](const NativeEnvironmentValues& env) {
            return NativePlaceStyle::font(env, NativeTextRole::callout, 13, QFont::Normal);
        },
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); }, true);
    hint->setObjectName(QStringLiteral("rooms.hint"));
    texts->addWidget(title);
    texts->addWidget(hint);
    row->addLayout(texts, 1);
    auto* close = new CloseButton;
    close->setObjectName(QStringLiteral("rooms.close"));
    close->setAccessibleName(text("creation.close"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (!m_session->busy() && m_session->inputs().close)
            m_session->inputs().close();
    });
    row->addWidget(close, 0, Qt::AlignTop);
    m_close = close;
    return header;
}

QWidget* NativeMacRoomsView::cardFooter(const NativeMacRoom& room, const NativeMacRoomCard& card)
{
    using Footer = NativeMacRoomCard::Footer;
    switch (card.footer) {
    case Footer::progress:
        return new NativeRoomProgress(card.footerRow);
    case Footer::retry: {
        auto* retry = new NativePlacePill(text("scene.place_fix"), NativePlacePill::Kind::outline);
        retry->setObjectName(QStringLiteral("rooms.retryWalk"));
        retry->setEnabled(!m_session->busy());
        connect(retry, &QAbstractButton::clicked, this, [this, room] { m_session->retryWalk(room); });
        auto* holder = new QWidget;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(retry);
        line->addStretch(1);
        return holder;
    }
    case Footer::note:
        return new NativePlaceLabel(
            text("scene.place_fix_none"),
            [](const NativeEnvironmentValues& env) {
                return NativePlaceStyle::font(env, NativeTextRole::footnote, 12, QFont::Normal);
            },
            [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); }, true);
    case Footer::none:
        break;
    }
    return nullptr;
}

NativePlaceCard* NativeMacRoomsView::roomCard(const NativeMacRoom& room)
{
    const NativeMacRoomCard card = m_session->card(room, QDateTime::currentDateTime());
    NativePlaceCard::Content content;
    content.image = card.image;
    if (content.image && content.image->isEmpty())
        content.image.reset();
    content.badge = card.badge;
    content.extraBadge = card.extraBadge;
    content.title = card.title;
    content.subtitle = card.subtitle;
    content.entryEnabled = card.entryEnabled;
    content.ring = card.ring;
    content.footer = cardFooter(room, card);
    content.open = [this, room] { m_session->openRoom(room); };
    auto* widget = new NativePlaceCard(m_session->inputs().client, content);
    widget->setObjectName(QStringLiteral("rooms.lived.") + room.id);
    return widget;
}

void NativeMacRoomsView::rebuild()
{
    updatePrompt();
    updateCreation();
    if (m_close)
        m_close->setEnabled(!m_session->busy());
    // Keep the library across rebuilds: it loads its own sections.
    if (m_library)
        m_sections->removeWidget(m_library);
    while (QLayoutItem* item = m_sections->takeAt(0)) {
        // A control of the old content may be emitting right now: detach it and delete it later.
        if (QWidget* old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
    const auto& inputs = m_session->inputs();
    if (m_session->error()) {
        auto* failure = new QWidget;
        auto* column = new QVBoxLayout(failure);
        column->setContentsMargins(pageInset, 0, pageInset, 0);
        column->addWidget(new NativeInlineFailure(*m_session->error()));
        auto* retry = new NativePlacePill(text("native.retry"), NativePlacePill::Kind::quiet);
        retry->setObjectName(QStringLiteral("rooms.retry"));
        retry->setEnabled(!m_session->busy());
        connect(retry, &QAbstractButton::clicked, m_session, &NativeMacRoomsSession::reload);
        column->addWidget(retry, 0, Qt::AlignLeft);
        failure->setObjectName(QStringLiteral("rooms.failure"));
        m_sections->addWidget(failure);
    }
    if (!inputs.rooms.isEmpty()) {
        auto* lived = new QWidget;
        auto* column = new QVBoxLayout(lived);
        column->setContentsMargins(pageInset, 0, pageInset, 0);
        column->setSpacing(10);
        const std::optional<QString> note = inputs.enterNotice ? inputs.enterNotice : inputs.enterBlockedMessage;
        column->addWidget(sectionHeader(macLocalized(QStringLiteral("mac.rooms.lived")), note));
        auto* grid = new QWidget;
        const double minimum = ViewEnvironment::values(this).typeSize >= DynamicTypeSize::accessibility1 ? 240 : 180;
        auto* layout = new NativeRoomGrid(minimum, 4, 12, grid);
        for (const NativeMacRoom& room : inputs.rooms)
            layout->addWidget(roomCard(room));
        column->addWidget(grid);
        m_sections->addWidget(lived);
    }
    const QStringList explore = m_session->exploreIDs();
    if (!explore.isEmpty() || (inputs.canCreate && m_session->supported())) {
        auto* head = new QWidget;
        auto* column = new QVBoxLayout(head);
        column->setContentsMargins(pageInset, 6, pageInset, 0);
        column->addWidget(sectionHeader(macLocalized(QStringLiteral("mac.rooms.explore")), std::nullopt));
        m_sections->addWidget(head);
    }
    if (explore.isEmpty()) {
        if (m_library) {
            m_library->hide();
            m_library->setParent(nullptr);
            m_library->deleteLater();
        }
        m_library = nullptr;
    } else {
        if (m_library && m_libraryIDs != explore) {
            m_library->hide();
            m_library->setParent(nullptr);
            m_library->deleteLater();
            m_library = nullptr;
        }
        if (!m_library) {
            NativeRoomLibraryContents::Inputs library;
            library.client = inputs.client;
            library.petID = inputs.petID;
            library.list = m_session->list();
            library.lived = m_session->livedIDs();
            for (const NativeMacRoom& room : inputs.rooms) {
                if (room.current) {
                    library.current = room.id;
                    break;
                }
            }
            library.persona = m_persona;
            library.horizontalInset = pageInset;
            library.ids = explore;
            library.blocked = m_session->busy();
            library.runtime = inputs.runtime;
            QPointer<NativeMacRoomsSession> session = m_session;
            library.refreshed = [session]() -> QCoro::Task<void> {
                if (session)
                    session->refreshAfterPlace();
                co_return;
            };
            library.pick = [session](QString id, QString name, std::optional<QString> thumb) {
                if (session)
                    session->pickPlace(id, name, thumb);
            };
            m_library = new NativeRoomLibraryContents(library);
            m_libraryIDs = explore;
        } else {
            m_library->setList(m_session->list());
            m_library->setBlocked(m_session->busy());
        }
        m_sections->addWidget(m_library);
    }
    m_sections->addStretch(1);
    updateConfirmation();
}

void NativeMacRoomsView::updateConfirmation()
{
    const std::optional<JSONValue> place = m_session->pickedPlace();
    const QString picked = m_session->picked().value_or(QString());
    if (m_confirm && (!place || m_confirmFor != picked)) {
        m_dim->hide();
        m_dim->setParent(nullptr);
        m_dim->deleteLater();
        m_dim = nullptr;
        m_confirm = nullptr;
    }
    if (!place || m_confirm)
        return;
    const auto& inputs = m_session->inputs();
    m_dim = new DimLayer(this, [session = QPointer<NativeMacRoomsSession>(m_session)] {
        if (session)
            session->clearPicked();
    });
    NativeMacPlaceConfirm::Inputs confirm;
    confirm.client = inputs.client;
    confirm.petID = inputs.petID;
    confirm.sceneID = picked;
    confirm.place = *place;
    confirm.list = m_session->list();
    confirm.name = m_session->tileName(picked, picked);
    const NativeRoomsTiles& tiles = m_session->tiles();
    if (tiles.contains(picked))
        confirm.thumb = tiles.value(picked).thumb;
    confirm.runtime = inputs.runtime;
    QPointer<NativeMacRoomsSession> session = m_session;
    confirm.done = [session](bool confirmed) -> QCoro::Task<void> {
        if (session)
            session->placeDecided(confirmed);
        co_return;
    };
    confirm.previewed = [session]() -> QCoro::Task<void> {
        if (session)
            session->reload();
        co_return;
    };
    m_confirm = new NativeMacPlaceConfirm(confirm, m_dim);
    m_confirmFor = picked;
    m_dim->setGeometry(rect());
    m_dim->show();
    m_dim->raise();
    m_confirm->setFocus();
}

void NativeMacRoomsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_dim)
        m_dim->setGeometry(rect());
}

void NativeMacRoomsView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_session->exitCommand();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NativeMacRoomsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

} // namespace palvine

#include "PalvineKit/Places/NativeScenesView.h"

#include "PalvineKit/Places/NativePlaceImage.h"
#include "PalvineKit/Places/NativePlaceLabel.h"
#include "PalvineKit/Places/NativePlacePill.h"
#include "PalvineKit/Places/NativePlaceStyle.h"
#include "PalvineKit/Places/NativeRoomTileState.h"
#include "PalvineKit/Shared/NativeCachedAsyncImage.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/PalvineClient.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

NativePlaceLabel* line(const QString& content, double points, bool muted, const char* name = nullptr)
{
    auto* label = new NativePlaceLabel(
        content,
        [points](const NativeEnvironmentValues& env) {
            return NativePlaceStyle::fixedFont(env, points, QFont::Normal);
        },
        [muted](const NativeEnvironmentValues& env) {
            return muted ? NativeCreationStyle::mutedInk(env.scheme) : NativeCreationStyle::ink(env.scheme);
        },
        true);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A rounded card section on the page.
class Section : public QWidget {
public:
    Section() { ViewEnvironment::track(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = ViewEnvironment::values(this).scheme;
        NativeShapes::fill(painter, QRectF(rect()), 16, NativeCreationStyle::card(scheme));
        NativeShapes::strokeInside(painter, QRectF(rect()), 16, NativeCreationStyle::hairline(scheme), 1);
    }
};

} // namespace

NativeScenesView::NativeScenesView(PalvineClient* client, QString petID, NativeScenesSession::VisitRoom visitRoom,
                                   NativeScenesSession::Changed changed, QString place, QWidget* parent)
    : QWidget(parent), m_client(client)
{
    setObjectName(QStringLiteral("scenes.page"));
    ViewEnvironment::track(this);
    m_session = new NativeScenesSession(client, std::move(petID), std::move(visitRoom), std::move(changed), this);
    m_field = new QLineEdit(place);
    m_field->setObjectName(QStringLiteral("scenes.place"));
    m_field->setPlaceholderText(text("e1.placePrompt"));
    m_field->setMinimumHeight(34);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(12);
    column->addLayout(m_rows);
    column->addStretch(1);
    connect(m_session, &NativeScenesSession::changed, this, &NativeScenesView::rebuild);
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        if (m_draw)
            m_draw->setEnabled(NativeScenesSession::canDraw(m_field->text()) && !m_session->busy() &&
                               !m_session->drawing());
    });
    rebuild();
}

NativeScenesView::~NativeScenesView()
{
    if (!m_field->parent())
        delete m_field; // kept aside while no new-place section shows
}

void NativeScenesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loadedOnce) {
        m_loadedOnce = true;
        m_session->load();
    }
}

void NativeScenesView::rebuild()
{
    // The field survives rebuilds so what the user typed stays.
    m_field->setParent(nullptr);
    m_draw = nullptr;
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        // A control of the old rows may be emitting right now: detach it and delete it later.
        if (QWidget* old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
    const bool locked = m_session->busy() || m_session->drawing();
    m_rows->addWidget(line(text("e1.roomsHint"), 13, true, "scenes.hint"));
    if (m_session->error()) {
        auto* failure = new NativeInlineFailure(*m_session->error());
        failure->setObjectName(QStringLiteral("scenes.failure"));
        m_rows->addWidget(failure);
    }
    if (m_session->busy())
        m_rows->addWidget(line(text("native.loading"), 13, true, "scenes.loading"));
    if (m_session->supported()) {
        auto* section = new Section;
        section->setObjectName(QStringLiteral("scenes.new"));
        auto* column = new QVBoxLayout(section);
        column->setContentsMargins(14, 12, 14, 14);
        column->setSpacing(10);
        auto* title = line(text("e1.newPlace"), 15, false);
        title->setFont(NativePlaceStyle::fixedFont(ViewEnvironment::values(this), 15, QFont::Bold));
        column->addWidget(title);
        column->addWidget(m_field);
        m_field->setEnabled(!locked);
        m_field->show();
        auto* draw = new NativePlacePill(text("e1.draw"), NativePlacePill::Kind::primary);
        draw->setObjectName(QStringLiteral("scenes.draw"));
        draw->setEnabled(!locked && NativeScenesSession::canDraw(m_field->text()));
        connect(draw, &QAbstractButton::clicked, this, [this] { m_session->draw(m_field->text()); });
        m_draw = draw;
        column->addWidget(draw, 0, Qt::AlignLeft);
        m_rows->addWidget(section);
    }
    for (const JSONValue& task : m_session->value()["rooms"].array()) {
        QWidget* row = taskRow(task);
        row->setEnabled(!locked);
        m_rows->addWidget(row);
    }
    auto* retry = new NativePlacePill(text("native.retry"), NativePlacePill::Kind::quiet);
    retry->setObjectName(QStringLiteral("scenes.retry"));
    retry->setEnabled(!locked);
    connect(retry, &QAbstractButton::clicked, m_session, &NativeScenesSession::load);
    m_rows->addWidget(retry, 0, Qt::AlignLeft);
}

QWidget* NativeScenesView::taskRow(const JSONValue& task)
{
    auto* section = new Section;
    const JSONValue id = task["task_id"];
    section->setObjectName(QStringLiteral("scenes.task.") +
                           (id.kind() == JSONValue::Kind::string ? id.string() : QString()));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(8);
    const QString state = jsonText(task, "state");
    column->addWidget(line(jsonText(task, "place_text"), 14, false));
    const bool waiting = state == QLatin1String("drawing") || state == QLatin1String("filming");
    const QString status = NativeCopy::contains(QStringLiteral("b2.status_") + state, NativeCopy::locale())
                               ? NativeCopy::text(QStringLiteral("b2.status_") + state, NativeCopy::locale())
                               : state;
    column->addWidget(line(status, 13, !waiting, "scenes.status"));
    const JSONValue filmed = task["filmed"];
    if (!filmed.isNull()) {
        const QLocale locale(NativeCopy::locale());
        column->addWidget(
            line(NativeCopy::format(QStringLiteral("e1.roomProgress"),
                                    {{QStringLiteral("n"), locale.toString(filmed["ready"].number())},
                                     {QStringLiteral("total"), locale.toString(filmed["total"].number())}},
                                    NativeCopy::locale()),
                 13, true, "scenes.progress"));
    }
    const auto button = [&](const char* key, const char* name, std::function<void()> action) {
        auto* pill = new NativePlacePill(text(key), NativePlacePill::Kind::outline);
        pill->setObjectName(QString::fromLatin1(name));
        connect(pill, &QAbstractButton::clicked, this, action);
        return pill;
    };
    if (state == QLatin1String("plates")) {
        auto* plates = new QWidget;
        auto* row = new QHBoxLayout(plates);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        for (const JSONValue& plate : task["plates"].array()) {
            auto* tile = new QWidget;
            auto* tileColumn = new QVBoxLayout(tile);
            tileColumn->setContentsMargins(0, 0, 0, 0);
            std::optional<QUrl> address;
            if (m_client)
                address = placeImageURL(jsonText(plate, "url"), m_client->configuration().baseURL());
            if (address) {
                const QString account = m_client->auth().user() ? m_client->auth().user()->id : QString();
                auto* image = new NativeCachedAsyncImage(m_client->media(), address, account);
                image->setFixedSize(120, 80);
                tileColumn->addWidget(image);
            }
            const QString sha = jsonText(plate, "sha256");
            tileColumn->addWidget(button("e1.choosePlate", "scenes.choose", [this, task, sha] {
                m_session->perform(QStringLiteral("confirm"), task, sha);
            }));
            row->addWidget(tile);
        }
        row->addStretch(1);
        column->addWidget(plates);
        if (task["rerolls_left"].number() > 0)
            column->addWidget(button("e1.anotherPlate", "scenes.reroll",
                                     [this, task] { m_session->perform(QStringLiteral("reroll"), task); }),
                              0, Qt::AlignLeft);
    } else if (state == QLatin1String("failed")) {
        column->addWidget(line(text("e1.roomFailed"), 13, true));
        column->addWidget(button("native.retry", "scenes.taskRetry",
                                 [this, task] { m_session->perform(QStringLiteral("retry"), task); }),
                          0, Qt::AlignLeft);
    } else if (state == QLatin1String("ready") && m_session->canVisit()) {
        column->addWidget(button("shell.enter_the_room", "scenes.enter", [this, task] { m_session->enter(task); }), 0,
                          Qt::AlignLeft);
    }
    return section;
}

void NativeScenesView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

} // namespace palvine

#include "PalvineKit/Settings/NativeUpdatesView.h"

#include "PalvineKit/Focus/NativeFocusImage.h"
#include "PalvineKit/Service/NativeServiceEnvironment.h"
#include "PalvineKit/Settings/NativeSettingsGroup.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeReadingSurface.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Core/NativeCapabilities.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeDate.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace palvine {

namespace {

NativeText* line(const QString& text, NativeTypography typography, QWidget* parent)
{
    auto* label = new NativeText(text, typography, parent);
    label->setWraps(true);
    return label;
}

// The picture's placeholder keeps the light canvas colour in either appearance.
class CanvasFill : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), NativeCreationStyle::canvas(ColorScheme::light));
    }
};

QMap<QString, QString> localeQuery()
{
    QMap<QString, QString> query;
    query.insert(QString::fromLatin1("locale"), NativeCopy::locale());
    return query;
}

// The film sheet: the page's title row with the close button.
class FilmSheet : public QWidget {
public:
    FilmSheet(const QString& reference, std::function<void()> close)
    {
        setObjectName(QStringLiteral("updates.film"));
        setProperty("reference", reference);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        auto* bar = new QHBoxLayout;
        bar->addStretch(1);
        auto* closeButton = new NativeButton(NativeCopy::text("creation.close"), this);
        closeButton->setObjectName(QStringLiteral("updates.film.close"));
        connect(closeButton, &NativeButton::clicked, this, std::move(close));
        bar->addWidget(closeButton);
        column->addLayout(bar);
        column->addStretch(1);
        setFixedSize(480, 320);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        NativeReadingSurface{20, false}.paint(painter, QRectF(rect()), ViewEnvironment::values(this));
    }
};

} // namespace

NativeUpdatesView::NativeUpdatesView(PalvineClient* client, Open open, QWidget* parent)
    : NativeSettingsPage(parent), m_client(client), m_open(std::move(open)), m_content(new QWidget(columnHost()))
{
    setObjectName(QStringLiteral("updates"));
    setWindowTitle(NativeCopy::text("e1.updates"));
    column()->addWidget(line(windowTitle(), NativeTypography(NativeTextRole::title, true, 22), columnHost()));
    new QVBoxLayout(m_content);
    m_content->layout()->setContentsMargins(0, 0, 0, 0);
    m_content->layout()->setSpacing(16);
    column()->addWidget(m_content);
    column()->addStretch(1);
    rebuild();
}

bool NativeUpdatesView::isUpdateId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[a-z0-9-]{1,64}\\z"));
    return pattern.match(id).hasMatch();
}

void NativeUpdatesView::showEvent(QShowEvent* event)
{
    NativeSettingsPage::showEvent(event);
    load();
}

QCoro::Task<void> NativeUpdatesView::load()
{
    if (m_busy)
        co_return;
    m_busy = true;
    rebuild();
    const QPointer<NativeUpdatesView> self(this);
    PalvineClient* client = m_client;
    std::exception_ptr failure;
    std::optional<JSONValue> answer;
    try {
        const NativeCapabilities capabilities = co_await client->capabilities();
        if (!capabilities.features.updatesFeed.value_or(false))
            throw PalvineError::invalidResponse();
        const QString path = QString::fromLatin1("api/native/v1/account/updates");
        const QString method = QString::fromLatin1("GET");
        const std::optional<JSONValue> noBody;
        answer = co_await client->requestJSON(path, method, noBody, localeQuery());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (answer) {
        m_rows.clear();
        for (const QJsonValue& row : answer->qt().toObject().value(QString::fromLatin1("cards")).toArray())
            m_rows.append(JSONValue(row));
        m_loaded = true;
        m_error.reset();
    } else if (!isCancellation(failure)) {
        m_error = NativeCopy::text("ui.accountLoadFailed");
    }
    m_busy = false;
    rebuild();
}

QCoro::Task<void> NativeUpdatesView::tryUpdate(QString id)
{
    if (m_busy || !isUpdateId(id))
        co_return;
    m_busy = true;
    rebuild();
    const QPointer<NativeUpdatesView> self(this);
    PalvineClient* client = m_client;
    const QString path = QString::fromLatin1("api/native/v1/account/updates/try/") + id;
    const QString method = QString::fromLatin1("GET");
    const std::optional<JSONValue> noBody;
    std::exception_ptr failure;
    std::optional<JSONValue> answer;
    try {
        answer = co_await client->requestJSON(path, method, noBody, localeQuery());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (answer) {
        const QJsonObject reply = answer->qt().toObject();
        QJsonValue target = reply.value(QString::fromLatin1("target"));
        const QJsonValue playbook = reply.value(QString::fromLatin1("playbook"));
        if (!playbook.isNull() && !playbook.isUndefined()) {
            QJsonObject members = target.toObject();
            members.insert(QString::fromLatin1("playbook"), playbook);
            target = members;
        }
        const QJsonValue available = reply.value(QString::fromLatin1("available"));
        bool opened = false;
        if (available.isBool() && available.toBool() && m_open) {
            const Open open = m_open;
            opened = open(JSONValue(target));
        }
        // The host may close the page while it opens the target.
        if (!self)
            co_return;
        if (opened)
            m_error.reset();
        else
            m_error = NativeCopy::text("e1.tryUnavailable");
    } else if (!isCancellation(failure)) {
        m_error = NativeCopy::text("ui.accountActionFailed");
    }
    m_busy = false;
    rebuild();
}

void NativeUpdatesView::play(const QString& reference)
{
    m_playing = reference;
    if (m_filmSheet)
        return;
    const QPointer<NativeUpdatesView> self(this);
    auto* sheet = new FilmSheet(reference, [self] {
        if (self)
            self->closeFilm();
    });
    m_filmSheet = NativeSheetHost::present(window(), sheet, false, [self] {
        if (self)
            self->m_playing.reset();
    });
}

void NativeUpdatesView::closeFilm()
{
    m_playing.reset();
    if (m_filmSheet)
        static_cast<NativeSheetHost*>(m_filmSheet.data())->dismiss();
}

QWidget* NativeUpdatesView::card(const JSONValue& record)
{
    auto* card = new NativeSettingsGroup(nullptr, nullptr, m_content);
    card->setObjectName(QStringLiteral("updates.card"));
    card->content()->setContentsMargins(16, 12, 16, 12);
    card->content()->setSpacing(8);
    card->addRow(
        line(record["title"].string(), NativeTypography(NativeTextRole::body, true, 14, QFont::DemiBold), card));
    card->addRow(line(record["body"].string(), NativeTypography(NativeTextRole::body, true, 14), card));
    const JSONValue media = record["media"];
    const QString kind = media["kind"].string();
    const QString reference = media["url"].string();
    if (kind == QLatin1String("image")) {
        const QUrl address = m_client->configuration().baseURL().resolved(QUrl(reference, QUrl::StrictMode));
        if (QUrl(reference, QUrl::StrictMode).isValid() && address.isValid() && !address.isRelative()) {
            // The page's own client fetches the picture where no service values are installed above it.
            const NativeServiceEnvironment environment = NativeServiceEnvironment::of(this);
            const NativeMediaResolver& media = environment.client ? *environment.media : m_client->media();
            const QString account =
                environment.client
                    ? environment.mediaAccount
                    : NativeServiceEnvironment::accountScope(m_client->configuration().baseURL(), std::nullopt);
            auto* picture = new NativeFocusImage(media, {address}, account, QPointF(0.5, 0.5), new CanvasFill, card);
            picture->setObjectName(QStringLiteral("updates.picture"));
            picture->setFixedHeight(180);
            card->addRow(picture);
        }
    } else if (kind == QLatin1String("video")) {
        auto* film = new NativeButton(NativeCopy::text("b2.play_video"), card);
        film->setObjectName(QStringLiteral("updates.play"));
        film->setSymbol(QStringLiteral("play.fill"));
        film->setStyle(NativeSecondaryButtonStyle{});
        connect(film, &NativeButton::clicked, this, [this, reference] { play(reference); });
        card->addRow(film);
    }
    card->addRow(line(NativeDate::text(record["published_at"].string(), QLocale::system().name()),
                      NativeTypography(NativeTextRole::detail, true, 13), card));
    if (!record["try_path"].isNull()) {
        auto* tryButton = new NativeButton(NativeCopy::text("e1.tryUpdate"), card);
        tryButton->setObjectName(QStringLiteral("updates.try"));
        tryButton->setStyle(NativeSecondaryButtonStyle{});
        tryButton->setEnabled(!m_busy);
        const QString id = record["id"].string();
        connect(tryButton, &NativeButton::clicked, this, [this, id] { tryUpdate(id); });
        card->addRow(tryButton);
    }
    return card;
}

void NativeUpdatesView::rebuild()
{
    QLayout* layout = m_content->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (m_error)
        layout->addWidget(new NativeInlineFailure(*m_error, std::nullopt, NativeInlineFailure::Surface::inlineSurface,
                                                  {}, m_content));
    if (!m_loaded || m_error) {
        auto* retry = new NativeButton(NativeCopy::text("native.retry"), m_content);
        retry->setObjectName(QStringLiteral("updates.retry"));
        retry->setEnabled(!m_busy);
        connect(retry, &NativeButton::clicked, this, [this] { load(); });
        layout->addWidget(retry);
    }
    if (m_loaded && m_rows.isEmpty()) {
        auto* empty =
            line(NativeCopy::text("e1.noUpdates"), NativeTypography(NativeTextRole::body, true, 14), m_content);
        empty->setObjectName(QStringLiteral("updates.empty"));
        layout->addWidget(empty);
    }
    for (const JSONValue& record : std::as_const(m_rows))
        layout->addWidget(card(record));
}

} // namespace palvine

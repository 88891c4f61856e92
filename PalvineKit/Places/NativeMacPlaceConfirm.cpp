#include "PalvineKit/Places/NativeMacPlaceConfirm.h"

#include "PalvineKit/Places/NativePlaceImage.h"
#include "PalvineKit/Places/NativePlaceLabel.h"
#include "PalvineKit/Places/NativePlacePill.h"
#include "PalvineKit/Places/NativePlaceStyle.h"
#include "PalvineKit/Shared/NativeCachedAsyncImage.h"
#include "PalvineKit/ViewKit/NativeErrorNotice.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/LifeRuntime.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/CompanionRequestRules.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <memory>

namespace palvine {

namespace {

constexpr int sheetWidth = 440;
constexpr int headerHeight = 190;
constexpr double sheetCorner = 26;
const QString kPost = QStringLiteral("POST");
const QString kLifeMethod = QStringLiteral("c2");

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

QString placesPath(const QString& petID)
{
    if (!companionrequests::isServiceIdentifier(petID))
        throw PalvineError::invalidResponse();
    return QStringLiteral("api/companions/") + petID + QStringLiteral("/places");
}

JSONValue bodyWith(const char* key, const QString& value, std::optional<QString> part = std::nullopt)
{
    if (!companionrequests::isServiceIdentifier(value))
        throw PalvineError::invalidResponse();
    JSONValue::Object body;
    body.insert(QString::fromLatin1(key), JSONValue(value));
    if (part)
        body.insert(QStringLiteral("part"), JSONValue(*part));
    return JSONValue(body);
}

QCoro::Task<JSONValue> post(PalvineClient* client, QString path, JSONValue body)
{
    const std::optional<JSONValue> payload = body;
    co_return co_await client->requestJSON(path, kPost, payload);
}

QCoro::Task<JSONValue> callLife(LifeRuntime* shared, JSONValue input)
{
    std::unique_ptr<LifeRuntime> own;
    if (!shared) {
        own = std::make_unique<LifeRuntime>();
        shared = own.get();
    }
    co_return co_await shared->call(kLifeMethod, input);
}

// One part to choose: an indicator, a title and a subtitle on a rounded card.
class OptionRow : public QAbstractButton {
public:
    OptionRow(QString title, QString subtitle, bool chosen)
        : m_title(std::move(title)), m_subtitle(std::move(subtitle)), m_chosen(chosen)
    {
        setAccessibleName(m_title);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ViewEnvironment::track(this);
    }
    bool chosen() const { return m_chosen; }
    QSize sizeHint() const override { return {360, 62}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        const ColorScheme scheme = env.scheme;
        const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        NativeShapes::fill(painter, card, 16,
                           m_chosen ? NativeCreationStyle::background(NativeCreationStyle::ToolTint::focus, scheme)
                                    : NativeCreationStyle::card(scheme));
        if (m_chosen)
            NativeShapes::strokeInside(painter, card, 16, NativeCreationStyle::coralDeep(scheme), 1.5);
        else
            NativeShapes::strokeInside(painter, card, 16, NativeCreationStyle::hairline(scheme), 1);
        NativeSymbols::paint(painter, m_chosen ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle"),
                             QRectF(14, height() / 2.0 - 8, 16, 16),
                             m_chosen ? NativeCreationStyle::warmRed(scheme) : NativeCreationStyle::mutedInk(scheme));
        const double x = 14 + 16 + 12;
        painter.setFont(NativePlaceStyle::fixedFont(env, 14, QFont::Bold));
        painter.setPen(NativeCreationStyle::ink(scheme));
        painter.drawText(QRectF(x, 10, width() - x - 14, 20), Qt::AlignLeft | Qt::AlignVCenter, m_title);
        painter.setFont(NativePlaceStyle::fixedFont(env, 12, QFont::Normal));
        painter.setPen(NativeCreationStyle::mutedInk(scheme));
        painter.drawText(QRectF(x, 32, width() - x - 14, 20), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                         m_subtitle);
    }

private:
    QString m_title;
    QString m_subtitle;
    bool m_chosen;
};

// The header: the place's picture (or the canvas) with its name on a dark capsule.
class ConfirmHeader : public QWidget {
public:
    explicit ConfirmHeader(QString name) : m_name(std::move(name))
    {
        setFixedHeight(headerHeight);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), NativeCreationStyle::canvas(ViewEnvironment::values(this).scheme));
    }
    void resizeEvent(QResizeEvent*) override
    {
        // The sheet's rounded top corners clip the picture too.
        const QRectF bounds = QRectF(rect()).adjusted(0, 0, 0, sheetCorner);
        setMask(QRegion(NativeShapes::shape(bounds, sheetCorner).toFillPolygon().toPolygon()));
    }

public:
    void paintName(QPainter& painter) const
    {
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        const QFont font = NativePlaceStyle::fixedFont(env, 12, QFont::DemiBold);
        const double width = QFontMetricsF(font).horizontalAdvance(m_name) + 24;
        const QRectF capsule(14, height() - 14 - 28, std::min(width, double(this->width() - 28)), 28);
        NativeShapes::fill(painter, capsule, std::nullopt,
                           NativePlaceStyle::withOpacity(NativeCreationStyle::deepInk(), 0.9));
        painter.setFont(font);
        painter.setPen(NativeCreationStyle::white());
        painter.drawText(capsule.adjusted(12, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         m_name);
    }

private:
    QString m_name;
};

// The name capsule drawn over the header's picture.
class NameOverlay : public QWidget {
public:
    explicit NameOverlay(ConfirmHeader* header) : QWidget(header), m_header(header)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_header->paintName(painter);
    }

private:
    ConfirmHeader* m_header;
};

} // namespace

NativeMacPlaceConfirm::NativeMacPlaceConfirm(Inputs inputs, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("rooms.confirm"));
    setMaximumWidth(sheetWidth);
    setFocusPolicy(Qt::StrongFocus);
    ViewEnvironment::track(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header());
    m_bodyWidget = new QWidget;
    m_body = new QVBoxLayout(m_bodyWidget);
    m_body->setContentsMargins(20, 20, 20, 20);
    m_body->setSpacing(12);
    column->addWidget(m_bodyWidget);
    rebuild();
    loadLines();
}

QSize NativeMacPlaceConfirm::sizeHint() const
{
    return {sheetWidth, layout()->sizeHint().height()};
}

QWidget* NativeMacPlaceConfirm::header()
{
    auto* header = new ConfirmHeader(m_inputs.name);
    std::optional<QUrl> address;
    if (m_inputs.client) {
        if (const std::optional<QString> path = previewReference(m_inputs.place))
            address = m_inputs.client->endpointURL(path->mid(1));
        else if (m_inputs.thumb)
            address = placeImageURL(*m_inputs.thumb, m_inputs.client->configuration().baseURL());
    }
    if (address) {
        const QString account = m_inputs.client->auth().user() ? m_inputs.client->auth().user()->id : QString();
        auto* image = new NativeCachedAsyncImage(m_inputs.client->media(), address, account, {}, header);
        image->setObjectName(QStringLiteral("rooms.confirm.picture"));
        auto* fill = new QHBoxLayout(header);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(image);
    }
    auto* name = new NameOverlay(header);
    name->setGeometry(0, 0, sheetWidth, headerHeight);
    name->raise();
    return header;
}

QWidget* NativeMacPlaceConfirm::optionRow(const QString& value, const char* title, const char* subtitle)
{
    auto* row = new OptionRow(text(title), text(subtitle), m_choice == value);
    row->setObjectName(QStringLiteral("rooms.part.") + value);
    connect(row, &QAbstractButton::clicked, this, [this, value] { setChoice(value); });
    return row;
}

void NativeMacPlaceConfirm::rebuild()
{
    while (QLayoutItem* item = m_body->takeAt(0)) {
        // A control of the old body may be emitting right now: detach it and delete it later.
        if (QWidget* old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
    const QString locale = NativeCopy::locale();
    const bool blocked = m_inputs.blockedMessage.has_value();

    auto* titleRow = new QWidget;
    auto* titleLine = new QHBoxLayout(titleRow);
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->setSpacing(8);
    auto* title = new NativePlaceLabel(
        NativeCopy::format(QString::fromLatin1(hasRest() ? "scene.place_rest_confirm" : "scene.place_confirm"),
                           {{QStringLiteral("name"), m_inputs.name}}, locale),
        [](const NativeEnvironmentValues& env) {
            return NativePlaceStyle::fixedFont(env, 20, QFont::Bold, NativeFontDesign::serif);
        },
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); }, true);
    title->setObjectName(QStringLiteral("rooms.confirm.title"));
    titleLine->addWidget(title, 1, Qt::AlignTop);
    if (!m_lines.isEmpty()) {
        auto* info = new NativePlacePill(QString(), NativePlacePill::Kind::quiet);
        info->setSymbol(QStringLiteral("info.circle"));
        info->setObjectName(QStringLiteral("rooms.confirm.info"));
        info->setFixedSize(40, 28);
        info->setAccessibleName(text("scene.value.title"));
        const QString value = text("scene.value.title") + QStringLiteral("\n• ") + m_lines.join(QStringLiteral("\n• "));
        info->setToolTip(value);
        connect(info, &QAbstractButton::clicked, info,
                [info, value] { QToolTip::showText(info->mapToGlobal(info->rect().bottomLeft()), value, info); });
        titleLine->addWidget(info, 0, Qt::AlignTop);
    }
    m_body->addWidget(titleRow);
    m_body->addWidget(new NativePlaceLabel(
        text("scene.place_note"),
        [](const NativeEnvironmentValues& env) { return NativePlaceStyle::fixedFont(env, 13, QFont::Normal); },
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); }, true));

    if (!hasRest()) {
        m_body->addWidget(optionRow(QStringLiteral("base"), "scene.place_base", "places.base_sub"));
        m_body->addWidget(optionRow(QStringLiteral("full"), "scene.place_full", "places.full_sub"));
        if (!previewReference(m_inputs.place)) {
            auto* preview = new NativePlacePill(text(m_looking ? "scene.place_preview_wait" : "scene.place_preview"),
                                                NativePlacePill::Kind::dashed);
            preview->setObjectName(QStringLiteral("rooms.confirm.preview"));
            preview->setEnabled(!m_looking && !m_busy && !blocked);
            connect(preview, &QAbstractButton::clicked, this, &NativeMacPlaceConfirm::preview);
            m_body->addWidget(preview);
        }
        if (m_note) {
            auto* note = new NativePlaceLabel(
                *m_note,
                [](const NativeEnvironmentValues& env) { return NativePlaceStyle::fixedFont(env, 12, QFont::Normal); },
                [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); }, true);
            note->setObjectName(QStringLiteral("rooms.confirm.note"));
            m_body->addWidget(note);
        }
    }
    if (blocked)
        m_body->addWidget(new NativeInlineFailure(*m_inputs.blockedMessage));
    if (m_error) {
        auto* failure = new NativeInlineFailure(*m_error);
        failure->setObjectName(QStringLiteral("rooms.confirm.error"));
        m_body->addWidget(failure);
    }

    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    auto* cancelButton = new NativePlacePill(text("scene.place_cancel"), NativePlacePill::Kind::quiet, true);
    cancelButton->setObjectName(QStringLiteral("rooms.confirm.cancel"));
    cancelButton->setEnabled(!m_busy);
    connect(cancelButton, &QAbstractButton::clicked, this, &NativeMacPlaceConfirm::cancel);
    row->addWidget(cancelButton);
    auto* go = new NativePlacePill(text(hasRest() ? "scene.place_rest_go" : "scene.place_go"),
                                   NativePlacePill::Kind::primary, true);
    go->setObjectName(QStringLiteral("rooms.confirm.go"));
    go->setEnabled(!m_busy && !m_looking && !blocked);
    connect(go, &QAbstractButton::clicked, this, &NativeMacPlaceConfirm::confirm);
    row->addWidget(go);
    m_body->addWidget(actions);
    emit changed();
}

void NativeMacPlaceConfirm::setChoice(const QString& choice)
{
    if (choice == m_choice)
        return;
    m_choice = choice;
    rebuild();
    loadLines();
}

void NativeMacPlaceConfirm::loadLines()
{
    JSONValue::Object payload;
    payload.insert(QStringLiteral("op"), JSONValue(QStringLiteral("placeLines")));
    payload.insert(QStringLiteral("kit"), m_inputs.list["kit"]);
    payload.insert(QStringLiteral("part"), JSONValue(m_choice));
    payload.insert(QStringLiteral("base_kinds"), m_inputs.list["base_kinds"]);
    payload.insert(QStringLiteral("touches"), m_inputs.list["touches"]);
    payload.insert(QStringLiteral("rest"), hasRest() ? m_inputs.place["rest"]["kinds"] : JSONValue());
    const JSONValue input(payload);
    m_linesTask.start([this, input](TaskRun run) -> QCoro::Task<void> {
        QStringList lines;
        try {
            const JSONValue answer = co_await run(callLife(m_inputs.runtime, input));
            for (const JSONValue& item : answer["lines"].array())
                lines << valueLineText(item);
            if (!hasRest() && m_inputs.place["ambience"].kind() == JSONValue::Kind::boolean &&
                m_inputs.place["ambience"].boolean())
                lines << text("scene.value.place.ambience");
        } catch (...) {
            lines.clear(); // a failed script hides the value button
        }
        m_lines = lines;
        rebuild();
    });
}

void NativeMacPlaceConfirm::preview()
{
    if (m_looking || m_inputs.blockedMessage)
        return;
    m_looking = true;
    m_note.reset();
    rebuild();
    m_previewTask.start([this](TaskRun run) -> QCoro::Task<void> {
        try {
            const JSONValue answer =
                co_await run(post(m_inputs.client, placesPath(m_inputs.petID), bodyWith("preview", m_inputs.sceneID)));
            if (answer["preview"].isNull()) {
                const JSONValue pending = answer["pending"];
                m_note =
                    text(pending.kind() == JSONValue::Kind::boolean && pending.boolean() ? "scene.place_preview_wait"
                                                                                         : "scene.place_preview_none");
            } else if (m_inputs.previewed) {
                co_await run(m_inputs.previewed());
            }
        } catch (...) {
            // A cancelled run is over: its owner may already be gone.
            if (isCancellation(std::current_exception()))
                co_return;
            m_note = text("scene.place_error");
        }
        m_looking = false;
        rebuild();
    });
}

void NativeMacPlaceConfirm::confirm()
{
    if (m_busy || m_inputs.blockedMessage)
        return;
    m_busy = true;
    m_error.reset();
    rebuild();
    const QString part = hasRest() ? QStringLiteral("rest") : m_choice;
    m_action.start([this, part](TaskRun run) -> QCoro::Task<void> {
        try {
            co_await run(
                post(m_inputs.client, placesPath(m_inputs.petID), bodyWith("scene_id", m_inputs.sceneID, part)));
            if (m_inputs.done)
                co_await run(m_inputs.done(true));
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (!isCancellation(error))
                m_error = moveFailureText(error);
        }
        m_busy = false;
        rebuild();
    });
}

void NativeMacPlaceConfirm::cancel()
{
    if (m_busy || !m_inputs.done)
        return;
    m_cancelTask.start([this](TaskRun run) -> QCoro::Task<void> { co_await run(m_inputs.done(false)); });
}

std::optional<QString> NativeMacPlaceConfirm::previewReference(const JSONValue& place)
{
    const JSONValue preview = place["preview"];
    if (preview.isNull())
        return std::nullopt;
    const JSONValue picture = preview["display"].isNull() ? preview["photo"] : preview["display"];
    const QString key = picture["key"].string();
    if (key.isEmpty())
        return std::nullopt;
    return placeAssetPath(key);
}

QString NativeMacPlaceConfirm::valueLineText(const JSONValue& item)
{
    const QString key = QStringLiteral("scene.value.lines.") + item["id"].string();
    const JSONValue n = item["n"];
    if (n.isNull())
        return NativeCopy::text(key, NativeCopy::locale());
    return NativeCopy::format(key, {{QStringLiteral("n"), QLocale(NativeCopy::locale()).toString(n.number())}},
                              NativeCopy::locale());
}

QString NativeMacPlaceConfirm::moveFailureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const PalvineError& failure) {
        if (failure.kind() == PalvineError::Kind::server) {
            if (const std::optional<JSONValue> body = JSONValue::decodeIfValid(failure.body().toUtf8())) {
                const QString code = (*body)["error"].string();
                if (code == QLatin1String("in_flight") || code == QLatin1String("filmed"))
                    return text("scene.place_moved");
                if (code == QLatin1String("no_portrait"))
                    return text("scene.place_no_portrait");
                return nativeErrorNotice(error, text("scene.place_error"));
            }
        }
    } catch (...) {
    }
    return text("scene.place_error");
}

void NativeMacPlaceConfirm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!m_busy && !m_looking)
            confirm();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NativeMacPlaceConfirm::mousePressEvent(QMouseEvent* event)
{
    event->accept(); // a click on the sheet never reaches the dimming behind it
}

void NativeMacPlaceConfirm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    NativeShapes::fill(painter, QRectF(rect()), sheetCorner, NativeCreationStyle::paper(scheme));
}

} // namespace palvine

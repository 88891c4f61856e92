#include "PalvineKit/Props/NativePropsSession.h"

#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineKit/ViewKit/NativeErrorNotice.h"
#include "PalvineModels/Core/NativeCapabilities.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Life/NativeLifeFeature.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/PropsEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/WishEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Log.h"

#include <QDateTime>
#include <QPointer>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logRoomGifts, "com.palvine.native", "RoomGifts")

QString text(const JSONValue& value, const char* key)
{
    return value[key].string();
}

JSONValue rect(double x, double y, double w, double h)
{
    return JSONValue(JSONValue::Object{{QStringLiteral("x"), JSONValue(x)},
                                       {QStringLiteral("y"), JSONValue(y)},
                                       {QStringLiteral("w"), JSONValue(w)},
                                       {QStringLiteral("h"), JSONValue(h)}});
}

JSONValue band(double x0, double y0, double x1, double y1)
{
    return JSONValue(JSONValue::Object{{QStringLiteral("x0"), JSONValue(x0)},
                                       {QStringLiteral("y0"), JSONValue(y0)},
                                       {QStringLiteral("x1"), JSONValue(x1)},
                                       {QStringLiteral("y1"), JSONValue(y1)}});
}

// The input of the life script's "propsLayout", built outside the coroutine.
JSONValue layoutInput(const TouchMatte& matte, const ClientScene& scene, const JSONValue& data, const QString& room,
                      const QMap<QString, double>& aspects, double width, double height, double focalX, double top,
                      double bottom)
{
    JSONValue::Array pixels;
    const QList<int> rgba = matte.rgbaPixels();
    pixels.reserve(rgba.size());
    for (int value : rgba)
        pixels.append(JSONValue(value));
    const QRectF frame =
        NativePropsSession::sceneFrame(double(scene.width), double(scene.height), width, height, focalX);
    JSONValue::Object aspectValues;
    for (auto it = aspects.cbegin(); it != aspects.cend(); ++it)
        aspectValues.insert(it.key(), JSONValue(it.value()));
    JSONValue::Object input;
    input.insert(QStringLiteral("pixels"), JSONValue(pixels));
    input.insert(QStringLiteral("matteWidth"), JSONValue(matte.width()));
    input.insert(QStringLiteral("matteHeight"), JSONValue(matte.height()));
    input.insert(QStringLiteral("frame"),
                 JSONValue(JSONValue::Object{
                     {QStringLiteral("scene"), rect(frame.x(), frame.y(), frame.width(), frame.height())},
                     {QStringLiteral("view"), rect(0, 0, width, height)}}));
    input.insert(QStringLiteral("items"), data["roomItems"][room]);
    input.insert(QStringLiteral("defs"), data["defs"]);
    input.insert(QStringLiteral("aspects"), JSONValue(aspectValues));
    input.insert(QStringLiteral("controls"),
                 JSONValue(JSONValue::Array{band(0, 0, width, top), band(0, height - bottom, width, height)}));
    return JSONValue(input);
}

// The event with the stamps of its first send; a re-sent event keeps the ones it has.
JSONValue stamped(const JSONValue& event)
{
    if (!event["id"].isNull())
        return event;
    JSONValue::Object object = event.object();
    object.insert(QStringLiteral("id"), JSONValue(QUuid::createUuid().toString(QUuid::WithoutBraces).toLower()));
    object.insert(QStringLiteral("tzOffsetMinutes"), JSONValue(NativePropsSession::minutesWest()));
    object.insert(QStringLiteral("locale"), JSONValue(NativeCopy::locale()));
    return JSONValue(object);
}

bool isClientRefusal(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const PalvineError& failure) {
        return failure.kind() == PalvineError::Kind::server && failure.status() >= 400 && failure.status() <= 499;
    } catch (...) {
        return false;
    }
}

void logLoadFailure(const char* step, std::exception_ptr error)
{
    qint64 status = 0;
    QString type = QStringLiteral("Error");
    qint64 code = 0;
    try {
        std::rethrow_exception(error);
    } catch (const PalvineError& failure) {
        type = QStringLiteral("PalvineError");
        code = qint64(failure.kind());
        if (failure.kind() == PalvineError::Kind::server)
            status = failure.status();
    } catch (...) {
    }
    qCInfo(logRoomGifts).noquote() << QStringLiteral("Decoration read failed: %1, HTTP %2, %3 %4")
                                          .arg(QString::fromLatin1(step))
                                          .arg(status)
                                          .arg(type)
                                          .arg(code);
}

// The room's items with the gift of `giftID` moved to `spot`, or taken out without one. Throws
// invalidResponse for a gift that is not there, a spot the room does not have or one already taken.
JSONValue::Array movedItems(JSONValue::Array items, const JSONValue& giftID, const std::optional<QString>& spot,
                            const JSONValue::Array& spots)
{
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const JSONValue& item) { return item["giftId"] == giftID; });
    if (found == items.end())
        throw PalvineError::invalidResponse();
    if (!spot) {
        items.erase(found);
        return items;
    }
    const bool known = std::any_of(spots.cbegin(), spots.cend(), [&](const JSONValue& candidate) {
        return candidate["id"].kind() == JSONValue::Kind::string && candidate["id"].string() == *spot;
    });
    const bool taken = std::any_of(items.cbegin(), items.cend(), [&](const JSONValue& item) {
        return !(item["giftId"] == giftID) && item["spot"].kind() == JSONValue::Kind::string &&
               item["spot"].string() == *spot;
    });
    if (!known || taken)
        throw PalvineError::invalidResponse();
    *found = found->setting(QStringLiteral("spot"), JSONValue(*spot)).setting(QStringLiteral("at"), JSONValue());
    return items;
}

JSONValue::Object roomItemsPatch(const JSONValue& settings, const QString& room, const JSONValue::Array& items)
{
    const JSONValue roomItems = settings["room_items"].setting(room, JSONValue(items));
    JSONValue::Object patch;
    patch.insert(QStringLiteral("settings"), JSONValue(JSONValue::Object{{QStringLiteral("room_items"), roomItems}}));
    return patch;
}

} // namespace

NativePropsSession::NativePropsSession(PalvineClient* client, QString petID, QObject* parent)
    : QObject(parent), m_client(client), m_petID(std::move(petID)), m_runtime(std::make_unique<LifeRuntime>())
{
}

NativePropsSession::~NativePropsSession()
{
    // Work that resumes inside the cancellation finds a newer epoch and touches nothing.
    m_epoch = QUuid::createUuid();
    m_cancel.cancel();
}

void NativePropsSession::setSpot(const QString& spot)
{
    if (spot == m_spot)
        return;
    m_spot = spot;
    emit changed();
}

void NativePropsSession::setBusy(bool busy)
{
    m_busy = busy;
    emit changed();
}

void NativePropsSession::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    emit changed();
}

qint64 NativePropsSession::minutesWest()
{
    const QDateTime now = QDateTime::currentDateTime();
    return -qint64(QTimeZone::systemTimeZone().offsetFromUtc(now)) / 60;
}

QRectF NativePropsSession::sceneFrame(double sceneWidth, double sceneHeight, double width, double height, double focalX)
{
    const double aspect = sceneWidth / std::max(sceneHeight, 1.0);
    const double drawnWidth = std::max(width, aspect * height);
    const double drawnHeight = aspect > 0 ? std::max(height, width / aspect) : height;
    const double x = std::clamp(0.5 * width - focalX * drawnWidth, std::min(width - drawnWidth, 0.0), 0.0);
    const double y = (height - drawnHeight) * 0.5;
    return {x, y, drawnWidth, drawnHeight};
}

std::optional<QString> NativePropsSession::transientFailureMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const PalvineError& failure) {
        if (failure.kind() == PalvineError::Kind::engine || failure.kind() == PalvineError::Kind::invalidResponse)
            return std::nullopt;
        if (failure.kind() == PalvineError::Kind::server && failure.status() >= 400 && failure.status() <= 499 &&
            failure.status() != 408 && failure.status() != 429)
            return std::nullopt;
    } catch (...) {
    }
    return nativeErrorNotice(error);
}

QString NativePropsSession::displayName(const QString& propID) const
{
    const JSONValue::Array defs = m_data["defs"].array();
    const auto definition =
        std::find_if(defs.cbegin(), defs.cend(), [&](const JSONValue& def) { return text(def, "propId") == propID; });
    if (definition != defs.cend()) {
        const JSONValue names = (*definition)["names"];
        const QString local = names[NativeCopy::locale()].string();
        if (!local.isEmpty())
            return local;
        const QString english = names["en"].string();
        if (!english.isEmpty())
            return english;
    }
    const QString key = QStringLiteral("space.props.names.") + propID;
    if (NativeCopy::contains(key, NativeCopy::locale()))
        return NativeCopy::text(key, NativeCopy::locale());
    return NativeCopy::text("b2.gift");
}

void NativePropsSession::leave()
{
    m_epoch = QUuid::createUuid();
    m_cancel.cancel();
    m_cancel = CancellationSource();
    m_matte.reset();
    setBusy(false);
}

QCoro::Task<bool> NativePropsSession::load(bool reportingErrors)
{
    if (m_busy)
        co_return false;
    setBusy(true);
    const QPointer<NativePropsSession> self(this);
    const QUuid epoch = m_epoch;
    const CancellationToken token = m_cancel.token();
    PalvineClient* client = m_client;
    const QString petID = m_petID;
    const auto holds = [&] { return self && m_epoch == epoch; };
    const auto finish = [&](bool applied) {
        if (holds())
            setBusy(false);
        return applied;
    };
    const char* step = "GET capabilities";
    try {
        const NativeCapabilities capabilities = co_await client->capabilities(token);
        if (!holds())
            co_return false;
        m_enabled = NativeLifeFeature(NativeLifeFeature::props).enabled(capabilities.features);
        emit changed();
        if (!m_enabled)
            co_return finish(false);
        step = "GET companion detail";
        const CompanionDetail detail = co_await client->companions().detail(petID, token);
        step = "GET life/props";
        const PropsEndpoints endpoints(*client);
        QCoro::Task<JSONValue> reading = endpoints.props(petID, minutesWest(), NativeCopy::locale(), token);
        const JSONValue props = co_await std::move(reading);
        if (!holds() || token.isCancelled())
            co_return finish(false);
        m_data = props;
        m_room = detail.pet.sceneId;
        m_scene = CompanionSceneResolver::resolve(detail);
        emit changed();
        if (m_scene && m_scene->alphaUrl && !m_scene->alphaUrl->isEmpty()) {
            step = "GET scene matte";
            const QByteArray bytes = co_await client->protectedMedia(*m_scene->alphaUrl, token);
            if (!self)
                co_return false;
            m_matte = TouchMatte::fromImageData(bytes);
        }
        if (!holds() || token.isCancelled())
            co_return finish(false);
        step = "local propsLayout";
        const QMap<QString, double> noAspects;
        QCoro::Task<JSONValue> laying = propsLayout(noAspects, 800, 450, 0.5, 0, 0);
        const JSONValue layout = co_await std::move(laying);
        if (!holds())
            co_return false;
        m_spots = layout["spots"].array();
        const bool kept = std::any_of(m_spots.cbegin(), m_spots.cend(),
                                      [&](const JSONValue& spot) { return spot["id"].string() == m_spot; });
        if (!kept)
            m_spot = m_spots.isEmpty() ? QString() : m_spots.first()["id"].string();
        m_error.reset();
        m_loadFailed = false;
        co_return finish(true);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return false;
        if (isCancellation(error))
            co_return finish(false);
        if (holds()) {
            m_loadFailed = true;
            if (reportingErrors) {
                m_error = transientFailureMessage(error);
                logLoadFailure(step, error);
            } else {
                m_error = nativeErrorNotice(error);
            }
        }
        co_return finish(false);
    }
}

QCoro::Task<JSONValue> NativePropsSession::propsLayout(QMap<QString, double> aspects, double width, double height,
                                                       double focalX, double top, double bottom)
{
    if (!m_matte || !m_scene || !(width > 0) || !(height > 0))
        co_return JSONValue();
    const JSONValue input =
        layoutInput(*m_matte, *m_scene, m_data, m_room, aspects, width, height, focalX, top, bottom);
    co_return co_await m_runtime->call(QString::fromLatin1("propsLayout"), input);
}

QCoro::Task<void> NativePropsSession::place(QString propID, std::optional<QString> giftID, Changed changed)
{
    if (!m_enabled || m_busy || m_spot.isEmpty())
        co_return;
    JSONValue::Object event;
    event.insert(QString::fromLatin1("kind"), JSONValue(QString::fromLatin1("gift")));
    event.insert(QString::fromLatin1("propId"), JSONValue(propID));
    event.insert(QString::fromLatin1("roomId"), JSONValue(m_room));
    event.insert(QString::fromLatin1("spot"), JSONValue(m_spot));
    if (giftID)
        event.insert(QString::fromLatin1("giftId"), JSONValue(*giftID));
    const JSONValue value(event);
    QCoro::Task<void> work = commit(value, std::move(changed));
    co_await std::move(work);
}

QCoro::Task<void> NativePropsSession::retryPending(Changed changed)
{
    if (m_pending.isNull())
        co_return;
    const JSONValue event = m_pending;
    QCoro::Task<void> work = commit(event, std::move(changed));
    co_await std::move(work);
}

QCoro::Task<void> NativePropsSession::commit(JSONValue input, Changed changed)
{
    if (m_busy)
        co_return;
    const JSONValue event = stamped(input);
    if (!m_pending.isNull() && !(m_pending == event)) {
        setError(NativeCopy::text("d.pending"));
        co_return;
    }
    m_pending = event;
    setBusy(true);
    const QPointer<NativePropsSession> self(this);
    const QUuid epoch = m_epoch;
    const CancellationToken token = m_cancel.token();
    PalvineClient* client = m_client;
    const QString petID = m_petID;
    const auto holds = [&] { return self && m_epoch == epoch; };
    std::optional<QString> syncFailure;
    try {
        const PropsEndpoints endpoints(*client);
        QCoro::Task<void> sending = endpoints.postEvent(petID, event, NativeCopy::locale(), token);
        co_await std::move(sending);
        if (!holds())
            co_return;
        if (token.isCancelled()) {
            setBusy(false);
            co_return;
        }
        if (event["kind"].string() == QLatin1String("gift")) {
            try {
                co_await client->wishes().signal(petID, QString::fromLatin1("gift_given"), std::nullopt, std::nullopt,
                                                 token);
            } catch (...) {
                if (isCancellation(std::current_exception()))
                    throw;
                syncFailure = NativeCopy::text("d.syncPending");
            }
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!holds())
            co_return;
        if (!isCancellation(error)) {
            m_error = nativeErrorNotice(error);
            if (isClientRefusal(error))
                m_pending = JSONValue();
        }
        setBusy(false);
        co_return;
    }
    if (!holds())
        co_return;
    if (token.isCancelled()) {
        setBusy(false);
        co_return;
    }
    if (!syncFailure)
        m_pending = JSONValue();
    setBusy(false);
    if (changed)
        co_await changed();
    if (!holds())
        co_return;
    co_await load(false);
    if (holds() && syncFailure)
        setError(syncFailure);
}

QCoro::Task<void> NativePropsSession::move(JSONValue item, std::optional<QString> spot, Changed changed)
{
    if (m_busy || !m_enabled || !m_pending.isNull())
        co_return;
    setBusy(true);
    const QPointer<NativePropsSession> self(this);
    const QUuid epoch = m_epoch;
    const CancellationToken token = m_cancel.token();
    PalvineClient* client = m_client;
    const QString petID = m_petID;
    const auto holds = [&] { return self && m_epoch == epoch; };
    try {
        const CompanionDetail detail = co_await client->companions().detail(petID, token);
        if (!holds() || !detail.stateRevision)
            throw CancellationError();
        const JSONValue settings = detail.pet.settings;
        const JSONValue::Array items =
            movedItems(settings["room_items"][m_room].array(), item["giftId"], spot, m_spots);
        const JSONValue::Object patch = roomItemsPatch(settings, m_room, items);
        auto writer = std::make_shared<StateWriteCoordinator>(client, petID, *detail.stateRevision);
        co_await writer->write(patch, token);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!holds())
            co_return;
        if (!isCancellation(error))
            m_error = nativeErrorNotice(error);
        setBusy(false);
        co_return;
    }
    if (!holds())
        co_return;
    setBusy(false);
    if (token.isCancelled())
        co_return;
    if (changed)
        co_await changed();
    if (!holds())
        co_return;
    co_await load(false);
}

} // namespace palvine

#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/RoomView/RoomView.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineModels/Catalogue/CatalogMediaURL.h"
#include "PalvineModels/Text/MacLocalized.h"
#include "Platform/UserDefaults.h"

namespace palvine {

namespace {

const QString introducedKey = QStringLiteral("palvine.mac.introduced");
const QString tourKey = QStringLiteral("palvine.mac.tour");
constexpr qsizetype introducedLimit = 50;

QStringList pieces(const QString& text)
{
    return text.split(u',', Qt::SkipEmptyParts);
}

} // namespace

UserDefaults& RoomView::defaults() const
{
    return m_model->defaults();
}

std::optional<QUrl> RoomView::serviceURL(const QString& path) const
{
    if (!m_model)
        return std::nullopt;
    return CatalogMediaURL::resolve(path, m_model->configuration().baseURL);
}

void RoomView::markIntroduced(const QString& companionID)
{
    if (!m_model)
        return;
    QStringList ids = pieces(defaults().stringValue(introducedKey).value_or(QString()));
    ids.append(companionID);
    if (ids.size() > introducedLimit)
        ids = ids.mid(ids.size() - introducedLimit);
    defaults().setString(introducedKey, ids.join(u','));
    if (defaults().integerValue(tourKey).value_or(0) == 0)
        defaults().setInteger(tourKey, 1);
    refresh();
}

std::optional<RoomView::FirstIntroCard> RoomView::firstIntroCard() const
{
    if (!m_model || !m_model->detail() || !m_model->selectedID())
        return std::nullopt;
    const CompanionDetail& detail = *m_model->detail();
    if (detail.pet.dayCount > 1)
        return std::nullopt;
    const QString selected = *m_model->selectedID();
    if (pieces(defaults().stringValue(introducedKey).value_or(QString())).contains(selected))
        return std::nullopt;

    const std::optional<PetTemplateRef>& reference = detail.pet.template_;
    const CatalogTemplate* found = nullptr;
    if (reference) {
        for (const CatalogTemplate& entry : m_model->catalog()) {
            if ((reference->id && entry.id == *reference->id) || entry.slug == reference->slug) {
                found = &entry;
                break;
            }
        }
    }
    FirstIntroCard card;
    card.companionID = selected;
    card.name = m_model->selectedCompanionName();
    if (reference && reference->coverUrl)
        card.cover = serviceURL(*reference->coverUrl);
    const std::optional<CatalogProfile> profile = found ? found->featuredProfile : std::nullopt;
    if (profile)
        card.kicker = profile->tagline;
    if (profile && profile->introduction)
        card.about = *profile->introduction;
    else if (found && found->bio)
        card.about = *found->bio;
    else
        card.about = macLocalized(QStringLiteral("mac.intro.remembers")).replace(QStringLiteral("%@"), card.name);
    if (detail.pack && !detail.pack->clips.isEmpty()) {
        const auto ready = std::count_if(detail.pack->clips.begin(), detail.pack->clips.end(),
                                         [](const ClientClip& clip) { return clip.status == QLatin1String("ready"); });
        card.moving = std::make_pair(int(ready), int(detail.pack->clips.size()));
    }
    return card;
}

void RoomView::openBoardGame(const QString& game)
{
    if (!m_model || !m_context)
        return;
    if (game == QLatin1String("rps") && m_model->selectedCompanionIsMemorial())
        return;
    setLifePage(std::nullopt);
    m_boardGame = game;
    if (m_core && ownsPlayback() && m_core->isSuspended())
        m_core->resume();
    refresh();
}

void RoomView::wake()
{
    if (!m_core)
        return;
    m_core->endNight();
    m_core->resumeIdle();
}

QCoro::Task<bool> RoomView::playReadyClip(QString kind)
{
    const QPointer<CompanionPlaybackCore> core(m_core);
    if (!core || !m_model || !ownsPlayback() || !stageFacts().sceneActive ||
        ViewEnvironment::values(this).reduceMotion || m_model->changingScene() || !core->hasReadyFile(kind))
        co_return false;
    try {
        CompanionPlayback::PlayOptions options;
        options.priority = 2;
        QCoro::Task<void> playing = core->play(kind, options);
        co_await std::move(playing);
    } catch (...) {
        co_return false;
    }
    co_return true;
}

} // namespace palvine
